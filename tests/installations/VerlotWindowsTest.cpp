/*
 * Drives Verlot's start loop and its windows in a sandboxed suite and checks what they leave in
 * the register, in AssMode and in their controls. Tests that expect a box or modal window queue
 * the answers in a ScriptedResponder before the code that opens it runs; the main list is reached
 * by a polling timer instead, or built directly as a form. The program state is shared by
 * reference between the loop, the forms and the handlers, so a handler can see or change the mode
 * while a window is open. AssMode has to be set before runLoop or a main form is started, because
 * it decides what comes up and whether the list may close.
 */
#include "VerlotSandbox.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/DirListBox.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/SingleInstance.h"
#include "corvane/support/Startup.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/Waits.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotAssistent.h"
#include "corvane/verlot/VerlotEXE.h"
#include "corvane/verlot/VerlotMain.h"
#include "corvane/verlot/VerlotMainForm.h"
#include "corvane/verlot/VerlotManual.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
using corvane::platform::ScriptedResponder;

namespace {

// Supplies the callback for a box or window that no answer was queued for, so each responder below
// reports such a surprise in the same way.
ScriptedResponder::Failure failTest()
{
    // ADD_FAILURE is not fatal: the test is marked as failed but runs on, so its remaining checks
    // still report.
    return [](const std::string& m) { ADD_FAILURE() << m; };
}

// Builds the common starting point: suite files on disk and a state with the detection table
// loaded. No directory is registered and AssMode is left for the test to choose.
VerlotState freshState()
{
    // The files come first, because LoadDetectionTable needs the descent.det that installSuite
    // writes. The register, descent.ini, is not touched here, so a second call within one test
    // keeps the earlier entries.
    installSuite();
    VerlotState state = suiteState();
    setIdentity(state.support.lib);
    LoadDetectionTable(state);
    return state;
}

// Registers n directories C:\G1 .. C:\Gn (version 1.0).
void registerDirs(VerlotState& state, int n)
{
    // Counting starts at 1 so that, on an empty register, directory and entry numbers agree: C:\G2
    // becomes Desc2. The 1000 byte D2.EXE fits the V10 line of the standard table.
    for (int i = 1; i <= n; ++i)
        RegisterVersion(state, makeGameDir("G" + std::to_string(i), "D2.EXE", 1000), 1);
}

// Finds a button by its Qt object name, at any depth below w. The callers use the result without a
// null check, so the name has to exist in the window.
QAbstractButton* button(QWidget* w, const char* name)
{
    // QAbstractButton covers tool buttons and push buttons alike, so the helper does not depend on
    // which kind a form uses.
    auto* b = w->findChild<QAbstractButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Runs action on the main list once the start loop has shown it (the loop shows other windows
// first, each with its own event processing, so this keeps looking while the returned watch
// lives). A list not shown within the window wait fails the test; one shown later still is
// closed with the loop's end, so the test goes on.
[[nodiscard]] std::unique_ptr<QTimer> onMainList(VerlotState& state,
                                                 std::function<void(VerlotMainForm*)> action)
{
    // The caller must keep the returned watch in a variable until runLoop is over; destroying the
    // timer ends the polling.
    auto watch = std::make_unique<QTimer>();
    // The callback needs the timer itself, and this raw pointer stays valid when the unique_ptr is
    // moved out to the caller.
    QTimer* timer = watch.get();
    // The time runs from this call, not from the start of the loop, so windows answered before the
    // list count towards it.
    const QDeadlineTimer deadline(corvane::testing::WindowWaitMs);
    // The flag lives on the heap because the lambda's captured copies are const; through the
    // pointer one tick can tell the later ones that the failure was already reported.
    auto late = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, [timer, &state, action, deadline, late] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<VerlotMainForm*>(w); form && form->isVisible()) {
                // Stopped before the action runs, so an action that processes events is not
                // entered again by the next tick, and a list shown later in the same loop does not
                // trigger it a second time.
                timer->stop();
                if (!*late)
                    return action(form);
                // The mode has to change before close: in AssMainList the form refuses to close,
                // and the loop would go on waiting.
                state.AssMode = AssEnd;
                form->close();
                return;
            }
        // Only the first tick past the deadline reports. The timer keeps running afterwards so
        // that a list appearing late can still be ended.
        if (!*late && deadline.hasExpired()) {
            *late = true;
            ADD_FAILURE() << "no main list shown in time";
        }
    });
    timer->start(10);
    return watch;
}

