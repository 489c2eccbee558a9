/*
 * Tests walkTree and the search window VerlotAutoS on a real folder tree that stands in for drive
 * C. A test installs the suite first, maps drive letters where the search depends on them, builds
 * folders through host paths and then searches them through Windows paths. The window tests queue
 * one answer per expected offer in a ScriptedResponder, in the order the offers come, and
 * SearchDrives uses them up while it runs. The outcome is read from the window, from the
 * VerlotState it shares with the test and from the register.
 */
#include "VerlotSandbox.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Paths.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/verlot/AutoSearch.h"
#include "corvane/verlot/VerlotAutoS.h"
#include "corvane/verlot/VerlotEXE.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
using corvane::platform::ScriptedResponder;
namespace fs = std::filesystem;

namespace {

// The host path behind C:, used to create files. Searches take the "C:\" form instead, so the two
// must not be mixed.
fs::path c()
{
    return corvane::testing::driveC();
}

// Only the drives given are mapped, so a search never leaves the sandbox.
void mapDrives(const std::string& lines)
{
    // The section header is added here, so callers pass only lines of the form letter=kind,host
    // path, each ended by CR LF.
    corvane::testing::writeFile(corvane::platform::driveMapFile(), "[Drives]\r\n" + lines);
}

// Returns the directories in the order they were visited. No cancelled callback is set, so the
// walk runs to its end. Paths come back with a closing backslash even when the root is given
// without one: "C:\T" is reported as "C:\T\".
std::vector<std::string> walkOrder(const std::string& root)
{
    std::vector<std::string> order;
    WalkVisitor v;
    v.visit = [&](const std::string& dir, const std::vector<ListedFile>&) { order.push_back(dir); };
    walkTree(root, v);
    return order;
}

// ADD_FAILURE records the failure without leaving the function, so the code that reported the
// message goes on running.
ScriptedResponder::Failure failTest()
{
    return [](const std::string& m) { ADD_FAILURE() << m; };
}

} // namespace

TEST(AutoSearch, WalksDepthFirstSkippingHiddenFoldersAndLinkedDirectories)
{
    installSuite();
    mapDrives("C=fixed," + c().string() + "\r\n");
    fs::create_directories(c() / "T" / "A" / "A1");
    fs::create_directories(c() / "T" / "B");
    fs::create_directories(c() / "T" / ".hidden" / "inner");
    fs::create_symlink(c() / "T", c() / "T" / "A" / "loop"); // a link loop
    fs::create_directory_symlink(c() / "T" / "B", c() / "T" / "toB");

    std::vector<std::string> order = walkOrder("C:\\T");
    // Siblings come in listing order, which the file system chooses: compare as a set of
    // paths and check that each directory precedes the directories below it.
    std::vector<std::string> sorted = order;
    // Only the copy is sorted; order itself stays as visited for the checks on sequence below.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"C:\\T\\", "C:\\T\\A\\", "C:\\T\\A\\A1\\", "C:\\T\\B\\"}));
    EXPECT_EQ(order.front(), "C:\\T\\");
    const auto a = std::find(order.begin(), order.end(), "C:\\T\\A\\");
    const auto a1 = std::find(order.begin(), order.end(), "C:\\T\\A\\A1\\");
    // A1 is the only folder below A that may be visited, so its place right behind A means that B
    // cannot have come between them.
    EXPECT_EQ(a1, a + 1) << "a directory's subtree is searched completely before its sibling";
}

TEST(AutoSearch, GivesTheVisitorPlainFilesWithSizesFollowingFileLinks)
{
    installSuite();
    corvane::testing::writeFile(c() / "F" / "D2.EXE", std::string(1000, 'x'));
    corvane::testing::writeFile(c() / "F" / ".HIDDEN", "x");
    fs::create_directories(c() / "F" / "SUB");
    // The link must be listed with the 1000 bytes of its target, not with its own length.
    fs::create_symlink(c() / "F" / "D2.EXE", c() / "F" / "LINK.EXE");
    // The target does not exist, so there is no size to report and the name must be left out.
    fs::create_symlink(c() / "F" / "gone", c() / "F" / "DANGLING");
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    WalkVisitor v;
    v.visit = [&](const std::string& dir, const std::vector<ListedFile>& files) {
        // SUB is walked as well; this keeps its call out of the result, which is about the listing
        // of F alone.
        if (dir == "C:\\F\\")
            for (const auto& f : files)
                seen.emplace_back(f.name, f.size);
    };
    walkTree("C:\\F", v);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint64_t>>{{"D2.EXE", 1000},
                                                                        {"LINK.EXE", 1000}}));
}

