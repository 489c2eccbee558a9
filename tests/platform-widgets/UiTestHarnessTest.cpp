// The harness every window test leans on: its failures must really fail a test.
#include "corvane/platform/Dialogs.h"
#include "corvane/testing/UiTest.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

using namespace corvane::platform;
using namespace corvane::testing;

// A box without a script must not wait for a user: the harness reports a failure and returns at
// once with the answer that stands for the default.
TEST(UiTestHarness, ABoxNobodyScriptedFailsTheTestAtOnceWithItsDefaultAnswer)
{
    int answer = 0;
    // The macro passes when its statement raises exactly one non-fatal failure containing the
    // given text, so the harness's own failures do not fail this test.
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Tahoma is missing", vbYesNo, "Font error"),
                            "no answer scripted for message box \"Font error\"");
    EXPECT_EQ(answer, vbNo);
    // Starting from a value shows that the nullopt below really came from InputBox.
    std::optional<std::string> typed = "not asked";
    EXPECT_NONFATAL_FAILURE(typed = InputBox("Name:", "Prompt"), "input box \"Prompt\"");
    EXPECT_EQ(typed, std::nullopt);
    QDialog window;
    EXPECT_NONFATAL_FAILURE(dialogs().execWindow(&window, "KobalDirC"), "window KobalDirC");
    EXPECT_FALSE(window.isVisible());
}

TEST(UiTestHarness, AModalWindowOpenedPastTheBoxServiceFailsAndIsClosedAtOnce)
{
    QMessageBox box;
    box.setWindowTitle("Direct");
    box.setText("Opened without the service");
    // -1 is not a result the dialog gives by itself, so Rejected below shows that exec() returned
    // because the box was closed.
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = box.exec(),
                            "a modal QMessageBox \"Direct\" was opened past the box service");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(box.isVisible());
    // A scripted modal window is the test's own business.
    QDialog scripted;
    scripted.setModal(true);
    // The handler runs while the window is visible, and the number it returns becomes the result
    // of execWindow.
    boxes().expectWindow("Scripted", [](QWidget* w) {
        EXPECT_TRUE(w->isVisible());
        return 3;
    });
    EXPECT_EQ(dialogs().execWindow(&scripted, "Scripted"), 3);
}

TEST(UiTestHarness, ABoxThatDoesNotMatchItsScriptedAnswerFailsTheTest)
{
    boxes().expectMessage("Confirmation", "Are you sure you want to delete this entry?", vbYes);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Delete everything?", vbYesNo, "Confirmation"),
                            "does not match the scripted message box titled \"Confirmation\"");
    EXPECT_EQ(answer, vbNo); // the default, not the answer meant for another box
    // A box of the right kind with the wrong text uses the answer up, so the answer cannot slip to
    // a later box.
    EXPECT_TRUE(boxes().allAnswersUsed());

    boxes().expectInput("Name", "Enter a name:", std::string("x"));
    // InputBox takes the prompt first and the title second, while expectInput takes the title
    // first. The prompt agrees here, so the title alone causes the mismatch.
    EXPECT_NONFATAL_FAILURE(InputBox("Enter a name:", "Other title"), "does not match");

    boxes().expectWindow("VerlotEXE", [](QWidget*) { return 1; });
    QDialog window;
    EXPECT_NONFATAL_FAILURE(dialogs().execWindow(&window, "VerlotManual"),
                            "does not match the scripted window VerlotEXE");
}

TEST(UiTestHarness, AnAnswerNoBoxAskedForFailsTheTestAtItsEnd)
{
    // The same guard the test main gives every test, ended here so the failure can be seen.
    auto endWithLeftovers = [] {
        // The guard checks for unused answers when it is destroyed at the end of the lambda, still
        // inside the statement that the macro watches.
        BoxGuard guard;
        guard.responder().expectMessage("Apply Changes", containing("apply"), vbYes);
    };
    EXPECT_NONFATAL_FAILURE(endWithLeftovers(),
                            "scripted answer never asked for: message box titled \"Apply "
                            "Changes\" saying containing \"apply\"");
    auto endWithWindowLeft = [] {
        BoxGuard guard;
        guard.responder().expectWindow("VerlotEXE", [](QWidget*) { return 0; });
    };
    EXPECT_NONFATAL_FAILURE(endWithWindowLeft(), "never asked for: window VerlotEXE");
    // A guard whose answers were all taken ends quietly.
    {
        BoxGuard guard;
        // An empty text in the script accepts whatever the box says; the title still has to agree.
        guard.responder().expectMessage("Verlot", "", vbOK);
        EXPECT_EQ(MsgBox("any text", vbOKOnly, "Verlot"), vbOK);
    }
}

