// File New, Open, Save, Save As, the stand-alone preview and the web pages: the discard
// question, the failure paths that leave the right state and never touch the file, and the
// status texts.
#include "EditorFixture.h"

#include "corvane/model/PolFile.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/testing/FileLockWait.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;
using corvane::testing::containing;

namespace {

// Drives the editor's file commands on a form that starts with DemoRobot loaded, then checks the
// model tables, the status text and the bytes on disk. Where a command is to raise a box or file
// dialog, the test queues the answer through boxes() first, because the command shows it while it
// runs. Outside programs, the browser and the alignment view are replaced by callbacks that record
// the call.
constexpr const char* Discard = "File has not been saved yet. Do you really want to do this?";

// A path that toHostPath cannot map gives an empty string, so two results can be equal without any
// file behind them. A comparison therefore needs a check that one side is not empty, as in the
// save test.
std::string fileBytes(const char* windowsPath)
{
    std::string bytes;
    const auto host = platform::toHostPath(windowsPath);
    return host ? corvane::testing::readFile(*host) : bytes;
}

class FileCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Every test thus begins with DemoRobot's name and polygons in the model; those that need
        // an empty one call FileNew first.
        start(DemoRobot);
    }
    // Queues a check for an error box that a later command raises, so call it before that command.
    // The header must match whole, including the blank put in front of it, while the message only
    // has to contain messagePart. Both strings are captured by value because the check runs after
    // this function has returned.
    void expectErrorBox(const std::string& header, const std::string& messagePart)
    {
        boxes().expectWindow("KobalEMsg", [header, messagePart](QWidget* w) {
            auto* box = qobject_cast<support::KobalEMsg*>(w);
            // ASSERT_TRUE cannot be used in a lambda that returns a value, so the cast is checked
            // with EXPECT and the if guards the pointer.
            EXPECT_TRUE(box);
            if (box) {
                EXPECT_EQ(box->ErrorHeader->text().toStdString(), " " + header);
                EXPECT_NE(box->ErrorMessage->toPlainText().toStdString().find(messagePart),
                          std::string::npos);
            }
            return 1;
        });
    }
};

} // namespace

TEST_F(FileCommandsTest, NewAsksBeforeDroppingChangesAndKeepsThemOnNo)
{
    const int polygons = m().PolygonCount;
    // The flag alone brings up the question; the tables need not differ from the file.
    m().Modified = true;
    boxes().expectMessage("Warning", Discard, platform::vbNo);
    ASSERT_TRUE(corvane::testing::trigger(form(), "MenuFileNew"));
    EXPECT_EQ(m().PolygonCount, polygons);
    EXPECT_TRUE(m().Modified);
    EXPECT_EQ(m().ModelFileName, DemoRobot);
    EXPECT_EQ(status(), "");

    boxes().expectMessage("Warning", Discard, platform::vbYes);
    // Counted after the refused attempt, so that only a reload caused by the confirmed New can
    // satisfy the check below.
    const auto reloads = preview.count(PreviewReload);
    ASSERT_TRUE(corvane::testing::trigger(form(), "MenuFileNew"));
    EXPECT_EQ(m().PolygonCount, 0);
    // An emptied model still holds one point, so the count is 1 and not 0.
    EXPECT_EQ(m().PointCount, 1);
    EXPECT_FALSE(m().Modified);
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(status(), "Started new model");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgOK));
    EXPECT_GT(preview.count(PreviewReload), reloads);
    // The preview stepped back while the question was shown and came forward again.
    EXPECT_GE(preview.count(PreviewTopmost), 4);
}

TEST_F(FileCommandsTest, NewWithoutChangesAsksNothing)
{
    form().FileNew();
    EXPECT_EQ(status(), "Started new model");
    EXPECT_EQ(form().windowTitle().toStdString(), "Corvane TRELLON32");
}

TEST_F(FileCommandsTest, NewThenSaveAsksForAName)
{
    form().FileNew();
    // std::nullopt stands for a cancelled dialog. New has cleared the file name, so Save has no
    // target and goes through the Save As dialog.
    boxes().expectSave("Save As", std::nullopt);
    form().FileSave();
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(status(), "");
}

