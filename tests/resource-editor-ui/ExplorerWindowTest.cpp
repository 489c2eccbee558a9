/*
 * Drives the resource editor's main window through its own widgets and handlers, and checks what
 * the tree, list, tool buttons, status bar and assistant pages show. A test calls open(), with or
 * without command-line words, acts on the window it returns, and reads the outcome back through
 * fixture helpers such as state(), treeKeys(), cell() and status(). Pages and message boxes that
 * an action raises are queued on boxes before that action, because the call returns after they
 * have been answered and the checks follow directly. Files are counted from 1 in node keys and
 * CurrentFile, but from 0 in state().Files, and blocks likewise against BlockNames.
 */
#include "ExplorerFixture.h"

#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/platform/FileListBox.h"
#include "corvane/platform/FlexGrid.h"
#include "corvane/platform/Twips.h"
#include "corvane/rasq/ui/AssistantPages.h"
#include "corvane/rasq/ui/HMEdSelect.h"
#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/PropertySheets.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace d = corvane::demo;

namespace {

const std::string DemoHog = "C:\\GAMES\\DESCENT2\\MISSIONS\\DEMO.HOG";
// Handed to open() as the command line by the tests that need a HAM file loaded from the start; it
// is then file 1 in the node keys.
const std::string DemoHam = "C:\\GAMES\\DESCENT2\\DESCENT2.HAM";

} // namespace

TEST_F(ExplorerTest, LoadLeavesEveryElementCommandOffAndTheStatusReady)
{
    auto& w = open();
    // This list and the next name the indices 0 to 14 once each, so a button that changes sides at
    // load fails one of the two loops.
    for (int i : {2, 3, 4, 5, 6, 7, 12, 13})
        EXPECT_FALSE(iconEnabled(i)) << "button " << i;
    for (int i : {0, 1, 8, 9, 10, 11, 14})
        EXPECT_TRUE(iconEnabled(i)) << "button " << i;
    for (Cmd c : {Cmd::ElementDetails, Cmd::ElementEdit, Cmd::ElementAssign, Cmd::ElementImport,
                  Cmd::ExtrasTrellon, Cmd::ExtrasGlimra, Cmd::ExtrasQuib})
        EXPECT_FALSE(w.commandEnabled(c)) << commandId(c);
    // Visibility is checked apart from the enabled state: these two commands are hidden, not
    // merely greyed.
    EXPECT_FALSE(w.commandVisible(Cmd::ElementMEdit));
    EXPECT_FALSE(w.commandVisible(Cmd::Manual));
    EXPECT_EQ(status(1), "Ready");
    EXPECT_EQ(status(3), "V1.0 Beta 06c (Build 6)");
    EXPECT_FALSE(w.wwbar->isVisible());
    // Read back from the ini file, not from the layout, so the value is text; the unit is twips.
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "ZIVERIVE32", "Splitter"), "4200");
    EXPECT_TRUE(treeKeys().empty());
    // The starting value that the "@" switch turns off in the next test.
    EXPECT_TRUE(program->MultiplayerProtection);
}

TEST_F(ExplorerTest, CommandLineWithOnlyTheSwitchOpensNothingAndLiftsTheProtection)
{
    // The switch is no file name, so no file is opened and no box is raised, and the welcome page
    // stays due, unlike when a path follows the switch.
    open({"@"});
    EXPECT_FALSE(program->MultiplayerProtection);
    EXPECT_EQ(state().FileCount, 0);
    EXPECT_TRUE(program->WelcomeAtStart);
}

TEST_F(ExplorerTest, CommandLineNamingNoFileIsIgnoredWithTheBox)
{
    // Has to be queued before open(), since the box comes up while the command line is being
    // handled.
    boxes.expectErrorBox();
    open({"C:\\MISSIONS\\NONE.HXM"});
    EXPECT_EQ(
        boxes.errorBoxes,
        std::vector<std::string>{"File not found : File C:\\MISSIONS\\NONE.HXM could not be found. "
                                 "Ignoring command-line."});
    // A code of its own, not the placeholder.
    EXPECT_EQ(program->context.lib.ErrCode, "SYS0002");
    EXPECT_EQ(state().FileCount, 0);
    EXPECT_TRUE(treeKeys().empty());
}

// A resource file whose name holds ".hog" before its own extension is no archive.
TEST_F(ExplorerTest, CommandLineNamingAResourceFileCalledAfterItsArchiveOpensThatFile)
{
    const auto path = writeC("MISSIONS/level.hog.hxm", d::makeHxm({}));
    open({path});
    ASSERT_EQ(state().FileCount, 1);
    // HogSize is -1 for a file opened directly. Looking for ".hog" anywhere in the name would find
    // it at index 5 of "level.hog.hxm" and take the archive's route instead.
    EXPECT_EQ(state().Files[0].HogSize, -1);
    EXPECT_EQ(state().Files[0].Name, "level.hog.hxm");
}

// An archive of level files only, given on the command line, says so with the open page's box.
TEST_F(ExplorerTest, CommandLineNamingAnArchiveWithoutResourceFilesSaysSo)
{
    // A well-formed archive with two entries, neither of them a HAM or HXM, so the box concerns
    // its contents and not damage.
    const auto hog = writeC(
        "MISSIONS/LEVELS.HOG",
        d::makeHog({{"LEVEL01.RL2", std::string(64, 'x')}, {"LEVEL02.RL2", std::string(32, 'y')}}));
    boxes.expectErrorBox();
    open({hog});
    EXPECT_EQ(boxes.errorBoxes, std::vector<std::string>{"No HAM/HXM file: This HOG file does not "
                                                         "contain a HAM/HXM file yet."});
    EXPECT_EQ(state().FileCount, 0);
    EXPECT_TRUE(treeKeys().empty());
    // An expected box that did not come up would still be waiting here.
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}

