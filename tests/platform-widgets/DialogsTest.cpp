#include "corvane/platform/Dialogs.h"
#include "corvane/platform/CommonFileDialog.h"
#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/platform/FileListBox.h"
#include "corvane/platform/QtDialogs.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/UiTest.h"

#include "ListBoxesFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// The file dialog as a user meets it: drive paths only, keys and the mouse on the shown
// dialog, and the name it gives back.
namespace {

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text().trimmed();
    return out;
}

void doubleClick(QListWidget* list, const QString& entry)
{
    const auto found = list->findItems(entry, Qt::MatchFixedString | Qt::MatchContains);
    ASSERT_FALSE(found.isEmpty()) << entry.toStdString();
    // Where a user sees the entry: the list lays out a new filling on its next turn.
    QApplication::processEvents();
    const QPoint at = list->visualItemRect(found.front()).center();
    // The events X11 gives a double click: press, release, the second press as a double click,
    // release. (QTest's own double click is not delivered to a list inside a modal dialog.)
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// No text of the dialog names a host folder (the drive list's labels name the folder a drive
// stands for, as a volume label would).
void expectOnlyDrivePaths(const CommonFileDialog& d)
{
    const QString host = QString::fromStdString(corvane::testing::sandboxRoot().string());
    QStringList texts;
    for (const auto* label : d.findChildren<QLabel*>())
        texts << label->text();
    texts << d.FileName->text();
    for (const QListWidget* list :
         {static_cast<QListWidget*>(d.FileList), static_cast<QListWidget*>(d.DirList)})
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    for (int i = 0; i < d.FileType->count(); ++i)
        texts << d.FileType->itemText(i);
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(host)) << t.toStdString();
}

FileDialogRequest polRequest(bool save, const char* dir)
{
    FileDialogRequest request;
    request.save = save;
    request.title = save ? "Save As" : "Open";
    request.filter = "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";
    request.filterIndex = 1;
    request.initialDir = dir;
    request.overwritePrompt = save;
    request.fileMustExist = !save;
    return request;
}

class CommonFileDialogTest : public QtDialogService
{
protected:
    CommonFileDialogTest()
    {
        corvane::testing::writeThreeDriveMap();
        const auto c = corvane::testing::hostDrive('C');
        std::filesystem::remove_all(c / "Models");
        std::filesystem::remove_all(c / "Missions");
        corvane::testing::writeFile(c / "Models" / "ship.pol", "x");
        corvane::testing::writeFile(c / "Models" / "sparrow.pol", "x");
        corvane::testing::writeFile(c / "Models" / "notes.txt", "x");
        std::filesystem::create_directories(c / "Missions");
        corvane::testing::writeFile(corvane::testing::hostDrive('D') / "Disk" / "cd.pol", "x");
    }
};

} // namespace

TEST_F(CommonFileDialogTest, OpenShowsDrivePathsAndTakesTheFileChosenWithTheKeyboard)
{
    corvane::testing::whenShown<CommonFileDialog>([](CommonFileDialog* d) {
        expectOnlyDrivePaths(*d);
        EXPECT_EQ(d->windowTitle(), "Open");
        EXPECT_EQ(d->FolderPath->text(), "C:\\Models");
        EXPECT_EQ(d->DriveList->currentText().left(2), "c:");
        EXPECT_EQ(d->LabelFileType->text(), "Files of &type:");
        EXPECT_EQ(d->FileType->currentText(), "All Files (*.*)");
        EXPECT_EQ(entries(d->FileList), (QStringList{"notes.txt", "ship.pol", "sparrow.pol"}));
        // The type list by key: only models are listed.
        d->FileType->setFocus();
        QTest::keyClick(d->FileType, Qt::Key_Up);
        EXPECT_EQ(entries(d->FileList), (QStringList{"ship.pol", "sparrow.pol"}));
        // Type-ahead in the file list fills the name; Enter takes it.
        d->FileList->setFocus();
        QTest::keyClicks(d->FileList, "sp");
        EXPECT_EQ(d->FileName->text(), "sparrow.pol");
        QTest::keyClick(d->FileList, Qt::Key_Return);
    });
    auto request = polRequest(false, "c:\\models");
    request.filterIndex = 2;
    EXPECT_EQ(dialogs().fileDialog(nullptr, request),
              std::optional<std::string>("C:\\Models\\sparrow.pol"));
    EXPECT_EQ(request.filterIndex, 1);
}