// The manual entry's work: go to dir, pick the first version, OK.
std::function<int(QWidget*)> registerIn(const std::string& dir)
{
    // dir is captured by value because the handler runs later, inside runLoop, when the argument
    // of registerIn may be gone.
    return [dir](QWidget* w) {
        auto* manual = qobject_cast<VerlotManual*>(w);
        EXPECT_NE(manual, nullptr);
        EXPECT_FALSE(manual->CommandOK->isEnabled());
        EXPECT_TRUE(manual->Dir1->setPath(dir));
        EXPECT_TRUE(manual->ListEXEs->isEnabled());
        manual->ListEXEs->setCurrentRow(0);
        // setCurrentRow does not emit itemClicked, so the signal is sent by hand to complete what
        // a mouse click would do.
        emit manual->ListEXEs->itemClicked(manual->ListEXEs->item(0));
        EXPECT_TRUE(manual->CommandOK->isEnabled());
        manual->CommandOK->click();
        return 1;
    };
}

} // namespace

TEST(VerlotStartLoop, FirstRunGoesThroughAssistantAndManualEntryToTheMainList)
{
    VerlotState state = freshState();
    const std::string dir = makeGameDir("GAMES/D2", "D2.EXE", 1200);
    ScriptedResponder responder(failTest());
    // Queued windows are met in the order they are queued, so the assistant's handler has to stand
    // before the manual entry's.
    responder.expectWindow([&](QWidget* w) {
        auto* a = qobject_cast<VerlotAssistent*>(w);
        EXPECT_EQ(a->windowTitle().toStdString(), "Verlot");
        EXPECT_TRUE(a->ManualEnter->isChecked());
        EXPECT_FALSE(a->AutoSearch->isEnabled());
        // The mode is already AssManual before OK is clicked; the loop was started with AssDecide,
        // so the preselected choice takes effect without the user touching it.
        EXPECT_EQ(state.AssMode, AssManual);
        a->CommandOK->click();
        return 1;
    });
    responder.expectWindow(registerIn(dir));
    // The list's OK button is what ends the loop here, so runLoop returns only after this handler
    // has clicked it.
    const auto watch = onMainList(state, [&](VerlotMainForm* form) {
        ASSERT_EQ(form->List1->count(), 1);
        EXPECT_EQ(form->List1->item(0)->text().toStdString(), "Descent 2 1.2 in C:\\GAMES\\D2");
        button(form, "CommandOK")->click();
    });
    state.AssMode = AssDecide;
    runLoop(state);
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_EQ(readRegister(suite(), "Current", "DescVers"), "Desc1");
    EXPECT_EQ(readRegister(suite(), "Current", "DescDir"), "C:\\GAMES\\D2");
    EXPECT_EQ(readRegister(suite(), "Current", "DescData"), "descent.V12");
}