// An archive that cannot be opened, given on the command line or chosen on the open page, is said
// to be so in one box: a damaged one is not also called one without resource files.
TEST_F(ExplorerTest, AnArchiveThatCannotBeOpenedIsSaidSoInOneBox)
{
    const auto hxm = d::makeHxm({});
    // Each case gives a label for the trace, the archive's bytes and the text its box must begin
    // with. In the HOG layout a 3-byte signature precedes entries with a 17-byte head, so the
    // first entry, with 5 bytes of data, ends at 3 + 17 + 5 = 25. The second head would run to 42,
    // and cutting at 40 therefore leaves it incomplete.
    const struct
    {
        const char* what;
        std::string bytes;
        std::string box; // its beginning
    } archives[] = {
        {"cut short in an entry's head",
         d::makeHog({{"A.TXT", "notes"}, {"L.HXM", hxm}}).substr(0, 40),
         "Damaged archive: The HOG archive C:\\GAMES\\DESCENT2\\MISSIONS\\BROKEN.HOG is damaged: "},
        {"no resource file", d::makeHog({{"LEVEL01.RL2", std::string(64, 'x')}}),
         "No HAM/HXM file: This HOG file does not contain a HAM/HXM file yet."},
    };
    // The same file that writeC() writes below by its path relative to the C: root.
    const std::string hog = "C:\\GAMES\\DESCENT2\\MISSIONS\\BROKEN.HOG";
    for (const auto& a : archives) {
        // Both routes have to end in the same single box, so each archive goes through the command
        // line first and then through the open page.
        for (const bool page : {false, true}) {
            SCOPED_TRACE(std::string(a.what) + (page ? ", the open page" : ", the command line"));
            writeC("GAMES/DESCENT2/MISSIONS/BROKEN.HOG", a.bytes);
            // The list of boxes grows from round to round, and the size check below counts this
            // round's alone.
            boxes.errorBoxes.clear();
            if (page) {
                auto& w = open();
                // Queued before Assistent() shows the page. The handler leaves early on a wrong
                // window or a missing file, because the lines after it would use a null pointer or
                // a row past the end.
                boxes.responder.expectWindow([this](QWidget* shown) {
                    auto* files = qobject_cast<OpenRasq*>(shown);
                    EXPECT_TRUE(files);
                    if (!files)
                        return 0;
                    const auto names = files->File1->fileNames();
                    // The row is looked up by name because the directory holds other archives too,
                    // such as DEMO.HOG.
                    const auto it = std::find(names.begin(), names.end(), "BROKEN.HOG");
                    EXPECT_NE(it, names.end());
                    if (it == names.end())
                        return 0;
                    files->File1->setCurrentRow(static_cast<int>(it - names.begin()));
                    // Queued inside the handler, right before the click that raises the box while
                    // the page is still open.
                    boxes.expectErrorBox();
                    QTest::mouseClick(files->ButtonNext, Qt::LeftButton);
                    // The page stays for another choice.
                    EXPECT_TRUE(files->isVisible());
                    // The refused file leaves the page open, so it has to be cancelled for
                    // Assistent() to return.
                    QTest::mouseClick(files->ButtonCancel, Qt::LeftButton);
                    return 0;
                });
                // Step 4 begins at the file page, without the welcome page and the question about
                // archives.
                w.Assistent(4);
            } else {
                boxes.expectErrorBox();
                open({hog});
            }
            EXPECT_TRUE(boxes.responder.allAnswersUsed());
            // An ASSERT, because the next line reads the first box and must not do so on an empty
            // list.
            ASSERT_EQ(boxes.errorBoxes.size(), 1u);
            // Just the beginning is compared, so the detail that follows "is damaged: " may change
            // without breaking the test.
            EXPECT_EQ(boxes.errorBoxes[0].substr(0, a.box.size()), a.box);
            EXPECT_EQ(state().FileCount, 0);
            EXPECT_TRUE(treeKeys().empty());
            // Gives up this round's window before the next open() makes another one.
            window.reset();
        }
    }
}

TEST_F(ExplorerTest, CommandLineNamingAFileThatIsNoResourceFileGetsTheParsersBox)
{
    // The file exists, so the "File not found" box is not the one to expect; it is the content
    // that gets refused.
    const auto path = writeC("NOTES.TXT", "these are notes, not a HAM file");
    boxes.expectErrorBox();
    // The parser sends the assistant back to its welcome page; the user cancels it.
    boxes.responder.expectWindow([](QWidget* page) {
        EXPECT_EQ(page->objectName(), "Welcome");
        return 0;
    });
    open({path});
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{
                  "Invalid HAM/HXM file: HAM/HXM file is invalid or not supported."});
    EXPECT_EQ(state().FileCount, 0);
    EXPECT_TRUE(treeKeys().empty());
}