TEST_F(CommonFileDialogTest, OpenRefusesAMissingFileAndGoesToAnotherDrive)
{
    corvane::testing::whenShown<CommonFileDialog>([](CommonFileDialog* d) {
        corvane::testing::whenShown<QMessageBox>([](QMessageBox* box) {
            EXPECT_EQ(box->text(),
                      "nothing.pol\nFile not found.\nCheck the file name and try again.");
            box->button(QMessageBox::Ok)->click();
        });
        QTest::keyClicks(d->FileName, "nothing.pol");
        QTest::keyClick(d->FileName, Qt::Key_Return);
        ASSERT_TRUE(d->isVisible());
        // The drive list by key: D is the next drive; a folder of it opened by double click.
        d->DriveList->setFocus();
        QTest::keyClick(d->DriveList, Qt::Key_Down);
        EXPECT_EQ(d->FolderPath->text(), "D:\\");
        doubleClick(d->DirList, "Disk");
        EXPECT_EQ(d->FolderPath->text(), "D:\\Disk");
        expectOnlyDrivePaths(*d);
        doubleClick(d->FileList, "cd.pol");
    });
    auto request = polRequest(false, "C:\\Models");
    EXPECT_EQ(dialogs().fileDialog(nullptr, request),
              std::optional<std::string>("D:\\Disk\\cd.pol"));
}

// A save: a folder picked by double click and by type-ahead, a name typed without extension
// takes the chosen filter's, and an existing file is replaced only after the question.
TEST_F(CommonFileDialogTest, SaveTakesATypedNameInTheFolderPickedAndAsksBeforeReplacing)
{
    const auto save = [](const std::function<void(CommonFileDialog*)>& act) {
        corvane::testing::whenShown<CommonFileDialog>(act);
        auto request = polRequest(true, "C:\\");
        return dialogs().fileDialog(nullptr, request);
    };
    const auto written = save([](CommonFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Save As");
        EXPECT_EQ(d->LabelFileType->text(), "Save as &type:");
        EXPECT_EQ(d->FolderPath->text(), "C:\\");
        doubleClick(d->DirList, "Models");
        EXPECT_EQ(d->FolderPath->text(), "C:\\Models");
        // Type-ahead in the folder list, and Enter opens the folder without ending the dialog.
        d->DirList->setFocus();
        QTest::keyClick(d->DirList, Qt::Key_Home);
        QTest::keyClick(d->DirList, Qt::Key_Return);
        EXPECT_EQ(d->FolderPath->text(), "C:\\");
        QTest::keyClicks(d->DirList, "mi");
        QTest::keyClick(d->DirList, Qt::Key_Return);
        EXPECT_EQ(d->FolderPath->text(), "C:\\Missions");
        ASSERT_TRUE(d->isVisible());
        d->FileName->setFocus();
        QTest::keyClicks(d->FileName, "robot");
        QTest::keyClick(d->FileName, Qt::Key_Return);
    });
    ASSERT_EQ(written, std::optional<std::string>("C:\\Missions\\robot.pol"));
    corvane::testing::writeFile(corvane::testing::hostDrive('C') / "Missions" / "robot.pol", "x");

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        const auto chosen = save([answer](CommonFileDialog* d) {
            corvane::testing::whenShown<QMessageBox>([answer](QMessageBox* box) {
                EXPECT_EQ(box->text(),
                          "C:\\Missions\\robot.pol already exists.\nDo you want to replace it?");
                box->button(answer)->click();
            });
            // A typed path names its folder itself.
            QTest::keyClicks(d->FileName, "\\Missions\\ROBOT");
            QTest::keyClick(d->FileName, Qt::Key_Return);
            if (d->isVisible())
                QTest::mouseClick(d->CommandCancel, Qt::LeftButton);
        });
        EXPECT_EQ(chosen, answer == QMessageBox::Yes
                              ? std::optional<std::string>("C:\\Missions\\robot.pol")
                              : std::nullopt);
    }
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