TEST(AutoSearch, StopsAtOnceWhenCancelled)
{
    installSuite();
    for (int i = 0; i < 10; ++i)
        fs::create_directories(c() / "W" / ("D" + std::to_string(i)));
    int visited = 0;
    WalkVisitor v;
    // True only while the count is exactly 3. If the walk did not ask before entering the next
    // directory, the count would pass 3, the condition would never hold again and all 11
    // directories would be visited.
    v.cancelled = [&] { return visited == 3; };
    v.visit = [&](const std::string&, const std::vector<ListedFile>&) { ++visited; };
    // The result counts visited directories with the root included: W and two of its ten
    // subfolders.
    EXPECT_EQ(walkTree("C:\\W", v), 3);
    EXPECT_EQ(visited, 3);
}

TEST(AutoSearch, SearchesOnlyFixedDrivesFromCToZ)
{
    installSuite();
    fs::create_directories(corvane::testing::sandboxRoot() / "d");
    const std::string root = corvane::testing::sandboxRoot().string();
    // Six letters share one host folder, so only letter and kind can decide. A and B are fixed but
    // lie before C; D, E and F are in range but not fixed.
    mapDrives("A=fixed," + root + "/d\r\nB=fixed," + root + "/d\r\nC=fixed," + c().string() +
              "\r\nD=removable," + root + "/d\r\nE=cdrom," + root + "/d\r\nF=remote," + root +
              "/d\r\nG=fixed," + root + "/d\r\nZ=fixed," + root + "/d\r\n");
    EXPECT_EQ(searchDrives(), (std::vector<char>{'C', 'G', 'Z'}));
}

TEST(AutoSearch, VanishedDriveIsSkipped)
{
    installSuite();
    const std::string root = corvane::testing::sandboxRoot().string();
    fs::create_directories(root + "/gone");
    mapDrives("C=fixed," + c().string() + "\r\nD=fixed," + root + "/gone\r\n");
    fs::remove(root + "/gone");
    // The map still lists D, but its root is gone, so not even the root is visited. A subfolder
    // that vanishes during a walk, by contrast, is still visited.
    EXPECT_EQ(walkOrder("D:\\"), std::vector<std::string>{});
}