TEST_F(ExplorerTest, CommandLineOpensAFileWhosePathHoldsABlankAndTheSwitch)
{
    // The directory name holds a blank. writeC() returns the path in the form the command line
    // takes, and the same text is expected back in Files[0].Path.
    const auto path = writeC("MY FILES/LEVEL.HXM", d::makeHxm({}));
    open({"@", path});
    EXPECT_FALSE(program->MultiplayerProtection);
    // With a file opened from the command line the welcome page is no longer due; the switch alone
    // left it on.
    EXPECT_FALSE(program->WelcomeAtStart);
    ASSERT_EQ(state().FileCount, 1);
    EXPECT_EQ(state().Files[0].Path, path);
    EXPECT_EQ(state().Files[0].Name, "LEVEL.HXM");
    const auto keys = treeKeys();
    // An HXM's tree holds its root and the analysis lists Robots, Others, Errors and Advanced,
    // which makes five keys before its blocks are counted. The ASSERT also guards the indexing
    // below.
    ASSERT_GE(keys.size(), 5u);
    // The digits in a key are the file's number, counted from 1, so the second file of an archive
    // has "Root02!Root".
    EXPECT_EQ(keys[0], "Root01!Root");
    EXPECT_EQ(keys[1], "Root01!Robots");
    // The file's block list is shown.
    EXPECT_EQ(program->TreeLevel, 0);
    EXPECT_EQ(program->SelectionKind, "File");
    // At this level the list has one row for each block of the file.
    EXPECT_EQ(window->listItems->count(), state().NumBlocks);
    EXPECT_EQ(window->HAM_Blocks->selectedKey().toStdString(), "Root01!Root");
}

