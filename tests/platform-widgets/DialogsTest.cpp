#include "corvane/platform/Dialogs.h"
#include "corvane/platform/QtDialogs.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/UiTest.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace corvane::platform;

namespace {

struct StyleRow
{
    int style;
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
};

} // namespace

TEST(Dialogs, MessageBoxHasTheButtonsIconAndDefaultOfItsStyle)
{
    const std::vector<StyleRow> rows = {
        {vbOKOnly, {QMessageBox::Ok}, QMessageBox::NoIcon, QMessageBox::Ok},
        {vbOKCancel | vbExclamation,
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::Warning,
         QMessageBox::Ok},
        {vbAbortRetryIgnore | vbCritical | vbDefaultButton3,
         {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
         QMessageBox::Critical,
         QMessageBox::Ignore},
        {vbYesNoCancel | vbQuestion | vbDefaultButton2,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Question,
         QMessageBox::No},
        {vbYesNo | vbInformation,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Information,
         QMessageBox::Yes},
        {vbRetryCancel | vbDefaultButton2,
         {QMessageBox::Retry, QMessageBox::Cancel},
         QMessageBox::NoIcon,
         QMessageBox::Cancel},
        // A default button the box does not have falls back to the first.
        {vbYesNo | vbDefaultButton3,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::NoIcon,
         QMessageBox::Yes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("style " + std::to_string(row.style));
        std::unique_ptr<QMessageBox> box(createMessageBox(nullptr, "text", row.style, "Title"));
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->text(), "text");
        EXPECT_EQ(box->icon(), row.icon);
        ASSERT_EQ(box->buttons().size(), static_cast<qsizetype>(row.buttons.size()));
        for (auto b : row.buttons)
            EXPECT_NE(box->button(b), nullptr) << b;
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), row.defaultButton);
    }
}

TEST(Dialogs, ClickedButtonsMapToVbAnswers)
{
    const std::vector<std::pair<QMessageBox::StandardButton, int>> rows = {
        {QMessageBox::Ok, vbOK},         {QMessageBox::Cancel, vbCancel},
        {QMessageBox::Abort, vbAbort},   {QMessageBox::Retry, vbRetry},
        {QMessageBox::Ignore, vbIgnore}, {QMessageBox::Yes, vbYes},
        {QMessageBox::No, vbNo},
    };
    const int styles[] = {vbOKCancel, vbAbortRetryIgnore, vbYesNoCancel};
    for (const auto& [button, answer] : rows) {
        for (int style : styles) {
            std::unique_ptr<QMessageBox> box(createMessageBox(nullptr, "t", style, "T"));
            if (!box->button(button))
                continue;
            SCOPED_TRACE("button " + std::to_string(button));
            box->button(button)->click();
            EXPECT_EQ(messageBoxAnswer(*box), answer);
        }
    }
}

TEST(Dialogs, MessageTextsAreShownAsTheyAreNotAsMarkup)
{
    const std::string text = "File C:\\<b>x</b>.ham & <i>more</i> could not be read.";
    std::unique_ptr<QMessageBox> box(createMessageBox(nullptr, text, vbCritical, "T"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text().toStdString(), text);
}

TEST(Dialogs, BoxClosedWithoutAButtonAnswersLikeItsEscape)
{
    const std::vector<std::pair<int, int>> rows = {{vbOKOnly, vbOK},
                                                   {vbOKCancel, vbCancel},
                                                   {vbYesNoCancel, vbCancel},
                                                   {vbRetryCancel, vbCancel}};
    for (const auto& [style, answer] : rows) {
        std::unique_ptr<QMessageBox> box(createMessageBox(nullptr, "t", style, "T"));
        EXPECT_EQ(messageBoxAnswer(*box), answer) << "style " << style;
    }
}

TEST(Dialogs, VbFiltersBecomeQtFilters)
{
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Text|*.txt|All|*.*", "Text (*.txt);;All (*.*)"},
        {"Resource files|*.hxm;*.ham", "Resource files (*.hxm *.ham)"},
        {"ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*",
         "ZEZAZUDA Polymodel Files (*.pol);;All Files (*.*)"},
        {"", ""},
        {"Anything", "Anything (*)"},
    };
    for (const auto& [vb, qt] : rows)
        EXPECT_EQ(qtFilterFromVb(vb), qt) << vb;
}

TEST(Dialogs, FilterIndexesCountFromOne)
{
    const std::string vb = "Text|*.txt|All|*.*";
    EXPECT_EQ(qtFilterAt(vb, 1), "Text (*.txt)");
    EXPECT_EQ(qtFilterAt(vb, 2), "All (*.*)");
    EXPECT_EQ(qtFilterAt(vb, 0), "");
    EXPECT_EQ(qtFilterAt(vb, 3), "");
    EXPECT_EQ(vbFilterIndexOf(vb, "All (*.*)"), 2);
    EXPECT_EQ(vbFilterIndexOf(vb, "Other (*.x)"), 1);
}