TEST(VerlotAutoS, OffersEachFoundDirectoryOuterFirstAndReportsTheCounts)
{
    installSuite();
    mapDrives("C=fixed," + c().string() + "\r\n");
    makeGameDir("GAMES/D2", "D2.EXE", 1000);
    // COPY lies inside D2, so the order of the two offers follows from the walk and not from the
    // order in which the file system lists siblings.
    makeGameDir("GAMES/D2/COPY", "D2.EXE", 1200);
    fs::create_directories(c() / "GAMES" / "OTHER");
    VerlotState state = suiteState();
    LoadDetectionTable(state);
    state.AssMode = AssAutoSearch;

    ScriptedResponder responder(failTest());
    std::vector<std::string> offered;
    // Outer directory: register it. Inner one: skip.
    responder.expectWindow([&](QWidget* w) {
        auto* exe = qobject_cast<VerlotEXE*>(w);
        offered.push_back(exe->Label1->text().toStdString());
        EXPECT_EQ(exe->CommandSkip->text().toStdString(), "&Skip");
        EXPECT_FALSE(exe->CommandOK->isEnabled());
        // OK starts out disabled, so the script picks the first row and enables the button before
        // pressing it.
        exe->ListEXEs->setCurrentRow(0);
        exe->CommandOK->setEnabled(true);
        exe->clickOK();
        return 1;
    });
    responder.expectWindow([&](QWidget* w) {
        auto* exe = qobject_cast<VerlotEXE*>(w);
        offered.push_back(exe->Label1->text().toStdString());
        exe->clickCancel();
        return 0;
    });
    {
        VerlotAutoS search(state);
        search.show();
        // The offers are answered inside this call, so it returns only when the whole search is
        // over and the results can be checked at once.
        search.SearchDrives();
        EXPECT_EQ(offered, (std::vector<std::string>{"Descent in C:\\GAMES\\D2\\",
                                                     "Descent in C:\\GAMES\\D2\\COPY\\"}));
        // C:\, CORVANE, DDATA, WINDOWS, FONTS, GAMES, D2, COPY, OTHER: the root included.
        EXPECT_EQ(search.ScanCount, 9);
        // Counts directories with a match, whether or not they were registered: the skipped COPY
        // is included.
        EXPECT_EQ(search.FoundCount, 2);
        EXPECT_EQ(search.Label1->text().toStdString(), "Search process completed!");
        EXPECT_EQ(search.Label2->text().toStdString(),
                  "9 directories scanned, 2 directories with Descent found");
        EXPECT_EQ(search.CommandCancel->text().toStdString(), "&OK");
        // The search stays open while the summary is shown; the same button, now labelled "&OK",
        // ends it and sets AssMode back.
        EXPECT_TRUE(state.SearchOpen);
        search.CommandCancel->click();
        EXPECT_FALSE(state.SearchOpen);
        EXPECT_EQ(state.AssMode, AssDecide);
    }
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_EQ(readRegister(suite(), "Desc1", "Dir"), "C:\\GAMES\\D2");
    // A skipped offer leaves no entry behind.
    EXPECT_EQ(readRegister(suite(), "Desc2", "Dir"), "");
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"), "1");
}

TEST(VerlotAutoS, CancelDuringTheSearchClosesForGoodWithoutCounts)
{
    installSuite();
    // Both letters lead to the same folder, so G1 and G2 could be offered four times. A cancel
    // that ended only the current drive would go on to offer them again on D.
    mapDrives("C=fixed," + c().string() + "\r\nD=fixed," + c().string() + "\r\n");
    makeGameDir("G1", "D2.EXE", 1000);
    makeGameDir("G2", "D2.EXE", 1000);
    VerlotState state = suiteState();
    LoadDetectionTable(state);
    state.AssMode = AssAutoSearch;
    ScriptedResponder responder(failTest());
    VerlotAutoS* search = new VerlotAutoS(state);
    // Qt deletes the window once it is closed, which is why it is created with new and not on the
    // stack.
    search->setAttribute(Qt::WA_DeleteOnClose);
    // QPointer turns null when the object is destroyed, so the test can ask about the window
    // without touching freed memory.
    QPointer<VerlotAutoS> guard(search);
    // The first offer is skipped and the window cancelled meanwhile: no second offer follows.
    responder.expectWindow([&](QWidget* w) {
        // The click arrives while SearchDrives is still running and waiting for this offer to be
        // answered.
        search->CommandCancel->click();
        qobject_cast<VerlotEXE*>(w)->clickCancel();
        return 0;
    });
    search->show();
    search->SearchDrives();
    // Lets Qt handle events still pending from the close. From here on only guard may be used,
    // since search may point to a deleted window.
    QCoreApplication::processEvents();
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_TRUE(guard.isNull()) << "the window stays closed";
    EXPECT_FALSE(state.SearchOpen);
    EXPECT_EQ(state.AssMode, AssDecide);
    // Empty and not "0": nothing was registered, so the count was never written.
    EXPECT_EQ(readRegister(suite(), "Installed DescVersions", "Number"), "");
}

TEST(AutoSearch, UnreadableDirectoryIsEnteredButYieldsNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not keep the superuser out";
    installSuite();
    fs::create_directories(c() / "U" / "LOCKED" / "INNER");
    corvane::testing::writeFile(c() / "U" / "LOCKED" / "D2.EXE", std::string(1000, 'x'));
    fs::permissions(c() / "U" / "LOCKED", fs::perms::none);
    std::vector<std::string> order = walkOrder("C:\\U");
    // The rights are restored before the comparison, because a folder without them could not be
    // emptied afterwards.
    fs::permissions(c() / "U" / "LOCKED", fs::perms::owner_all);
    // LOCKED itself is visited, but its listing fails, so INNER is never found.
    EXPECT_EQ(order, (std::vector<std::string>{"C:\\U\\", "C:\\U\\LOCKED\\"}));
}