// Runs the loop from AssDecide with different values of Number and checks which window comes up.
// Only a positive number with a real entry behind it leads to a lasting main list.
TEST(VerlotStartLoop, NumberDecidesBetweenAssistantAndMainList)
{
    struct Row
    {
        const char* name;
        const char* number; // nullptr: key missing
        int entries;        // registered before Number is written
        bool mainList;
        // An empty string means the key is still missing after the run. "abc" stays as it was
        // because the assistant path does not rewrite the count, while the main list replaces a
        // stale 2 by the true 1 or 0.
        const char* numberAfter;
    };
    const Row rows[] = {
        {"missing", nullptr, 0, false, ""},
        {"zero", "0", 0, false, "0"},
        {"no number", "abc", 0, false, "abc"},
        {"a number with an entry", "2", 1, true, "1"},
        // Stale, with no entry behind it: the list could neither choose nor close, so the loop
        // decides again on the count the list has just written and shows the assistant.
        {"a stale number without entries", "2", 0, false, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VerlotState state = freshState();
        // The rows share one sandbox and freshState keeps the register, so without this the
        // entries and the count of one row would leak into the next.
        std::filesystem::remove(suiteDir() / "descent.ini");
        registerDirs(state, row.entries);
        // Written after the registration, which keeps its own count: for "2" with one entry the
        // true 1 is overwritten here, and the list has to correct it.
        if (row.number)
            writeRegister(suite(), "Installed DescVersions", "Number", row.number);
        ScriptedResponder responder(failTest());
        std::unique_ptr<QTimer> watch;
        if (row.mainList) {
            watch = onMainList(state, [&](VerlotMainForm* form) {
                EXPECT_EQ(form->List1->count(), row.entries);
                form->clickOK();
            });
        } else {
            // Quitting the assistant sets AssEnd, which lets runLoop return.
            responder.expectWindow([&](QWidget* w) {
                qobject_cast<VerlotAssistent*>(w)->CommandQuit->click();
                return 0;
            });
        }
        // A main list where none belongs fails the row and is ended, rather than waiting.
        QTimer unexpectedList;
        QObject::connect(&unexpectedList, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<VerlotMainForm*>(w); form && form->isVisible()) {
                    ADD_FAILURE() << "a main list was shown";
                    // As in onMainList, the form accepts the close only once the mode is no longer
                    // AssMainList.
                    state.AssMode = AssEnd;
                    form->close();
                }
        });
        // The timer is connected for every row but started only where no list may appear;
        // elsewhere it would end the list that the row expects.
        if (!row.mainList)
            unexpectedList.start(20);
        state.AssMode = AssDecide;
        runLoop(state);
        EXPECT_TRUE(responder.allAnswersUsed());
        EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"), row.numberAfter);
    }
}

TEST(VerlotStartLoop, AssistantQuitAndTitleBarClose)
{
    VerlotState state = freshState();
    {
        VerlotAssistent a(state);
        a.show();
        a.close(); // the title bar's close keeps the chosen mode
        EXPECT_EQ(state.AssMode, AssManual);
        // QDialog's own close would reject the dialog, so Accepted shows that the assistant
        // handles the title bar itself.
        EXPECT_EQ(a.result(), QDialog::Accepted);
    }
    {
        VerlotAssistent a(state);
        a.show();
        a.CommandQuit->click();
        EXPECT_EQ(state.AssMode, AssEnd);
    }
}