TEST_F(ExplorerTest, OpeningAnArchiveThroughTheAssistant)
{
    auto& w = open();
    // Both models are watched through every reset and insert the opening makes; a broken one
    // ends the test process.
    QAbstractItemModelTester listTester(w.listItems,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester treeTester(w.treeNodes,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The three handlers are queued in the order in which the pages appear: the start choice, how
    // the file is available, and which file.
    boxes.responder.expectWindow([](QWidget* page) {
        auto* welcome = qobject_cast<Welcome*>(page);
        EXPECT_TRUE(welcome && welcome->OpenHAM->isChecked());
        EXPECT_EQ(welcome->ButtonNext->text(), "&Next >");
        // The game's own HAM needs no further page, so the forward button reads Finish for that
        // choice. The choice is then put back, which must bring the longer route back too.
        welcome->OpenD2HAM->click();
        EXPECT_EQ(welcome->ButtonNext->text(), "Fi&nish");
        welcome->OpenHAM->click();
        QTest::mouseClick(welcome->ButtonNext, Qt::LeftButton);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        auto* mode = qobject_cast<GetOpenMode*>(page);
        EXPECT_TRUE(mode && mode->Option1->isChecked());
        EXPECT_EQ(mode->LabelText->text().toStdString(),
                  "Corvane can access files in a HOG directly, that means without needing to "
                  "manually extract the HAM/HXM file first. How is the file you want to open "
                  "available?");
        // The second choice is the archive one, which is why the next page lists archives.
        mode->Option2->click();
        QTest::mouseClick(mode->ButtonNext, Qt::LeftButton);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        auto* files = qobject_cast<OpenRasq*>(page);
        EXPECT_TRUE(files);
        EXPECT_EQ(files->LabelText->text().toStdString(), "Specify the path and the file to open:");
        // The game's mission directory, only archives listed, Finish off until a file is chosen.
        EXPECT_EQ(files->Dir1->path(), "C:\\GAMES\\DESCENT2\\MISSIONS");
        EXPECT_EQ(files->File1->fileNames(), std::vector<std::string>{"DEMO.HOG"});
        EXPECT_FALSE(files->ButtonNext->isEnabled());
        files->File1->setCurrentRow(0);
        EXPECT_TRUE(files->ButtonNext->isEnabled());
        QTest::mouseClick(files->ButtonNext, Qt::LeftButton);
        return 1;
    });
    // Step 1 begins at the welcome page.
    w.Assistent(1);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    // The one archive counts as two files here, one for each resource file inside it.
    ASSERT_EQ(state().FileCount, 2);
    const auto keys = treeKeys();
    EXPECT_EQ(keys[0], "HOG!");
    // The archive's list of resource files, HXM first.
    EXPECT_EQ(state().CurrentBlock, -1);
    EXPECT_EQ(program->TreeLevel, -1);
    ASSERT_EQ(w.listItems->count(), 2);
    EXPECT_EQ(cell(0, 0), "LEVEL01.HXM");
    EXPECT_EQ(cell(0, 1), "HXM Version 1");
    EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(), "HOG!");
    EXPECT_FALSE(iconEnabled(2)); // at the top already
}

// From the keyboard: each page starts on its choices, arrows change the choice, Enter goes on,
// and the directory list takes typed letters.
TEST_F(ExplorerTest, ThePagesChoicesComeFirstFromTheKeyboard)
{
    auto& w = open();
    boxes.responder.expectWindow([](QWidget* page) {
        auto* welcome = qobject_cast<Welcome*>(page);
        EXPECT_TRUE(welcome);
        if (!welcome)
            return 0;
        // The focus has to start on the checked choice, or the first arrow key would not move
        // between the choices.
        EXPECT_EQ(page->focusWidget(), welcome->OpenHAM);
        QTest::keyClick(page->focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(welcome->NewHAM->isChecked());
        EXPECT_EQ(page->focusWidget(), welcome->NewHAM);
        QTest::keyClick(page->focusWidget(), Qt::Key_Up);
        EXPECT_TRUE(welcome->OpenHAM->isChecked());
        // The key goes to the radio button that has the focus, not to the forward button, and must
        // still take the assistant on.
        QTest::keyClick(page->focusWidget(), Qt::Key_Return);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        auto* mode = qobject_cast<GetOpenMode*>(page);
        EXPECT_TRUE(mode);
        if (!mode)
            return 0;
        EXPECT_EQ(page->focusWidget(), mode->Option1);
        QTest::keyClick(page->focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(mode->Option2->isChecked());
        QTest::keyClick(page->focusWidget(), Qt::Key_Return);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        auto* files = qobject_cast<OpenRasq*>(page);
        EXPECT_TRUE(files);
        if (!files)
            return 0;
        EXPECT_EQ(page->focusWidget(), files->Drive1);
        QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(page->focusWidget(), files->Dir1);
        // The page starts in C:\GAMES\DESCENT2\MISSIONS and the list also holds the directories
        // above it, so the letter D moves to the parent, DESCENT2.
        QTest::keyClick(files->Dir1, Qt::Key_D);
        // Trimmed so that blanks around the name in the row do not matter.
        EXPECT_EQ(files->Dir1->currentItem()->text().trimmed(), "DESCENT2");
        // Here Enter opens the chosen directory and does not press the page's forward button, so
        // the path goes up by one level.
        QTest::keyClick(files->Dir1, Qt::Key_Return);
        EXPECT_EQ(files->Dir1->path(), "C:\\GAMES\\DESCENT2");
        // Cancels the whole assistant from within the directory list, hence no open file at the
        // end.
        QTest::keyClick(files->Dir1, Qt::Key_Escape);
        return 0;
    });
    w.Assistent(1);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(state().FileCount, 0);
}

// A single HXM: from each analysis list, with one of its rows clicked, "One level up" goes to
// the file's blocks with the file kept; from there nothing is above.
TEST_F(ExplorerTest, OneLevelUpFromAnAnalysisListGoesToTheFilesBlocks)
{
    const auto path = writeC("MISSIONS/LEVEL.HXM", d::makeHxm({}));
    auto& w = open({path});
    ASSERT_EQ(state().FileCount, 1);
    // Clicks the node as a user would, on the viewport, which is where a Qt scroll area takes its
    // mouse events. An empty rectangle means there is nothing to click. The ASSERT leaves just
    // this lambda, so the selected key is checked after each call.
    const auto clickNode = [&](const char* key) {
        const QRect r = w.HAM_Blocks->nodeRect(key);
        ASSERT_FALSE(r.isEmpty()) << key;
        QTest::mouseClick(w.HAM_Blocks->viewport(), Qt::LeftButton, {}, r.center());
    };
    for (const char* node :
         {"Root01!Robots", "Root01!Others", "Root01!Errors", "Root01!Advanced"}) {
        SCOPED_TRACE(node);
        clickNode(node);
        EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(), node);
        // A list may have no rows, and then there is no first item to click.
        if (w.listItems->count() > 0)
            QTest::mouseClick(w.HAM_Elements, Qt::LeftButton, {},
                              w.HAM_Elements->itemRect(0).center());
        // A disabled button would ignore the click, and the checks below would then fail for a
        // less clear reason.
        ASSERT_TRUE(iconEnabled(2));
        QTest::mouseClick(w.HIcon[2], Qt::LeftButton);
        EXPECT_EQ(state().CurrentFile, 1);
        EXPECT_EQ(program->TreeLevel, 0);
        EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(), "Root01!Root");
        EXPECT_EQ(w.listItems->count(), state().NumBlocks);
        EXPECT_FALSE(iconEnabled(2)) << "a single file has nothing above its blocks";
    }
}

// A replacement number changed in the field editor and saved: the list, the name line and the
// errors' count show the file as it now is, without a refresh.
TEST_F(ExplorerTest, TheExplorerShowsWhatTheFieldEditorSaved)
{
    const auto path = writeC("MISSIONS/LEVEL.HXM", d::makeHxm({}));
    auto& w = open({path});
    EXPECT_EQ(treeText("Root01!Errors"), "Errors (0)");
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, 1)); // the replaced robots' records
    ASSERT_GE(w.listItems->count(), 2);
    // The number before the edit; the same cell is read again after saving.
    EXPECT_EQ(cell(0, 0), "Robot 5");
    QTest::mouseClick(w.HAM_Elements, Qt::LeftButton, {}, w.HAM_Elements->itemRect(0).center());
    ASSERT_TRUE(iconEnabled(4));
    // The editor's handler queues each later window and box right before the key that raises it,
    // so the answers nest in the same way as the windows do.
    boxes.responder.expectWindow("HMEditor", [&](QWidget* shown) {
        auto* editor = qobject_cast<HMEditor*>(shown);
        EXPECT_TRUE(editor);
        if (!editor)
            return 0;
        int row = 0;
        // The field's row is found by name, so the test does not depend on the order of the
        // fields. Grid row 0 is not a field, so field i sits in row i + 1, and a result of 0 means
        // the field was not found.
        for (int i = 0; i < editor->rows->RowCount; ++i)
            if (editor->rows->Rows[static_cast<std::size_t>(i)].Name == "replaced_robot")
                row = i + 1;
        EXPECT_GT(row, 0);
        editor->setCurrentRow(row);
        editor->MSFlexGrid1->setFocus();
        boxes.responder.expectWindow("HMEdSelect", [](QWidget* chooser) {
            auto* c = qobject_cast<HMEdSelect*>(chooser);
            EXPECT_TRUE(c);
            if (!c)
                return 0;
            // Selecting the old number makes the typed 9 replace it; otherwise the digit would be
            // added to the 5 already there.
            c->Text1->selectAll();
            QTest::keyClick(c->Text1, Qt::Key_9);
            QTest::mouseClick(c->Command1, Qt::LeftButton);
            return 1;
        });
        QTest::keyClick(editor->MSFlexGrid1, Qt::Key_Return);
        // Leaving the editor with a changed field asks whether to save, and Yes is what carries
        // the new number into the file.
        boxes.responder.expectMessage("Element Editor", platform::containing("save changes"),
                                      platform::vbYes);
        QTest::keyClick(editor->MSFlexGrid1, Qt::Key_Escape);
        return 1;
    });
    QTest::mouseClick(w.HIcon[4], Qt::LeftButton);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    // Robot 9 is now replaced twice.
    EXPECT_EQ(cell(0, 0), "Robot 9");
    EXPECT_EQ(treeText("Root01!Errors"), "Errors (1)");
    // Showing the changed record must not lose the selection, on which the name line checked next
    // depends.
    EXPECT_EQ(w.HAM_Elements->selectedRow(), 0);
    EXPECT_EQ(w.LabelLT[0]->text().toStdString(), cell(0, 1));
}