TEST(VerlotAutoS, EscapeCancelsTheSearchAndEnterClosesTheSummary)
{
    // sendEvent calls the widget's handler directly, without needing keyboard focus, and does not
    // take ownership of the event, so a local variable is enough.
    auto press = [](QWidget* w, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
    };
    installSuite();
    // G1 is the only game folder but is reachable through two letters, which makes two offers in a
    // complete search.
    mapDrives("C=fixed," + c().string() + "\r\nD=fixed," + c().string() + "\r\n");
    makeGameDir("G1", "D2.EXE", 1000);
    VerlotState state = suiteState();
    LoadDetectionTable(state);
    ScriptedResponder responder(failTest());

    // Escape in the middle of the search: the first offer is skipped, nothing follows.
    state.AssMode = AssAutoSearch;
    {
        VerlotAutoS search(state);
        responder.expectWindow([&](QWidget* w) {
            press(&search, Qt::Key_Escape);
            qobject_cast<VerlotEXE*>(w)->clickCancel();
            return 0;
        });
        search.show();
        search.SearchDrives();
        // This window lives on the stack without WA_DeleteOnClose, so it can still be read after
        // it has closed.
        EXPECT_FALSE(search.isVisible());
        EXPECT_FALSE(state.SearchOpen);
        EXPECT_EQ(state.AssMode, AssDecide);
        // The text from the running search is still there: a cancelled search never reaches the
        // summary.
        EXPECT_EQ(search.Label1->text().toStdString(), "Searching for Descent versions...");
    }
    EXPECT_TRUE(responder.allAnswersUsed());

    // Enter on the summary presses "&OK".
    state.AssMode = AssAutoSearch;
    {
        VerlotAutoS search(state);
        responder.expectWindow([&](QWidget* w) {
            qobject_cast<VerlotEXE*>(w)->clickCancel();
            return 0;
        });
        responder.expectWindow([&](QWidget* w) {
            qobject_cast<VerlotEXE*>(w)->clickCancel();
            return 0;
        });
        search.show();
        // Skipping both offers is not a cancel, so the search runs to its end and shows the
        // summary.
        search.SearchDrives();
        EXPECT_EQ(search.CommandCancel->text().toStdString(), "&OK");
        EXPECT_TRUE(state.SearchOpen);
        press(&search, Qt::Key_Return);
        EXPECT_FALSE(search.isVisible());
        EXPECT_FALSE(state.SearchOpen);
        EXPECT_EQ(state.AssMode, AssDecide);
    }
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST(AutoSearch, DirectoriesThatVanishDuringTheWalkAreEnteredButYieldNothing)
{
    // What the superuser cannot be kept out of can still go away between listing and entering:
    // the same path as an unreadable directory.
    installSuite();
    fs::create_directories(c() / "V" / "A" / "INNER");
    corvane::testing::writeFile(c() / "V" / "B" / "D2.EXE", std::string(1000, 'x'));
    std::vector<std::string> order;
    std::size_t filesSeen = 0;
    WalkVisitor v;
    v.visit = [&](const std::string& dir, const std::vector<ListedFile>& files) {
        order.push_back(dir);
        filesSeen += files.size();
        // The root's listing is already taken when the visitor is called, so A and B are still due
        // to be entered although they are removed here.
        if (dir == "C:\\V\\") {
            fs::remove_all(c() / "V" / "A");
            fs::remove_all(c() / "V" / "B");
        }
    };
    // V, A and B count as visited. INNER does not, because A was gone before it could be listed.
    EXPECT_EQ(walkTree("C:\\V", v), 3);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"C:\\V\\", "C:\\V\\A\\", "C:\\V\\B\\"}));
    EXPECT_EQ(filesSeen, 0u);
}