// Works on a form that is built but never shown: the constructor alone recounts the entries and
// sets the enabled states.
TEST(VerlotMainForm, CommandsNeedingAnEntryAreDisabledOnAnEmptyList)
{
    VerlotState state = freshState();
    writeRegister(suite(), "Installed DescVersions", "Number", "3"); // stale
    state.AssMode = AssMainList;
    VerlotMainForm form(state);
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"), "0");
    for (const char* name : {"CommandOK", "CommandDelete", "CommandDetails", "CommandEXE"})
        EXPECT_FALSE(button(&form, name)->isEnabled()) << name;
    for (const char* name : {"CommandAdd", "CommandAutoSearch"})
        EXPECT_TRUE(button(&form, name)->isEnabled()) << name;
    // Separators and the Add submenu are passed over. The submenu must stay usable on an empty
    // list, since adding is the way out of it.
    for (QAction* a : form.RightClick->actions()) {
        if (!a->isSeparator() && !a->menu()) {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    }
    form.clickOK(); // even when called: no Desc0 becomes current
    EXPECT_EQ(readRegister(suite(), "Current", "DescVers"), "");
    EXPECT_EQ(state.AssMode, AssMainList);
}

// Deleting entry 1 of 3 leaves a gap, because entries keep their numbers. Rows 0 and 1 then stand
// for Desc2 and Desc3, and EntryNumbers holds that mapping.
TEST(VerlotMainForm, ListsEntriesSelectsTheCurrentOneAndHasTheMenu)
{
    VerlotState state = freshState();
    registerDirs(state, 3);
    deleteEntry(suite(), 1);
    SelectCurrentVersion(suite(), 3);
    state.AssMode = AssMainList;
    VerlotMainForm form(state);
    ASSERT_EQ(form.List1->count(), 2);
    EXPECT_EQ(form.List1->item(0)->text().toStdString(), "Descent 2 1.0 in C:\\G2");
    // SelectedPosition counts from 1 and currentRow from 0. The current entry Desc3 is the second
    // line, hence 2 here and 1 below; neither equals the entry number.
    EXPECT_EQ(form.SelectedPosition, 2);
    EXPECT_EQ(form.List1->currentRow(), 1);
    EXPECT_EQ(form.EntryNumbers, (std::vector<int>{2, 3}));

    std::vector<std::string> captions;
    // Separators are recorded as "-", so one comparison covers the captions, their order and the
    // place of the dividing line.
    for (QAction* a : form.RightClick->actions())
        captions.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"&Save and Exit", "View de&tails", "Change E&XE",
                                                  "&Delete", "-", "&Add"}));
    auto* add = form.RightClick->findChild<QMenu*>("mnuAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->actions().at(0)->text().toStdString(), "&ManualEnter");
    EXPECT_EQ(add->actions().at(1)->text().toStdString(), "Auto&Search");
    EXPECT_FALSE(add->actions().at(1)->isEnabled());

    std::vector<std::string> buttons;
    for (QToolButton* b : form.Buttons)
        buttons.push_back(b->text().toStdString());
    EXPECT_EQ(buttons, (std::vector<std::string>{"&Add manual", "De&tails", "&Chg. E&XE",
                                                 "Auto&Search", "&Delete", "&OK"}));
}

// With AssMode still at AssMainList a close request is answered with an error box and refused, so
// the user must leave by a button.
TEST(VerlotMainForm, ClosingOtherThanByTheButtonsIsRefused)
{
    VerlotState state = freshState();
    registerDirs(state, 1);
    state.AssMode = AssMainList;
    ScriptedResponder responder(failTest());
    std::string header, message;
    // The texts are copied while the box is open, which ties them to this very box; the checks
    // follow once the form has returned.
    responder.expectWindow([&](QWidget*) {
        header = state.support.lib.ErrHeader;
        message = state.support.lib.ErrMessage;
        return 0;
    });
    VerlotMainForm form(state);
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(state.MainFormOpen);
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_EQ(header, "Choose a version");
    EXPECT_EQ(message, "Choose a version and click 'OK'!");
}