TEST_F(FileCommandsTest, OpenCancelledChangesNothingButTheStatus)
{
    // Puts a text and a picture into the status first, so the checks below prove that cancelling
    // clears them.
    form().ShowStatus("earlier", model::StatusOk);
    const int polygons = m().PolygonCount;
    boxes().expectOpen("Open", std::nullopt);
    form().FileOpen();
    EXPECT_EQ(m().PolygonCount, polygons);
    EXPECT_EQ(m().ModelFileName, DemoRobot);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(form().MainStatus->picture(2).isNull());
}

TEST_F(FileCommandsTest, OpenAsksBeforeDroppingChanges)
{
    m().Modified = true;
    boxes().expectMessage("Warning", Discard, platform::vbNo);
    form().FileOpen(); // no file dialog follows
    EXPECT_TRUE(m().Modified);
}

TEST_F(FileCommandsTest, AFailedOpenLeavesACleanModelThatCannotBeSavedOverTheFile)
{
    const auto broken = corvane::testing::driveC() / "BROKEN.POL";
    const std::string garbage = "HMEL\x01\x00\x00\x00garbage that is no model";
    corvane::testing::writeFile(broken, garbage);
    boxes().expectOpen("Open", std::string("C:\\BROKEN.POL"));
    form().FileOpen();
    EXPECT_EQ(status(), "General read error.");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    // The name goes together with the tables. If it stayed, the next Save would have both a target
    // and an empty model to write there.
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(m().PolygonCount, 0);
    EXPECT_EQ(m().PointCount, 1);
    EXPECT_FALSE(m().Modified);
    EXPECT_EQ(form().windowTitle().toStdString(), "Corvane TRELLON32");
    // Save asks for a name instead of writing over the unread file.
    boxes().expectSave("Save As", std::nullopt);
    form().FileSave();
    EXPECT_EQ(corvane::testing::readFile(broken), garbage);
}

TEST_F(FileCommandsTest, AnOpenOfAFileGoneMeanwhileAlsoLeavesACleanModel)
{
    // The dialog returns a path with no file behind it. The model is reset as after a read error,
    // but the status names the missing file.
    boxes().expectOpen("Open", std::string("C:\\GONE.POL"));
    form().FileOpen();
    EXPECT_EQ(status(), "File C:\\GONE.POL not found.");
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(m().PolygonCount, 0);
}

TEST_F(FileCommandsTest, OpenReadsTheChosenFileWithTheDialogAsSetUp)
{
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "Directories", "HMEL",
                      "C:\\CORVANE\\ELEMENTS");
    // Empties the model first, so the name and polygons found below can only come from the open.
    form().FileNew();
    boxes().expectOpen("Open", std::string(DemoRobot));
    form().FileOpen();
    EXPECT_EQ(status(), "Successfully opened file.");
    EXPECT_EQ(m().ModelFileName, DemoRobot);
    EXPECT_GT(m().PolygonCount, 0);
    const auto& open = boxes().boxes().back();
    EXPECT_EQ(open.kind, "open");
}

TEST_F(FileCommandsTest, SaveWritesTheFileAndTheViewersCopy)
{
    // With any earlier copy removed, the non-empty check below proves that this save wrote one.
    support::KillIfExists(ViewerPreviewFile);
    m().Modified = true;
    form().FileSave();
    EXPECT_EQ(status(), "Wrote model with " + std::to_string(m().PolygonCount) + " polygons, " +
                            std::to_string(m().PointCount) + " points and " +
                            std::to_string(m().SubmodelCount) + " submodels");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgOK));
    EXPECT_FALSE(m().Modified);
    EXPECT_FALSE(fileBytes(ViewerPreviewFile).empty());
    EXPECT_EQ(fileBytes(ViewerPreviewFile), fileBytes(DemoRobot));
    // The saved file reads back as the same model.
    const int polygons = m().PolygonCount;
    EXPECT_EQ(model::ReadPolFile(m(), DemoRobot).error(), "");
    EXPECT_EQ(m().PolygonCount, polygons);
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheChangesAndTheFile)
{
    // A name that is a folder cannot be written.
    m().ModelFileName = "C:\\CORVANE\\ELEMENTS";
    m().Modified = true;
    form().FileSave();
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    EXPECT_FALSE(status().empty());
    // The flag has to survive a failed save, since it is what makes a later New or Open ask before
    // dropping the edits.
    EXPECT_TRUE(m().Modified);
}