TEST(ScriptedResponder, RecordsBoxesAndAnswersFromItsQueueInOrder)
{
    std::vector<std::string> failures;
    ScriptedResponder responder([&](const std::string& m) { failures.push_back(m); });
    responder.expectButton(vbNo);
    responder.expectText(std::string("typed"));
    responder.expectText(std::nullopt);
    responder.expectText(std::string("C:\\GAMES"));

    EXPECT_EQ(MsgBox("Delete?", vbYesNo | vbQuestion, "Confirmation"), vbNo);
    EXPECT_EQ(InputBox("Name:", "Prompt", "x"), std::optional<std::string>("typed"));
    FileDialogRequest request;
    request.title = "Open";
    request.filter = "All|*.*";
    EXPECT_EQ(dialogs().fileDialog(nullptr, request), std::nullopt);
    EXPECT_EQ(dialogs().chooseDirectory(nullptr, "Pick", "C:\\"),
              std::optional<std::string>("C:\\GAMES"));

    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(responder.allAnswersUsed());
    ASSERT_EQ(responder.boxes().size(), 4u);
    EXPECT_EQ(responder.boxes()[0].kind, "message");
    EXPECT_EQ(responder.boxes()[0].title, "Confirmation");
    EXPECT_EQ(responder.boxes()[0].text, "Delete?");
    EXPECT_EQ(responder.boxes()[0].style, vbYesNo | vbQuestion);
    EXPECT_EQ(responder.boxes()[1].kind, "input");
    EXPECT_EQ(responder.boxes()[1].text, "Name:");
    EXPECT_EQ(responder.boxes()[2].kind, "open");
    EXPECT_EQ(responder.boxes()[3].kind, "directory");
    EXPECT_EQ(responder.boxes()[3].text, "C:\\");
}

TEST(ScriptedResponder, UnexpectedBoxesFailAndGetTheirDefaultAnswer)
{
    std::vector<std::string> failures;
    ScriptedResponder responder([&](const std::string& m) { failures.push_back(m); });
    EXPECT_EQ(MsgBox("a", vbOKOnly, "A"), vbOK);
    EXPECT_EQ(MsgBox("b", vbYesNoCancel, "B"), vbCancel);
    EXPECT_EQ(MsgBox("c", vbYesNo, "C"), vbNo);
    EXPECT_EQ(InputBox("d"), std::nullopt);
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NE(failures[1].find("B"), std::string::npos);
}

TEST(ScriptedResponder, ATextAnswerIsNeverTakenByAMessageBoxNorTheOtherWayRound)
{
    std::vector<std::string> failures;
    ScriptedResponder responder([&](const std::string& m) { failures.push_back(m); });
    responder.expectText(std::string("x"));
    EXPECT_EQ(MsgBox("a", vbOKCancel, "A"), vbCancel);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(InputBox("p"), std::optional<std::string>("x"));
    responder.expectButton(vbYes);
    EXPECT_EQ(InputBox("q"), std::nullopt);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_FALSE(responder.allAnswersUsed());
}

TEST(ScriptedResponder, ExecWindowRunsTheActionOnTheShownWindowThenClosesIt)
{
    std::vector<std::string> failures;
    ScriptedResponder responder([&](const std::string& m) { failures.push_back(m); });
    QDialog window;
    window.setWindowTitle("Directory");
    bool wasVisible = false;
    responder.expectWindow([&](QWidget* w) {
        wasVisible = w->isVisible();
        return 42;
    });
    EXPECT_EQ(dialogs().execWindow(&window, "KobalDirC"), 42);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].kind, "window");
    EXPECT_EQ(responder.boxes()[0].title, "Directory");
    EXPECT_EQ(responder.boxes()[0].text, "KobalDirC");

    EXPECT_EQ(dialogs().execWindow(&window, "Other"), 0);
    EXPECT_EQ(failures.size(), 1u);
}

TEST(ScriptedResponder, UninstallsItselfWhenDestroyed)
{
    DialogService* during = nullptr;
    {
        ScriptedResponder responder([](const std::string&) {});
        during = &dialogs();
        EXPECT_EQ(during, &responder);
    }
    EXPECT_NE(&dialogs(), during);
}

// The real service, answered by a timer that acts on the modal box once it is up.
namespace {

template <typename Act> void whenModal(Act act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // Not up yet: try again on the next turn of the loop.
            whenModal(act);
            return;
        }
        act(modal);
    });
}

// These tests are of the real boxes: the test main's guard steps aside.
class QtDialogService : public ::testing::Test
{
    corvane::testing::RealDialogs real_;
};

} // namespace

TEST_F(QtDialogService, MessageBoxAnswersWithTheButtonPressed)
{
    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsgBox("Apply?", vbYesNoCancel, "Apply Changes"), vbNo);
}

