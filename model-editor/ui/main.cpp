// trellon32: the polygon-model editor.
#include "corvane/platform/Process.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/trellon/ui/TrellonMain.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QApplication>

// Brings up the Qt application, runs the editor's start-up with the command line, then stays in
// the event loop until the last window closes.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::platform::fitTextsToTheirRoom();
    // Declared after app, so its widgets are destroyed first.
    corvane::trellon::ui::TrellonRun run;
    corvane::trellon::ui::Main(run, corvane::platform::commandLine(argc, argv));
    QObject::connect(run.window.get(), &QObject::destroyed, &app, &QApplication::quit);
    app.setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}