TEST_F(ExplorerTest, BackAndCancelOnThePagesEndTheAssistantWithNothingOpen)
{
    auto& w = open();
    boxes.responder.expectWindow([](QWidget* page) {
        QTest::mouseClick(static_cast<Welcome*>(page)->ButtonNext, Qt::LeftButton);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        // Back returns to the page before, so a third window, the welcome page again, has to be
        // queued.
        QTest::mouseClick(static_cast<GetOpenMode*>(page)->ButtonBack, Qt::LeftButton);
        return 1;
    });
    // Back on the welcome page: closed by its frame.
    boxes.responder.expectWindow([](QWidget* page) {
        page->close();
        return 0;
    });
    w.Assistent(1);
    EXPECT_EQ(state().FileCount, 0);
    // Screen 0 means that no page of the assistant is current.
    EXPECT_EQ(state().AssistScreen, 0);
}

TEST_F(ExplorerTest, TheGameHamFromTheWelcomePage)
{
    auto& w = open();
    boxes.responder.expectWindow([](QWidget* page) {
        auto* welcome = static_cast<Welcome*>(page);
        // This choice takes the game's own HAM without asking for a path, so a single page is
        // queued.
        welcome->OpenD2HAM->click();
        QTest::mouseClick(welcome->ButtonNext, Qt::LeftButton);
        return 1;
    });
    w.Assistent(1);
    ASSERT_EQ(state().FileCount, 1);
    EXPECT_EQ(state().Files[0].Name, "DESCENT2.HAM");
    EXPECT_EQ(state().Files[0].Kind, rasq::KindHam);
    // A HAM's tree is its root and one node for each block, without the analysis lists that an HXM
    // has.
    EXPECT_EQ(treeKeys().size(), 1u + static_cast<std::size_t>(state().NumBlocks));
}