TEST_F(QtDialogService, InputBoxGivesTheTextOrNothingOnCancel)
{
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->textValue(), "start");
        d->setTextValue("typed");
        d->accept();
    });
    EXPECT_EQ(InputBox("Value:", "Prompt", "start"), std::optional<std::string>("typed"));
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(InputBox("Value:", "Prompt", "start"), std::nullopt);
}

TEST_F(QtDialogService, InputBoxPromptIsShownAsItIsNotAsMarkup)
{
    const QString prompt = "Name for <b>C:\\a&b.ham</b>:";
    bool shownAsGiven = false;
    whenModal([&](QWidget* w) {
        for (auto* label : w->findChildren<QLabel*>())
            if (label->text() == prompt)
                shownAsGiven = label->textFormat() == Qt::PlainText;
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(InputBox(prompt.toStdString(), "Prompt", ""), std::nullopt);
    EXPECT_TRUE(shownAsGiven);
}

TEST_F(QtDialogService, FileDialogStartsInTheWindowsDirectoryAndReturnsAWindowsPath)
{
    const auto dir = corvane::testing::driveC() / "Models";
    corvane::testing::writeFile(dir / "ship.pol", "x");
    whenModal([dir](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.string());
        EXPECT_EQ(d->selectedNameFilter(), "All Files (*.*)");
        d->selectNameFilter("ZEZAZUDA Polymodel Files (*.pol)");
        d->selectFile(QString::fromStdString((dir / "ship.pol").string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    FileDialogRequest request;
    request.title = "Open";
    request.filter = "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";
    request.filterIndex = 2;
    request.initialDir = "c:\\models";
    request.fileMustExist = true;
    EXPECT_EQ(dialogs().fileDialog(nullptr, request),
              std::optional<std::string>("C:\\Models\\ship.pol"));
    EXPECT_EQ(request.filterIndex, 1);
}

TEST_F(QtDialogService, ExecWindowRunsDialogsAndPlainWindowsModally)
{
    QDialog dialog;
    QTimer::singleShot(0, [&] { dialog.done(7); });
    EXPECT_EQ(dialogs().execWindow(&dialog, "dialog"), 7);

    QWidget plain;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = plain.isVisible() && plain.isModal();
        plain.close();
    });
    EXPECT_EQ(dialogs().execWindow(&plain, "plain"), 0);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(plain.isVisible());
}

// A name typed without an extension is saved with the chosen filter's, in every save dialog:
// the real one, where the user types it, and any other service.
TEST_F(QtDialogService, ASaveDialogAddsTheChosenFiltersExtensionToANameTypedWithoutOne)
{
    const auto dir = corvane::testing::driveC() / "Models";
    std::filesystem::create_directories(dir);
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, "robot");
        QTest::keyClick(name, Qt::Key_Return);
    });
    FileDialogRequest request;
    request.save = true;
    request.title = "Save";
    request.filter = "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";
    request.filterIndex = 1;
    request.initialDir = "c:\\models";
    EXPECT_EQ(dialogs().fileDialog(nullptr, request),
              std::optional<std::string>("C:\\Models\\robot.pol"));
}

TEST(FileDialogs, ASavedNameWithoutExtensionTakesTheChosenFilters)
{
    struct Case
    {
        const char* answer;
        int filterIndex;
        bool save;
        const char* result;
    };
    const Case cases[] = {
        {"C:\\MODELS\\ROBOT", 1, true, "C:\\MODELS\\ROBOT.pol"},
        {"C:\\MODELS.OLD\\ROBOT", 1, true, "C:\\MODELS.OLD\\ROBOT.pol"},
        {"C:\\MODELS\\ROBOT.POL", 1, true, "C:\\MODELS\\ROBOT.POL"},
        {"C:\\MODELS\\ROBOT.BAK", 1, true, "C:\\MODELS\\ROBOT.BAK"},
        {"C:\\MODELS\\ROBOT", 2, true, "C:\\MODELS\\ROBOT"},     // "*.*" names no extension
        {"C:\\MODELS\\ROBOT", 3, true, "C:\\MODELS\\ROBOT.hxm"}, // the first of "*.hxm;*.ham"
        {"C:\\MODELS\\ROBOT", 1, false, "C:\\MODELS\\ROBOT"},    // an open names an existing file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedResponder responder([](const std::string& m) { ADD_FAILURE() << m; });
        responder.expectText(std::string(c.answer));
        FileDialogRequest request;
        request.save = c.save;
        request.filter = "Models (*.pol)|*.pol|All Files (*.*)|*.*|Resources|*.hxm;*.ham";
        request.filterIndex = c.filterIndex;
        EXPECT_EQ(dialogs().fileDialog(nullptr, request), std::optional<std::string>(c.result));
    }
    EXPECT_EQ(filterExtension("A|*.p?l", 1), "");
    EXPECT_EQ(filterExtension("A|*.pol", 2), "");
}
