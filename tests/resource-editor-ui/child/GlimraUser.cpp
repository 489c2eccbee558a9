// glimra32 with a user at the keyboard, for the hand-over test: the viewer starts exactly as
// glimra32 does (its start-up, on the command line it is given), then the user works with the
// window's own controls: with the first polygon current, a click on the whole-texture tool
// "move right", File > Save, and the window closed. Exit code 5: the tool changed nothing;
// 4: the save left the model unsaved (the window would ask before closing).
#include "corvane/glimra/GlimraMain.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Process.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/support/SupportContext.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::support::SupportContext ctx;
    auto model = std::make_unique<corvane::glimra::ViewerModel>();
    auto start =
        corvane::glimra::StartGlimra(ctx, *model, corvane::platform::commandLine(argc, argv), 0);
    if (!start.window)
        return 2;
    auto* window = start.window.get();
    QTimer::singleShot(0, window, [&] {
        window->HOPIcon.at(1)->click();
        if (!model->Modified) {
            std::cerr << "the tool changed nothing: "
                      << window->sbStatusBar->text(5).toStdString() << "\n";
            QCoreApplication::exit(5);
            return;
        }
        window->commands->run("mnuSave");
        if (model->Modified) {
            std::cerr << "the viewer still holds unsaved changes: "
                      << window->sbStatusBar->text(5).toStdString() << "\n";
            QCoreApplication::exit(4);
            return;
        }
        window->close();
    });
    return QApplication::exec();
}
