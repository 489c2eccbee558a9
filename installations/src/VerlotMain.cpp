/*
 * Starts the program and drives it as a loop over state.AssMode: each pass opens the window for
 * the current mode, waits for it to finish and goes on with the mode it left behind. Main sets up
 * the library values and the detection table, refuses a second instance and enters the loop at
 * AssDecide. Dialogs block by themselves, while the main and search windows are plain widgets that
 * breatheWhile waits for through their open flags.
 */
#include "corvane/verlot/VerlotMain.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/SingleInstance.h"
#include "corvane/support/Numbers.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotAssistent.h"
#include "corvane/verlot/VerlotAutoS.h"
#include "corvane/verlot/VerlotMainForm.h"
#include "corvane/verlot/VerlotManual.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>

namespace corvane::verlot {

namespace {
constexpr int MajorVersion = 1;
constexpr int MinorVersion = 0;
constexpr int Revision = 1;

// Runs the event loop until the flag drops. Waits for events rather than spinning, so an idle
// window costs no processor time.
void breatheWhile(const bool& flag)
{
    // The flag is a reference, so it is read anew after each batch of events, and a closeEvent run
    // in here can end the loop. A copy would never change.
    while (flag)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
} // namespace

void setIdentity(support::LibraryValues& lib)
{
    lib.ModuleKey = "Verlot32";
    lib.ProgramTitle = "Verlot32";
    // Gives "1.0 Beta 01 (Build 01)" with the constants above.
    lib.VersionText = std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) +
                      " Beta 01 (Build 0" + std::to_string(Revision) + ")";
    lib.BuildDate = "06/18/98";
}

void runLoop(VerlotState& state)
{
    for (;;) {
        switch (state.AssMode) {
        case AssDecide: {
            const auto number = support::wholeNumber(
                readRegister(state.support.lib, "Installed DescVersions", "Number"));
            // A Number of 2 leads to the main list; 0 or no usable number leads to the assistant.
            state.AssMode = number && *number != 0 ? AssMainList : AssAssistant;
            break;
        }
        case AssAssistant: {
            VerlotAssistent assistant(state);
            platform::dialogs().execWindow(&assistant, "VerlotAssistent");
            break;
        }
        case AssMainList: {
            auto* form = new VerlotMainForm(state);
            // A Number left over from hand editing, with no entry behind it: a list without
            // entries could neither choose nor close, so decide again (its load has just written
            // the true count, and the assistant offers "&Quit").
            if (form->EntryNumbers.empty()) {
                state.MainFormOpen = false;
                delete form;
                state.AssMode = AssDecide;
                break;
            }
            // From here on closing deletes the form, so the pointer must not be used after the
            // wait.
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->show();
            breatheWhile(state.MainFormOpen);
            break;
        }
        case AssManual: {
            VerlotManual manual(state);
            platform::dialogs().execWindow(&manual, "VerlotManual");
            // Without this a dialog that left the mode unchanged would be opened again endlessly.
            if (state.AssMode == AssManual)
                state.AssMode = AssDecide;
            break;
        }
        case AssAutoSearch: {
            auto* search = new VerlotAutoS(state);
            search->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<VerlotAutoS> guard(search);
            search->show();
            // SearchDrives blocks, so the window has to be painted before it starts.
            search->repaint();
            search->SearchDrives();
            // Returns at once if the window was closed during the search; otherwise it waits while
            // the summary is shown.
            breatheWhile(state.SearchOpen);
            break;
        }
        case AssEnd:
            return;
        default:
            support::FatalError(state.support,
                                {"", "Internal error", "Unknown AssMode. Contact program author!"});
        }
    }
}

int Main(VerlotState& state)
{
    setIdentity(state.support.lib);
    support::InitKobal(state.support);
    LoadDetectionTable(state);
    // Lives until Main returns, and so throughout runLoop.
    platform::SingleInstance instance("verlot32");
    if (instance.anotherIsRunning())
        support::FatalError(state.support, {"", "Already started",
                                            "This module can only be started once at a time."});
    state.AssMode = AssDecide;
    runLoop(state);
    return 0;
}

} // namespace corvane::verlot