// Entry 2 is both the last one and the current one, so deleting it shows what stays behind: Last
// remains 2 and Current still names Desc2, while Number falls from 2 to 1.
TEST(VerlotMainForm, DeleteAsksFirstAndKeepsLastAndCurrent)
{
    struct Row
    {
        int answer;
        bool deleted;
    };
    for (const Row row :
         {Row{corvane::platform::vbNo, false}, Row{corvane::platform::vbYes, true}}) {
        SCOPED_TRACE(row.answer);
        VerlotState state = freshState();
        registerDirs(state, 2);
        SelectCurrentVersion(suite(), 2);
        state.AssMode = AssMainList;
        ScriptedResponder responder(failTest());
        responder.expectButton(row.answer);
        VerlotMainForm form(state);
        form.show();
        ASSERT_EQ(form.SelectedPosition, 2);
        form.clickDelete();
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].title, "Confirmation");
        EXPECT_EQ(responder.boxes()[0].text, "Are you sure you want to delete this entry?");
        EXPECT_EQ(responder.boxes()[0].style, corvane::platform::vbYesNo);
        // An empty Dir is read as "entry gone", since readRegister gives an empty string for a
        // missing key.
        EXPECT_EQ(readRegister(suite(), "Desc2", "Dir").empty(), row.deleted);
        // A deletion closes the list and hands back AssDecide, so that the start loop chooses the
        // next window from the new count. A declined one leaves mode and window alone.
        EXPECT_EQ(state.AssMode, row.deleted ? AssDecide : AssMainList);
        EXPECT_EQ(state.MainFormOpen, !row.deleted);
        EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Last"), "2");
        EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"),
                  row.deleted ? "1" : "2");
        EXPECT_EQ(readRegister(suite(), "Current", "DescVers"), "Desc2");
    }
}

// One run crosses both branches of the loop: Number 1 brings the list, the confirmed deletion
// makes it 0 and sets AssDecide, and the loop then decides for the assistant, which quits.
TEST(VerlotStartLoop, DeletingTheLastEntryReturnsToTheAssistant)
{
    VerlotState state = freshState();
    registerDirs(state, 1);
    ScriptedResponder responder(failTest());
    responder.expectButton(corvane::platform::vbYes);
    const auto watch = onMainList(state, [](VerlotMainForm* form) { form->clickDelete(); });
    responder.expectWindow([](QWidget* w) {
        qobject_cast<VerlotAssistent*>(w)->CommandQuit->click();
        return 0;
    });
    state.AssMode = AssDecide;
    runLoop(state);
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"), "0");
    // Last does not fall with the deletion; it keeps the highest number given out, not the count.
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Last"), "1");
}

TEST(VerlotMainForm, ChangeExeRewritesTheSameEntryAndKeepsTheSelection)
{
    VerlotState state = freshState();
    registerDirs(state, 2);
    // Adds a second file to the existing C:\G2. Its 300 bytes fit the HAM line of the table, so
    // the directory now offers two versions to choose from.
    makeGameDir("G2", "DESCENT2.HAM", 300);
    state.AssMode = AssMainList;
    ScriptedResponder responder(failTest());
    responder.expectWindow([](QWidget* w) {
        auto* exe = qobject_cast<VerlotEXE*>(w);
        EXPECT_EQ(exe->Label1->text().toStdString(), "Descent in C:\\G2");
        EXPECT_EQ(exe->CommandSkip->text().toStdString(), "&Cancel");
        EXPECT_EQ(exe->ListEXEs->count(), 2);
        // Row 1 is the HAM version; row 0 is the D2.EXE already registered, and choosing that
        // would change nothing to check.
        exe->ListEXEs->setCurrentRow(1);
        emit exe->ListEXEs->itemClicked(exe->ListEXEs->item(1));
        exe->CommandOK->click();
        return 1;
    });
    VerlotMainForm form(state);
    form.List1->setCurrentRow(1);
    form.clickChangeEXE();
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_EQ(readRegister(suite(), "Desc2", "DescentEXE"), "DESCENT2.HAM");
    EXPECT_EQ(readRegister(suite(), "Desc2", "Dir"), "C:\\G2");
    // Last staying at 2 shows that the entry was rewritten in place and no Desc3 was created.
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Last"), "2");
    EXPECT_EQ(form.SelectedPosition, 2);
    EXPECT_EQ(form.List1->currentRow(), 1);
    // The list must accept input again after the choice window has closed.
    EXPECT_TRUE(form.isEnabled());
}