TEST_F(ExplorerTest, BrowsingTheArchiveFilesBlocksElementsAndAnalysisLists)
{
    auto& w = open({ctx.lib.DescDir + "MISSIONS\\DEMO.HOG"});
    // Double-clicking the HXM file parses it and shows its blocks.
    w.HAM_Elements->selectRow(0);
    // The handler is called directly and works on the selected row, so the row has to be selected
    // first.
    w.HAM_Elements_DblClick();
    EXPECT_EQ(state().CurrentFile, 1);
    EXPECT_EQ(program->TreeLevel, 0);
    EXPECT_EQ(program->SelectionKind, "File");
    EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(), "Root01!Root");
    EXPECT_TRUE(iconEnabled(2)); // up to the archive's list
    EXPECT_TRUE(iconEnabled(3));
    ASSERT_GT(w.listItems->count(), 0);
    EXPECT_EQ(cell(0, 0), "ROBOT TYPES+");

    // The robots list: details view only.
    w.HAM_Blocks_NodeClick("Root01!Robots");
    // View 3 is the details view. The analysis lists are held to it, so the buttons for other
    // views are off while one shows.
    EXPECT_EQ(w.HAM_Elements->view(), 3);
    EXPECT_FALSE(iconEnabled(8));
    EXPECT_FALSE(iconEnabled(10));
    EXPECT_EQ(w.listItems->columns()[0].header.toStdString(), "Replaced Item");
    EXPECT_EQ(w.listItems->count(), state().RobotCount);
    w.HAM_Blocks_NodeClick("Root01!Errors");
    // A clean list still has one row, the message itself, so a count of 1 does not mean one error.
    ASSERT_EQ(w.listItems->count(), 1);
    EXPECT_EQ(cell(0, 0), "No errors :)");

    // A block's elements: the view buttons come back; clicking an element selects it.
    w.HIcon_Click(9); // off while an analysis list shows
    // The handler is called even though its button is off, so it has to check for itself and leave
    // the view alone.
    EXPECT_EQ(w.HAM_Elements->view(), 3);
    w.HAM_Blocks_NodeClick("Root01!Block1");
    EXPECT_TRUE(iconEnabled(8));
    w.HIcon_Click(9);
    EXPECT_EQ(w.HAM_Elements->view(), 1);
    EXPECT_EQ(program->SelectionKind, "Block");
    EXPECT_TRUE(iconEnabled(6)); // add
    // Adding needs just a block, but this command needs an element, and it comes on after the
    // click on a row below.
    EXPECT_FALSE(iconEnabled(7));
    ASSERT_GT(w.listItems->count(), 0);
    clickRow(0);
    EXPECT_EQ(program->SelectionKind, "Element");
    // Elements are counted from 0, unlike files and blocks.
    EXPECT_EQ(state().CurrentElement, 0);
    EXPECT_EQ(status(2), cell(0, 1));
    EXPECT_TRUE(iconEnabled(7));
    EXPECT_TRUE(w.commandEnabled(Cmd::ElementAssign)); // an HXM file
    // Inserting is not offered for an HXM; for a HAM the same command is visible once an element
    // is selected.
    EXPECT_FALSE(w.commandVisible(Cmd::ElementAddInsert));

    // One level up twice: the file's blocks, then the archive's files.
    w.HIcon_Click(2);
    EXPECT_EQ(state().CurrentBlock, 0);
    EXPECT_EQ(program->SelectionKind, "File");
    w.HIcon_Click(2);
    EXPECT_EQ(state().CurrentBlock, -1);
    EXPECT_EQ(w.listItems->count(), 2);

    // The other file of the archive is parsed before its list is filled.
    w.HAM_Blocks_NodeClick("Root02!Root");
    // Selecting a node of the other file makes that file the current one; it need not be opened by
    // a double click first.
    EXPECT_EQ(state().CurrentFile, 2);
    EXPECT_EQ(state().TypeSection, "HAMtype_vhm");
}

TEST_F(ExplorerTest, ArrowKeysSelectElementsAsClicksDo)
{
    auto& w = open({DemoHam});
    // Block numbers start at 1 and the names at index 0, hence b - 1. The result 0 stands for no
    // such block, and the ASSERT below stops the test on it.
    const int weapons = [&] {
        for (int b = 1; b <= state().NumBlocks; ++b)
            if (state().BlockNames[static_cast<std::size_t>(b - 1)] == "WEAPON_TYPES")
                return b;
        return 0;
    }();
    ASSERT_GT(weapons, 0);
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(weapons)));
    ASSERT_GE(w.listItems->count(), 2);
    w.HIcon_Click(11); // details: one element a line
    clickRow(0);
    // Fetched after the switch to details, so that the key goes to the widget that now shows the
    // list.
    auto* view = w.HAM_Elements->currentView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(state().CurrentElement, 1);
    EXPECT_EQ(program->SelectionKind, "Element");
    EXPECT_TRUE(w.commandVisible(Cmd::ElementAddInsert));
    EXPECT_TRUE(w.commandEnabled(Cmd::ElementAddInsert));
}

TEST_F(ExplorerTest, PropertySheetsShowTheSelection)
{
    auto& w = open({DemoHam});
    // The file sheet.
    boxes.responder.expectWindow([&](QWidget* shown) {
        auto* sheet = qobject_cast<PropRasqSheet*>(shown);
        // The file, block and element sheets share one class, so the object name is what tells
        // them apart.
        EXPECT_EQ(shown->objectName(), "PropRasqFile");
        if (!sheet || shown->objectName() != "PropRasqFile")
            return 0;
        EXPECT_EQ(shown->windowTitle(), "File Details");
        EXPECT_EQ(sheet->value("LabelPath")->text(), "C:\\GAMES\\DESCENT2\\");
        EXPECT_EQ(sheet->value("LabelFileName")->text(), "DESCENT2.HAM");
        EXPECT_EQ(sheet->value("LabelType")->text(), "HAM");
        EXPECT_EQ(sheet->value("LabelBlocks")->text().toInt(), state().NumBlocks);
        QTest::mouseClick(sheet->ButtonOK, Qt::LeftButton);
        return 1;
    });
    // The same button opens a different sheet depending on what is selected: the file here, then
    // the block below.
    w.HIcon_Click(3);
    // The player ship: a block without a count.
    int ship = 0;
    for (int b = 1; b <= state().NumBlocks; ++b)
        if (state().BlockNames[static_cast<std::size_t>(b - 1)] == "SINGLE_PLAYER_SHIP")
            ship = b;
    ASSERT_GT(ship, 0);
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(ship)));
    boxes.responder.expectWindow([&](QWidget* shown) {
        auto* sheet = qobject_cast<PropRasqSheet*>(shown);
        EXPECT_EQ(shown->objectName(), "PropRasqBlock");
        // This block holds exactly one element and stores no count, so the sheet shows this text
        // where the count's offset would be.
        EXPECT_EQ(sheet->value("LabelOffsetC")->text(), "Single Element");
        EXPECT_FALSE(sheet->Pic->pixmap().isNull());
        return 1;
    });
    w.HIcon_Click(3);
    clickRow(0);
    // Its element can be looked at and taken out, but nothing changes the block's count.
    EXPECT_TRUE(w.commandEnabled(Cmd::ElementExtract));
    for (Cmd c : {Cmd::ElementDelete, Cmd::ElementAdd, Cmd::ElementAddInsert,
                  Cmd::ElementAddReplace, Cmd::ElementImport})
        EXPECT_FALSE(w.commandEnabled(c)) << commandId(c);
    boxes.responder.expectWindow([&](QWidget* shown) {
        auto* sheet = qobject_cast<PropRasqSheet*>(shown);
        EXPECT_EQ(shown->objectName(), "PropRasqElement");
        // The element's number counts from 0 and the total from 1, so the single element reads "0
        // of 1".
        EXPECT_EQ(sheet->value("LabelElement")->text(), "0 of 1");
        EXPECT_EQ(sheet->value("LabelType")->text(), "SINGLE_PLAYER_SHIP");
        return 1;
    });
    w.runCommand(Cmd::ElementDetails);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}

