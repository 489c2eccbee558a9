// rasqed32: the resource editor.
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/ui/ProgramWindows.h"
#include "corvane/rasq/ui/RasqMain.h"
#include "corvane/rasq/ui/RasqMainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::platform::fitTextsToTheirRoom();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Declared after app, so it is destroyed before it: widgets must not outlive the QApplication.
    corvane::rasq::ui::RasqRun run;
    corvane::rasq::ui::Main(run, arguments, corvane::rasq::ui::programSeams(run));
    // Dereferences run.window, so it has to follow Main, which receives run.
    corvane::rasq::ui::wireWindows(*run.window);
    return QApplication::exec();
}