TEST_F(FileCommandsTest, ASaveOverAFileAnotherProgramChangedWritesNothingKeepsTheEditsAndSaysSo)
{
    // glimra32 saved its alignment into the robot since the editor read it.
    const auto host = platform::toHostPath(DemoRobot);
    ASSERT_TRUE(host);
    // The added text makes the bytes on disk differ from those the editor loaded at start.
    const std::string theirs = corvane::testing::readFile(*host) + "glimra's alignment";
    corvane::testing::writeFile(*host, theirs);
    const int polygons = m().PolygonCount;
    m().Modified = true;
    form().ShowStatus("earlier", model::StatusOk);
    // Under the program's title, as the editor's other boxes.
    boxes().expectMessage("TRELLON32",
                          std::string(DemoRobot) +
                              " was changed by another program since it was opened. Nothing was "
                              "written.",
                          platform::vbOK);
    form().FileSave();
    // The message is the only box: a refused save does not go on to the Save As dialog.
    EXPECT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(corvane::testing::readFile(*host), theirs);
    EXPECT_TRUE(m().Modified);
    EXPECT_EQ(m().PolygonCount, polygons);
    EXPECT_EQ(status(), "");
    // Save As over the same name is the user's choice: it writes.
    boxes().expectSave("Save As", std::string(DemoRobot));
    form().FileSaveAs();
    // rfind from position 0 can match only at the very start, so this tests the prefix and leaves
    // the counts open.
    EXPECT_EQ(status().rfind("Wrote model with ", 0), 0u);
    EXPECT_NE(corvane::testing::readFile(*host), theirs);
    EXPECT_FALSE(m().Modified);
}

TEST_F(FileCommandsTest, ASaveOverAFileAnotherProgramHoldsSaysSoUnderTheProgramsTitle)
{
    const auto host = platform::toHostPath(DemoRobot);
    ASSERT_TRUE(host);
    const std::string before = corvane::testing::readFile(*host);
    m().Modified = true;
    // Holds the file until the end of the test, so the lock is in force while FileSave runs.
    corvane::testing::LockHeldElsewhere other(*host);
    // Without the lock the save would meet no obstacle, and the expected box would have no cause
    // to appear.
    ASSERT_TRUE(other.held());
    boxes().expectMessage("TRELLON32",
                          std::string(DemoRobot) +
                              " is being changed by another program. Nothing was written.",
                          platform::vbOK);
    form().FileSave();
    EXPECT_EQ(boxes().boxes().size(), 1u);
    // Compared inside EXPECT_TRUE, which keeps the whole file content out of a failure message.
    EXPECT_TRUE(corvane::testing::readFile(*host) == before);
    EXPECT_TRUE(m().Modified);
}

TEST_F(FileCommandsTest, SaveAsWritesTheChosenFileAndNamesItInTheCaption)
{
    boxes().expectSave("Save As", std::string("C:\\CORVANE\\ELEMENTS\\copy.pol"));
    form().FileSaveAs();
    EXPECT_EQ(m().ModelFileName, "C:\\CORVANE\\ELEMENTS\\copy.pol");
    // The caption shows the path in upper case, while ModelFileName keeps the case chosen in the
    // dialog: copy.pol appears as COPY.POL.
    EXPECT_EQ(form().windowTitle().toStdString(),
              "Corvane TRELLON32 - [C:\\CORVANE\\ELEMENTS\\COPY.POL]");
    EXPECT_EQ(status().rfind("Wrote model with ", 0), 0u);
    const int polygons = m().PolygonCount;
    EXPECT_EQ(model::ReadPolFile(m(), "C:\\CORVANE\\ELEMENTS\\copy.pol").error(), "");
    EXPECT_EQ(m().PolygonCount, polygons);
}

TEST_F(FileCommandsTest, SaveAsCancelledChangesNothing)
{
    m().Modified = true;
    boxes().expectSave("Save As", std::nullopt);
    form().FileSaveAs();
    EXPECT_EQ(m().ModelFileName, DemoRobot);
    EXPECT_TRUE(m().Modified);
}