TEST_F(ExplorerTest, ARefusedFileLeavesTheOpenFileInTheWindow)
{
    auto& w = open({DemoHam});
    // Taken before the refused file, to be compared with the tree afterwards.
    const auto before = treeKeys();
    // The first 3 bytes of a valid HXM, far too few to be parsed.
    writeC("BROKEN.HXM", d::makeHxm({}).substr(0, 3));
    boxes.expectErrorBox();
    boxes.responder.expectWindow([](QWidget*) { return 0; }); // the welcome page, cancelled
    // enterFile() has to come first, since it names the file that step 10 of the assistant then
    // tries to open.
    program->enterFile("C:\\", "BROKEN.HXM");
    w.Assistent(10);
    EXPECT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(state().FileCount, 1);
    EXPECT_EQ(state().Files[0].Name, "DESCENT2.HAM");
    EXPECT_EQ(treeKeys(), before);
}

TEST_F(ExplorerTest, CommandsThatNeedAnOpenFileDoNothingWithoutOne)
{
    auto& w = open();
    w.runCommand(Cmd::ExtrasRefresh);
    w.runCommand(Cmd::FileSaveTmpl);
    EXPECT_TRUE(treeKeys().empty());
    // Not even a message box may appear; the commands end silently.
    EXPECT_TRUE(boxes.responder.boxes().empty());
}

TEST_F(ExplorerTest, ProgressServices)
{
    auto& w = open();
    w.ProgressStart("Loading images");
    EXPECT_TRUE(w.busy());
    // ProgressStart() adds the dots itself when the text does not end in them already.
    EXPECT_EQ(status(1), "Loading images...");
    EXPECT_EQ(w.wwbar->maximum(), 666);
    // Passed by reference: a step with a maximum of 0 raises it to 1 both in the bar and in the
    // caller's variable. A QProgressBar whose range is 0 to 0 would show its busy animation
    // instead.
    std::int16_t max = 0;
    w.ProgressStep(0, max);
    EXPECT_EQ(max, 1);
    EXPECT_EQ(w.wwbar->maximum(), 1);
    w.ProgressEnd();
    EXPECT_FALSE(w.busy());
    EXPECT_EQ(status(1), "Ready");
    EXPECT_TRUE(w.wwlabel->text().isEmpty());
    // The launch announces "Launching <program>..." in full; the panel does not add more dots.
    w.ProgressStart("Launching Corvane TRELLON32...");
    EXPECT_EQ(status(1), "Launching Corvane TRELLON32...");
    w.ProgressEnd();
}

TEST_F(ExplorerTest, ControlsFollowTheLayoutAndTheSplitter)
{
    auto& w = open();
    w.resize(900, 700);
    // Lets the pending events of the resize run before any geometry is read.
    QApplication::processEvents();
    const auto& l = w.layout;
    // The layout counts in twips and the widgets in pixels, so each edge and length is converted
    // on its own.
    EXPECT_EQ(w.HAM_Blocks->geometry(),
              QRect(platform::twipsToPixels(l.blocks.left), platform::twipsToPixels(l.blocks.top),
                    platform::twipsToPixels(l.blocks.width),
                    platform::twipsToPixels(l.blocks.height)));
    // The list ends 80 twips inside the client area's right edge.
    EXPECT_NEAR(w.HAM_Elements->geometry().right() + 1, w.client->width() - 80 / 15, 1);
    // A drag to 200 twips lays out at 1500 and stores 200; the next resize uses 2500.
    double x = 200;
    w.SizeControls(x);
    EXPECT_EQ(w.layout.splitter.left, 1500);
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "ZIVERIVE32", "Splitter"), "200");
    // The width has to differ from the 900 set before, or Qt would send no resize event and the
    // layout would stay as it is.
    w.resize(910, 700);
    QApplication::processEvents();
    EXPECT_EQ(w.layout.splitter.left, 2500);
}

