/*
 * Connects the start-up and the main window to the dialogs they open, by filling function members
 * that they call later. wireWindows puts its command handler in front of the one already there and
 * passes on what it does not handle itself.
 */
#include "corvane/rasq/ui/ProgramWindows.h"

#include "corvane/rasq/ui/FirstRun.h"
#include "corvane/rasq/ui/Options.h"
#include "corvane/rasq/ui/Pathling.h"
#include "corvane/rasq/ui/RasqMainForm.h"

namespace corvane::rasq::ui {

StartupSeams programSeams(RasqRun& run)
{
    StartupSeams seams;
    // The program is looked up when the hook runs, not here, because Main creates run.program
    // after it has received the seams.
    seams.MarkConfigured = [&run](int page) { MarkConfigured(*run.program, page); };
    seams.showPathling = [&run](RasqMainForm& window) { showPathling(run.support, &window); };
    return seams;
}

void wireWindows(RasqMainForm& window)
{
    window.seams.showOptions = [&window](QWidget* editor) {
        showOptions(window.program().context, editor, window.program().MultiplayerProtection);
    };
    // The previous handler is copied before the member is overwritten; capturing the member itself
    // would make the new handler call itself.
    auto before = window.seams.otherCommand;
    window.seams.otherCommand = [before](RasqMainForm& w, Cmd c) {
        switch (c) {
        case Cmd::ExtrasOptions:
            showOptions(w.program().context, &w, w.program().MultiplayerProtection);
            // The dialog may have changed the preview settings the menu marks.
            w.ISOInitMenu();
            w.ProgressEnd();
            break;
        case Cmd::HelpPathling:
            showPathling(w.program().context, &w);
            break;
        default:
            if (before)
                before(w, c);
            break;
        }
    };
}

} // namespace corvane::rasq::ui