// Several lines derive from the sandbox's table: its three version lines give "3 search masks",
// and FileVersion 981231 is displayed as 12/31/98.
TEST(VerlotMainForm, DetailsShowEveryLine)
{
    VerlotState state = freshState();
    registerDirs(state, 1);
    state.AssMode = AssMainList;
    ScriptedResponder responder(failTest());
    responder.expectButton(corvane::platform::vbOK);
    VerlotMainForm form(state);
    form.clickDetails();
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].title, "Verlot");
    const std::string text = responder.boxes()[0].text;
    const std::string expectedStart = "* Entry details:\r\n"
                                      "Descent 2 in C:\\G1\r\n"
                                      "Version Version 1.0\r\n"
                                      "Executable file: D2.EXE\r\n"
                                      "\r\n"
                                      "* Data file details:\r\n"
                                      "3 search masks registered.\r\n"
                                      "Version: 12/31/98\r\n"
                                      "\r\n"
                                      "* Application details:\r\n"
                                      "Verlot\r\n"
                                      "V1.0 Beta 01 (Build 01) - 06/18/98\r\n";
    // Only the start is compared here, so a difference in the closing lines is reported separately
    // below.
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // Two closing lines of credits that send the user nowhere else.
    EXPECT_EQ(text.substr(std::min(text.size(), expectedStart.size())),
              "Part of Corvane, the mission builder's suite for Descent 2.\r\n"
              "Written by the Corvane developers; free software.");
}

TEST(VerlotManual, DirectoryWithoutVersionKeepsOKDisabled)
{
    VerlotState state = freshState();
    std::filesystem::create_directories(corvane::testing::driveC() / "EMPTY");
    VerlotManual manual(state);
    EXPECT_EQ(manual.windowTitle().toStdString(), "Add Descent directory");
    ASSERT_TRUE(manual.Dir1->setPath("C:\\EMPTY"));
    // The one line is a notice and not a version, which is why the list is disabled: it must not
    // be possible to select it and enable OK.
    ASSERT_EQ(manual.ListEXEs->count(), 1);
    EXPECT_EQ(manual.ListEXEs->item(0)->text().toStdString(), "No Descent versions found!");
    EXPECT_FALSE(manual.ListEXEs->isEnabled());
    EXPECT_FALSE(manual.CommandOK->isEnabled());
    manual.CommandCancel->click();
    EXPECT_EQ(state.AssMode, AssDecide);
    // Cancelling writes nothing, so Number is not even created as "0".
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"), "");
}

TEST(VerlotMainForm, EscapeActsAsOKOnlyWhenAnEntryIsListed)
{
    VerlotState state = freshState();
    state.AssMode = AssMainList;
    {
        VerlotMainForm empty(state);
        empty.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key directly and returns after it was handled, so the test
        // depends neither on keyboard focus nor on a running event loop.
        QApplication::sendEvent(&empty, &escape);
        EXPECT_EQ(state.AssMode, AssMainList);
        state.AssMode = AssEnd;
    }
    // Registered only after the first form is gone, so that form really saw an empty list and the
    // second one sees a single entry.
    registerDirs(state, 1);
    state.AssMode = AssMainList;
    VerlotMainForm form(state);
    form.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_EQ(state.AssMode, AssEnd);
    EXPECT_EQ(readRegister(suite(), "Current", "DescVers"), "Desc1");
}

namespace {
// Thrown in place of ending the process: it unwinds out of Main or runLoop back into the test,
// which could not go on after a real exit.
struct Ended
{
    int code;
};
} // namespace