TEST(UiTestHarness, AnAnswerTheBoxHasNoButtonForFailsTheTest)
{
    // vbYes has the value 6, the number in the failure text. The box offers OK alone, so OK is
    // what the caller gets.
    boxes().expectMessage("Verlot", "Registered.", vbYes);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Registered.", vbOKOnly, "Verlot"),
                            "scripted answer 6 is not a button of the message box \"Verlot\"");
    EXPECT_EQ(answer, vbOK);
    // expectButton scripts a button without naming a title or text. Cancel is missing from a
    // yes/no box, which therefore falls back to No.
    boxes().expectButton(vbCancel);
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Delete?", vbYesNo, "Confirmation"), "not a button");
    EXPECT_EQ(answer, vbNo);
    boxes().expectButton(vbIgnore);
    // The icon flag vbCritical is combined with the buttons and must not disturb the check that
    // Ignore is among them.
    EXPECT_EQ(MsgBox("Read error", vbAbortRetryIgnore | vbCritical, "Error"), vbIgnore);
}

TEST(UiTestHarness, MatchedAnswersAreGivenToTheirBoxesInOrder)
{
    // Message, input, open and directory answers share one queue, so the calls below have to come
    // in this same order.
    boxes().expectMessage("Apply Changes", containing("TEMPPOL.POL"), vbNo);
    boxes().expectInput("Prompt", "Name:", std::string("typed"));
    boxes().expectOpen("Open file", std::string("C:\\A.HAM"));
    // The empty title matches any directory dialog, and nullopt plays a user who cancels it.
    boxes().expectDirectory("", std::nullopt);
    EXPECT_EQ(MsgBox("Apply the changes of C:\\TEMPPOL.POL?", vbYesNo, "Apply Changes"), vbNo);
    EXPECT_EQ(InputBox("Name:", "Prompt"), std::optional<std::string>("typed"));
    FileDialogRequest request;
    request.title = "Open file";
    EXPECT_EQ(dialogs().fileDialog(nullptr, request), std::optional<std::string>("C:\\A.HAM"));
    EXPECT_EQ(dialogs().chooseDirectory(nullptr, "Choose", "C:\\"), std::nullopt);
    EXPECT_TRUE(boxes().allAnswersUsed());
    ASSERT_EQ(boxes().boxes().size(), 4u);
    EXPECT_EQ(boxes().boxes()[2].kind, "open");
}

TEST(UiTestHarness, AnAnswerForAnotherKindOfBoxWaitsForItsBox)
{
    boxes().expectOpen("Open file", std::string("C:\\A.POL"));
    // An answer for another kind of box stays in the queue, unlike one of the same kind that does
    // not match, so the file dialog below still receives it.
    EXPECT_NONFATAL_FAILURE(MsgBox("Saved.", vbOKOnly, "Trellon"),
                            "the next answer is for a open box");
    FileDialogRequest request;
    request.title = "Open file";
    EXPECT_EQ(dialogs().fileDialog(nullptr, request), std::optional<std::string>("C:\\A.POL"));
}

TEST(UiTestHarness, ATestsOwnResponderPutsTheGuardBackWhenItEnds)
{
    DialogService* guard = installedDialogService();
    {
        // The responder's callback writes into this vector, so the vector is declared first and
        // outlives the responder.
        std::vector<std::string> failures;
        ScriptedResponder own([&](const std::string& m) { failures.push_back(m); });
        EXPECT_EQ(installedDialogService(), &own);
        // The responder reports through its callback and not through GoogleTest, so this failure
        // is only counted and the test goes on.
        MsgBox("x", vbOKOnly, "Own");
        EXPECT_EQ(failures.size(), 1u);
    }
    EXPECT_EQ(installedDialogService(), guard);
    EXPECT_NONFATAL_FAILURE(MsgBox("y", vbOKOnly, "After"), "no answer scripted");
}

namespace {

// A window with one control in each state the helpers must tell apart: usable, disabled, hidden, a
// text field and an action. The controls are children of the form and are deleted with it.
struct Form : QWidget
{
    Form()
    {
        setObjectName("Form");
        auto* grid = new QGridLayout(this);
        ok = new QPushButton("&OK", this);
        ok->setObjectName("CommandOK");
        off = new QPushButton("&Off", this);
        off->setObjectName("CommandOff");
        off->setEnabled(false);
        hidden = new QPushButton("&Hidden", this);
        hidden->setObjectName("CommandHidden");
        // hide() marks the button itself as hidden. The other controls are merely inside a window
        // not yet shown, which the helpers still accept.
        hidden->hide();
        text = new QLineEdit(this);
        text->setObjectName("Text1");
        // The casts give the list a single element type, without which it would not compile.
        for (QWidget* w :
             {static_cast<QWidget*>(ok), static_cast<QWidget*>(off), static_cast<QWidget*>(text)})
            grid->addWidget(w);
        act = new QAction("&Details", this);
        act->setObjectName("mnuDetails");
        addAction(act);
        connect(ok, &QPushButton::clicked, this, [this] { ++clicks; });
        connect(act, &QAction::triggered, this, [this] { ++triggers; });
    }
    QPushButton* ok;
    QPushButton* off;
    QPushButton* hidden;
    QLineEdit* text;
    QAction* act;
    int clicks = 0;
    int triggers = 0;
};

} // namespace