// Every line of the field preview shows whole, above the status bar and inside the strip, at
// the first size, enlarged and at the smallest size the layout allows.
TEST_F(ExplorerTest, EveryLineOfTheFieldPreviewIsInView)
{
    auto& w = open();
    // The first size is read before the loop, so it is the one the window opened with.
    const QSize sizes[] = {w.size(), QSize(1200, 950), w.minimumSize()};
    for (const QSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        w.resize(size);
        QApplication::processEvents();
        // The widgets can have different parents, so each rectangle is brought into the window's
        // coordinates before they are compared. This local name hides the fixture's status()
        // within the loop.
        const QRect status(w.statusBar()->mapTo(&w, QPoint(0, 0)), w.statusBar()->size());
        const QRect strip(w.HAM_Preview->mapTo(&w, QPoint(0, 0)), w.HAM_Preview->size());
        const QRect list(w.HAM_Elements->mapTo(&w, QPoint(0, 0)), w.HAM_Elements->size());
        // QRect::bottom() is the last row inside: a strip with top 600 and height 80 ends at 679,
        // and the status bar may start at 680.
        EXPECT_LE(strip.bottom(), status.top() - 1);
        EXPECT_GE(strip.top(), list.bottom());
        for (auto* line : w.LabelLT) {
            const QRect r(line->mapTo(&w, QPoint(0, 0)), line->size());
            EXPECT_LE(r.bottom(), strip.bottom()) << line->objectName().toStdString();
            EXPECT_LT(r.bottom(), status.top()) << line->objectName().toStdString();
        }
    }
}

TEST_F(ExplorerTest, ThePagesAnswerTheKeyboard)
{
    auto& w = open();
    // Enter presses the forward button, Esc cancels.
    boxes.responder.expectWindow([](QWidget* page) {
        // Sent to the page itself, not to the focused choice, so this covers the page's own
        // handling of Enter.
        QTest::keyClick(page, Qt::Key_Return);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        auto* mode = static_cast<GetOpenMode*>(page);
        mode->Option1->setFocus();
        QTest::keyClick(mode->Option1, Qt::Key_Down);
        EXPECT_TRUE(mode->Option2->isChecked());
        QTest::keyClick(page, Qt::Key_Return);
        return 1;
    });
    boxes.responder.expectWindow([](QWidget* page) {
        // Listing archives shows that the arrow key's choice on the page before was the one
        // carried over.
        EXPECT_EQ(static_cast<OpenRasq*>(page)->File1->pattern(), "*.hog");
        QTest::keyClick(page, Qt::Key_Escape);
        return 0;
    });
    w.Assistent(1);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(state().FileCount, 0);
}

TEST_F(ExplorerTest, FunctionKeysReachTheEnabledCommandsOnly)
{
    auto& w = open({DemoHam});
    // Qt delivers keyboard shortcuts to the active window, so the window is activated and the tree
    // focused before the function keys are sent.
    w.activateWindow();
    w.HAM_Blocks->setFocus();
    boxes.responder.expectWindow([](QWidget* shown) {
        EXPECT_EQ(shown->objectName(), "PropRasqFile");
        return 1;
    });
    QTest::keyClick(w.HAM_Blocks, Qt::Key_F3);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    // Extract (F4) is off at the file level: nothing opens.
    QTest::keyClick(w.HAM_Blocks, Qt::Key_F4);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}

TEST_F(ExplorerTest, SelectingAModelShowsItsFieldsAndHandsItToTheEmbeddedPreview)
{
    auto& w = open({DemoHam});
    // Finds a block by the extension of its elements, with the same numbering from 1 and 0 for
    // none as the search by name further down.
    const auto blockOf = [&](const std::string& extension) {
        for (int b = 1; b <= state().NumBlocks; ++b)
            if (state().Blocks[static_cast<std::size_t>(b - 1)].Extension == extension)
                return b;
        return 0;
    };
    const int models = blockOf("POL");
    ASSERT_GT(models, 0);
    const auto modelFile = platform::toHostPath("c:\\temppol4.pol");
    ASSERT_TRUE(modelFile);
    // Removes what an earlier run may have left, so a file found below must come from this
    // selection. Removing a file that is not there is no error.
    std::filesystem::remove(*modelFile);

    w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(models)));
    w.HIcon_Click(11);
    ASSERT_GE(w.listItems->count(), 1);
    clickRow(0);
    EXPECT_TRUE(w.PreviewShown);
    // The first preview line shows the element's name, the same text as the list's second column.
    EXPECT_EQ(w.LabelLT[0]->text().toStdString(), cell(0, 1));
    // The selected model is what the preview reloads.
    std::ifstream in(*modelFile, std::ios::binary);
    // Filled with zero bytes, so a missing or too short file fails the comparison below instead of
    // passing by chance.
    std::string magic(4, '\0');
    in.read(magic.data(), 4);
    EXPECT_EQ(magic, "HMEL");

    // Any other element takes the preview away again.
    const int weapons = [&] {
        for (int b = 1; b <= state().NumBlocks; ++b)
            if (state().BlockNames[static_cast<std::size_t>(b - 1)] == "WEAPON_TYPES")
                return b;
        return 0;
    }();
    ASSERT_GT(weapons, 0);
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(weapons)));
    // Details view again, as for the models, so that the second column read below is the name.
    w.HIcon_Click(11);
    clickRow(0);
    EXPECT_FALSE(w.PreviewShown);
    EXPECT_EQ(w.LabelLT[0]->text().toStdString(), cell(0, 1));
    EXPECT_FALSE(w.LabelLT[1]->text().isEmpty()); // the weapon's field lines

    // Edit opens the element's field editor.
    ASSERT_TRUE(w.commandEnabled(Cmd::ElementEdit));
    // Queued before the button is pressed; the handler just checks which window came up and leaves
    // without editing.
    boxes.responder.expectWindow([](QWidget* shown) {
        EXPECT_EQ(shown->objectName(), "HMEditor");
        return 0;
    });
    w.HIcon_Click(4);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}