TEST(VerlotStartLoop, FatalBoxesEndTheProgram)
{
    struct Row
    {
        const char* name;
        std::function<void(VerlotState&)> run;
        const char* header;
        const char* message;
    };
    // Stands for the other running program. It has to outlive the rows, since the lock is held
    // through this object.
    corvane::platform::SingleInstance other("verlot32");
    const Row rows[] = {
        {"second instance",
         [&other](VerlotState& s) {
             ASSERT_FALSE(other.anotherIsRunning()); // this test holds the lock now
             Main(s);
         },
         "Already started", "This module can only be started once at a time."},
        {"unknown mode",
         [](VerlotState& s) {
             // A value that the loop has no window for, so it reaches the loop's error branch.
             s.AssMode = 7;
             runLoop(s);
         },
         "Internal error", "Unknown AssMode. Contact program author!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VerlotState state = freshState();
        // programEnd must not return to the fatal path here; throwing keeps the code after it from
        // running, just as ending the program would.
        state.support.programEnd = [](int code) { throw Ended{code}; };
        ScriptedResponder responder(failTest());
        std::string header, message;
        responder.expectWindow([&](QWidget*) {
            header = state.support.lib.ErrHeader;
            message = state.support.lib.ErrMessage;
            return 0;
        });
        // Also catches a run that returns early: if the ASSERT in the first row fails, the lambda
        // ends without throwing and the row fails here too.
        EXPECT_THROW(row.run(state), Ended);
        EXPECT_EQ(header, row.header);
        EXPECT_EQ(message, row.message);
    }
}

// Both windows that can register a directory must report the failed write with the same text,
// naming the installation and the register file.
TEST(VerlotManual, ARegisterThatCannotBeWrittenIsSaidSo)
{
    VerlotState state = freshState();
    const std::string dir = makeGameDir("GAMES/D2", "D2.EXE", 1000);
    // A folder where the register file should be: it can be neither read nor replaced.
    std::filesystem::create_directories(suiteDir() / "descent.ini");
    const std::string expected = "The installation in C:\\GAMES\\D2 could not be registered: "
                                 "C:\\CORVANE\\descent.ini cannot be written.";
    struct Row
    {
        const char* name;
        std::function<void()> choose;
    };
    const Row rows[] = {
        {"manual entry",
         [&] {
             VerlotManual manual(state);
             ASSERT_TRUE(manual.Dir1->setPath(dir));
             manual.ListEXEs->setCurrentRow(0);
             emit manual.ListEXEs->itemClicked(manual.ListEXEs->item(0));
             manual.CommandOK->click();
         }},
        {"executable choice",
         [&] {
             VerlotEXE exe(state);
             // The window has no directory of its own to browse: tag names it, and initlist then
             // fills the list, so the order matters.
             exe.tag = dir;
             exe.initlist();
             exe.ListEXEs->setCurrentRow(0);
             emit exe.ListEXEs->itemClicked(exe.ListEXEs->item(0));
             exe.CommandOK->click();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedResponder responder(failTest());
        std::string header, message;
        responder.expectWindow([&](QWidget*) {
            header = state.support.lib.ErrHeader;
            message = state.support.lib.ErrMessage;
            return 0;
        });
        row.choose();
        EXPECT_TRUE(responder.allAnswersUsed());
        EXPECT_EQ(header, "Verlot error");
        EXPECT_EQ(message, expected);
        // The obstacle is still a directory, so the failed write did not clear it away to make
        // room for a file.
        EXPECT_TRUE(std::filesystem::is_directory(suiteDir() / "descent.ini"));
    }
}

// Choosing a drive whose folder has disappeared must change nothing: directory, version list and
// OK button keep belonging together.
TEST(VerlotManual, AVanishedDriveLeavesTheListsAsTheyWere)
{
    VerlotState state = freshState();
    const std::string dir = makeGameDir("GAMES/D2", "D2.EXE", 1000);
    const auto gone = corvane::testing::sandboxRoot() / "gone";
    std::filesystem::create_directories(gone);
    // The map names C again beside the new D, because the game directory on C is still needed. It
    // is written before the window is created.
    corvane::testing::writeFile(corvane::platform::driveMapFile(),
                                "[Drives]\r\nC=fixed," + corvane::testing::driveC().string() +
                                    "\r\nD=fixed," + gone.string() + "\r\n");
    VerlotManual manual(state);
    ASSERT_TRUE(manual.Dir1->setPath(dir));
    manual.ListEXEs->setCurrentRow(0);
    emit manual.ListEXEs->itemClicked(manual.ListEXEs->item(0));
    // Removed only after a version was chosen, so there is a selection that the failing drive
    // change could have lost. The plain remove suffices because the folder is empty.
    std::filesystem::remove(gone);
    manual.driveChange('D');
    EXPECT_EQ(manual.Dir1->path(), dir);
    ASSERT_EQ(manual.ListEXEs->count(), 1);
    EXPECT_EQ(manual.ListEXEs->item(0)->text().toStdString(), "Descent 2 Version 1.0");
    // The version shown is still the one of the directory shown, so OK registers it.
    EXPECT_TRUE(manual.CommandOK->isEnabled());
    manual.CommandOK->click();
    EXPECT_EQ(readRegister(suite(), "Desc1", "Dir"), "C:\\GAMES\\D2");
}

// A keyboard user chooses a version with the arrow keys or Space: the selection, not only a
// mouse click, enables "&OK".
TEST(VerlotManual, ChoosingAVersionFromTheKeyboardEnablesOK)
{
    VerlotState state = freshState();
    const std::string dir = makeGameDir("GAMES/D2", "D2.EXE", 1000);
    struct Row
    {
        const char* name;
        std::function<void(QListWidget&)> choose;
    };
    const Row keys[] = {
        {"arrow down", [](QListWidget& list) { QTest::keyClick(&list, Qt::Key_Down); }},
        {"space on the current item",
         [](QListWidget& list) {
             // NoUpdate makes the item current without selecting it, so the selection has to come
             // from the Space key that follows.
             list.setCurrentItem(list.item(0), QItemSelectionModel::NoUpdate);
             QTest::keyClick(&list, Qt::Key_Space);
         }},
    };
    struct Window
    {
        const char* name;
        // list and ok are filled in with pointers to controls of the returned dialog, so they are
        // usable only while the caller keeps that dialog alive.
        std::function<std::unique_ptr<QDialog>(QListWidget*&, QPushButton*&)> open;
    };
    const Window windows[] = {
        {"manual entry",
         [&](QListWidget*& list, QPushButton*& ok) -> std::unique_ptr<QDialog> {
             auto manual = std::make_unique<VerlotManual>(state);
             EXPECT_TRUE(manual->Dir1->setPath(dir));
             list = manual->ListEXEs;
             ok = manual->CommandOK;
             return manual;
         }},
        {"executable choice",
         [&](QListWidget*& list, QPushButton*& ok) -> std::unique_ptr<QDialog> {
             auto exe = std::make_unique<VerlotEXE>(state);
             exe->tag = dir;
             exe->initlist();
             list = exe->ListEXEs;
             ok = exe->CommandOK;
             return exe;
         }},
    };
    for (const Window& window : windows) {
        for (const Row& row : keys) {
            SCOPED_TRACE(std::string(window.name) + ", " + row.name);
            // Two windows times two keys make four registrations of one directory; starting
            // without a register lets the Desc1 check prove this round's write and not an earlier
            // one.
            std::filesystem::remove(suiteDir() / "descent.ini");
            QListWidget* list = nullptr;
            QPushButton* ok = nullptr;
            const auto dialog = window.open(list, ok);
            ASSERT_TRUE(list->isEnabled());
            // Guards the later check: if OK were enabled from the start, the key press would prove
            // nothing.
            ASSERT_FALSE(ok->isEnabled());
            row.choose(*list);
            EXPECT_EQ(list->currentRow(), 0);
            ASSERT_TRUE(ok->isEnabled());
            // OK is pressed with Space as well, so the whole path from choice to registration
            // works without a mouse.
            QTest::keyClick(ok, Qt::Key_Space);
            EXPECT_EQ(readRegister(suite(), "Desc1", "Dir"), "C:\\GAMES\\D2");
        }
    }
}