TEST(UiTestHarness, FindsClicksTypesAndTriggersByObjectNameAsAUserCould)
{
    Form form; // not shown: controls count as shown within their window
    EXPECT_EQ(findControl<QPushButton>(form, "CommandOK"), form.ok);
    // The search includes the window it starts from, not just the children.
    EXPECT_EQ(findControl(form, "Form"), &form);
    EXPECT_TRUE(click(form, "CommandOK"));
    EXPECT_EQ(form.clicks, 1);
    EXPECT_TRUE(typeInto(form, "Text1", "C:\\GAMES"));
    EXPECT_EQ(form.text->text().toStdString(), "C:\\GAMES");
    // typeInto leaves the caret at the end, so Backspace removes the final S.
    EXPECT_TRUE(pressKey(*form.text, Qt::Key_Backspace));
    EXPECT_EQ(form.text->text().toStdString(), "C:\\GAME");
    EXPECT_TRUE(trigger(form, "mnuDetails"));
    EXPECT_EQ(form.triggers, 1);

    // Starting at true shows that the refused click itself returned false.
    bool done = true;
    EXPECT_NONFATAL_FAILURE(done = click(form, "CommandOff"), "CommandOff: it is disabled");
    EXPECT_FALSE(done);
    EXPECT_NONFATAL_FAILURE(click(form, "CommandHidden"), "CommandHidden: it is hidden");
    EXPECT_NONFATAL_FAILURE(pressKey(*form.off, Qt::Key_Space), "CommandOff: it is disabled");
    EXPECT_NONFATAL_FAILURE(findControl(form, "CommandNone"), "no control named CommandNone");
    // The name is found but the type is wrong, and the failure names the real class of the
    // control.
    EXPECT_NONFATAL_FAILURE(findControl<QLineEdit>(form, "CommandOK"), "is a QPushButton");
    form.act->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(trigger(form, "mnuDetails"), "cannot choose mnuDetails");
    EXPECT_NONFATAL_FAILURE(findAction(form, "mnuNone"), "no menu line or command named");
    // Still 1 from the first trigger: a disabled action is refused before it can fire.
    EXPECT_EQ(form.triggers, 1);
}

// A click in place gives the window one point for the press and the release, as a pointer does:
// a control that jumps away on its press misses the release, where a click on the control
// itself would still find it.
TEST(UiTestHarness, AClickInPlaceReleasesWhereItPressed)
{
    Form form;
    // The point is given to the window, so the window has to be shown; plain click() above worked
    // on the unshown form.
    EXPECT_NONFATAL_FAILURE(clickInPlace(*form.ok), "its window is not shown");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, WindowWaitMs));
    EXPECT_TRUE(clickInPlace(*form.ok));
    EXPECT_EQ(form.clicks, 1);

    const QPoint place = form.ok->pos();
    // pressed fires between press and release. Moving the button down by the form's full height
    // takes it out from under the point, and Qt raises clicked only for a release on the button.
    QObject::connect(form.ok, &QPushButton::pressed, &form,
                     [&] { form.ok->move(place + QPoint(0, form.height())); });
    // The result is true because the gesture was delivered, whether or not the button took it as a
    // click, so the count stays at 1.
    EXPECT_TRUE(clickInPlace(*form.ok));
    EXPECT_EQ(form.clicks, 1);
    form.ok->move(place);
    EXPECT_TRUE(click(*form.ok));
    EXPECT_EQ(form.clicks, 2);
    EXPECT_NONFATAL_FAILURE(clickInPlace(*form.off), "CommandOff: it is disabled");
}

TEST(UiTestHarness, GrabsAControlForPixelChecks)
{
    QWidget box;
    box.resize(20, 10);
    box.setAutoFillBackground(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::red);
    box.setPalette(palette);
    const QImage picture = grab(box);
    // The picture is measured in device pixels: at a ratio of 2 the 20 by 10 box gives 40 by 20.
    ASSERT_EQ(picture.size(), QSize(20, 10) * box.devicePixelRatio());
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(19, 9), QColor(Qt::red));
}

TEST(UiTestHarness, GrabsTheScreenWhereAWindowIsShown)
{
    QWidget window;
    // Without a frame the coloured content fills the whole window, so the grabbed area holds no
    // title bar or border.
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::green);
    window.setPalette(palette);
    window.setGeometry(100, 120, 40, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, WindowWaitMs));
    // A window manager may put the window somewhere other than asked, so its real place is looked
    // up.
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    const QImage shot = grabScreen(QRect(at, QSize(40, 30)));
    ASSERT_FALSE(shot.isNull());
    // The middle is worked out from the picture's own size, which holds at any pixel ratio.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::green));
}