TEST_F(FileCommandsTest, SaveAsOfAModelWithASpreadPolygonStopsAfterTheCheck)
{
    // Corner 0 of polygon 0 moves to a second submodel: the polygon spans two.
    m().SubmodelCount = 2;
    m().Submodels[1].Parent = 0;
    // PointSubmodel is indexed by point number, so the polygon's Vertex[0] is looked up first.
    // Only that point changes its submodel; the polygon's other corners keep theirs.
    m().PointSubmodel[static_cast<std::size_t>(m().ModelPolygons[0].Vertex[0])] = 1;
    boxes().expectMessage("Submodel Checker", containing("spread across"), platform::vbOK);
    form().FileSaveAs(); // no save dialog
    EXPECT_EQ(m().ModelFileName, DemoRobot);
    EXPECT_EQ(status(), "");
}

TEST_F(FileCommandsTest, PreviewWithoutTheProgramSaysWhereToGetIt)
{
    support::KillIfExists(ViewerPreviewFile);
    std::vector<std::string> started;
    // Records the program instead of starting it. The list must stay empty, because a missing
    // program has to be noticed before the start is tried.
    form().startProgram = [&](const std::string& p, const std::vector<std::string>&) {
        started.push_back(p);
        return true;
    };
    expectErrorBox("Add-on tool error", "Could not open Quib! Check your settings");
    form().PreviewInViewer();
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(fileBytes(ViewerPreviewFile).empty()); // written all the same
    // A pattern names no program: existence is tested exactly.
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "RAzuza", "Quib", "C:\\CORVANE\\QUIB\\q*");
    // The closing parenthesis is part of the search, so the page's address must stand at the end
    // of a bracketed remark.
    expectErrorBox("Add-on tool error", std::string(ZoltMainForm::QuibDownloadPage) + ")");
    form().PreviewInViewer();
    EXPECT_TRUE(started.empty());
}

TEST_F(FileCommandsTest, PreviewStartsTheProgramWithTheFileAsItsOneArgument)
{
    // The file on the host is called quib, while the setting names quib.exe. The preview has to
    // accept that pair, yet still hand the Windows path from the setting to startProgram.
    const auto quib = corvane::testing::driveC() / "CORVANE" / "QUIB" / "quib";
    corvane::testing::writeFile(quib, "#!/bin/sh\n");
    std::filesystem::permissions(quib, std::filesystem::perms::owner_all);
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "RAzuza", "Quib",
                      "C:\\CORVANE\\QUIB\\quib.exe");
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    form().startProgram = [&](const std::string& p, const std::vector<std::string>& a) {
        started.emplace_back(p, a);
        return true;
    };
    form().PreviewInViewer();
    // Stops here on a wrong count, since the next lines read started[0].
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, "C:\\CORVANE\\QUIB\\quib.exe");
    EXPECT_EQ(started[0].second, (std::vector<std::string>{"C:\\TEMPPOL2.POL"}));
    EXPECT_EQ(status(), "");
}

TEST_F(FileCommandsTest, WebPagesOpenInTheBrowserAndLeaveTheStatusEmpty)
{
    std::vector<std::string> opened;
    form().openDocument = [&](std::string_view url) {
        // Stores a copy as a string, because the view is only sure to be valid during the call.
        opened.emplace_back(url);
        return true;
    };
    // The order matters: the item at position i must open WebPages[i].
    const char* const items[] = {
        "MenuInternetTrellon", "MenuInternetTrellonTut", "MenuInternetKbart", "MenuInternetCorvane",
        "MenuInternetFAQ",     "MenuInternetBugs",       "MenuInternetOvnet", "MenuInternetFanzor"};
    for (const char* item : items)
        ASSERT_TRUE(corvane::testing::trigger(form(), item)) << item;
    ASSERT_EQ(opened.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(opened[i], ZoltMainForm::WebPages[i]);
    EXPECT_EQ(status(), "");
}

TEST_F(FileCommandsTest, AlignmentViewNeedsAPolygon)
{
    int shown = 0;
    // Counts the calls in place of opening the view.
    form().seams.showAlignmentView = [&shown](ZoltMainForm&) { ++shown; };
    form().ShowAlignmentView();
    EXPECT_EQ(shown, 1);
    // Leaves no polygons, so the second call must stop before the seam: shown stays at 1 and the
    // status gives the reason.
    form().FileNew();
    form().ShowAlignmentView();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(status(), "Need at least one polygon for this function.");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
}
