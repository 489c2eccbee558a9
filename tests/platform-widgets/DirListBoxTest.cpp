/*
 * Checks a folder list that shows one directory together with its parents and its subdirectories,
 * using real folders on the host that stand behind mapped drive letters. A test builds the tree
 * first, then drives the box through setPath, an activated row or keys, and reads the result back
 * as DOS paths. Rows and list entries count differently: rows start at the drive root, while entry
 * -1 is the open directory, lower numbers climb towards the root and 0 upwards are its children.
 */
#include "corvane/platform/DirListBox.h"

#include "ListBoxesFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane::platform;
using namespace corvane::testing;

namespace {

// The mixed case, the dot folder and the plain file are there for the tests: case must come back
// as on disk, and neither .hidden nor descent2.ham may appear as a subdirectory.
void makeTree()
{
    writeThreeDriveMap();
    const auto c = hostDrive('C');
    std::filesystem::create_directories(c / "Games" / "D2" / "missions");
    std::filesystem::create_directories(c / "Games" / "D2" / "Data");
    std::filesystem::create_directories(c / "Games" / "D2" / ".hidden");
    std::filesystem::create_directories(c / "Games" / "alpha");
    writeFile(c / "Games" / "D2" / "descent2.ham", "x");
    std::filesystem::create_directories(hostDrive('D') / "cdroot");
}

} // namespace

TEST(DirListBox, ShowsParentsThenTheDirectoryThenItsVisibleSubdirectories)
{
    makeTree();
    DirListBox box;
    ASSERT_TRUE(box.setPath("C:\\GAMES\\d2"));
    // Existing components take their case on disk.
    EXPECT_EQ(box.path(), "C:\\Games\\D2");
    EXPECT_EQ(box.listEntry(-1), "C:\\Games\\D2");
    EXPECT_EQ(box.listEntry(-2), "C:\\Games");
    EXPECT_EQ(box.listEntry(-3), "C:\\");
    // One step above the root gives an empty text, as does one step past the last child below.
    EXPECT_EQ(box.listEntry(-4), "");
    ASSERT_EQ(box.listCount(), 2);
    EXPECT_EQ(box.listEntry(0), "C:\\Games\\D2\\Data");
    EXPECT_EQ(box.listEntry(1), "C:\\Games\\D2\\missions");
    EXPECT_EQ(box.listEntry(2), "");
    // Three levels, C:\, Games and D2, plus two children make 5 rows, so the open directory is row
    // 2.
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(box.currentRow(), 2);
}

TEST(DirListBox, RootKeepsItsSeparatorAndOthersLoseTheirs)
{
    makeTree();
    DirListBox box;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"c:\\", "C:\\"},
        {"C:\\games\\", "C:\\Games"},
        {"C:/Games/D2/./missions/..", "C:\\Games\\D2"},
        {"d:\\CDROOT", "D:\\cdroot"},
    };
    for (const auto& [in, out] : rows) {
        ASSERT_TRUE(box.setPath(in)) << in;
        EXPECT_EQ(box.path(), out) << in;
    }
}

TEST(DirListBox, RefusesMissingUnknownAndEscapingPathsAndStaysWhereItWas)
{
    makeTree();
    DirListBox box;
    ASSERT_TRUE(box.setPath("C:\\Games"));
    QSignalSpy spy(&box, &DirListBox::pathChanged);
    // In order: a folder that does not exist, a letter outside the map, a climb above the root,
    // and a file in place of a directory.
    for (const char* bad : {"C:\\NoSuchDir", "Q:\\", "C:\\..\\..", "C:\\Games\\D2\\descent2.ham"}) {
        EXPECT_FALSE(box.setPath(bad)) << bad;
        EXPECT_EQ(box.path(), "C:\\Games") << bad;
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST(DirListBox, SignalsEachChangeOnce)
{
    makeTree();
    DirListBox box;
    QSignalSpy spy(&box, &DirListBox::pathChanged);
    box.setPath("C:\\Games");
    // The same directory in another case is no change, so three calls give two signals and the
    // second one carries alpha.
    box.setPath("c:\\games");
    box.setPath("C:\\Games\\alpha");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), "C:\\Games\\alpha");
}

TEST(DirListBox, ABareDriveReturnsToWhereTheListLastWasOnIt)
{
    makeTree();
    DirListBox box;
    // Nothing has been opened on D yet, so the bare letter leads to its root.
    ASSERT_TRUE(box.setPath("d:"));
    EXPECT_EQ(box.path(), "D:\\");
    ASSERT_TRUE(box.setPath("C:\\Games\\D2"));
    ASSERT_TRUE(box.setPath("D:\\cdroot"));
    ASSERT_TRUE(box.setPath("c:"));
    EXPECT_EQ(box.path(), "C:\\Games\\D2");
    // The remembered folder is now gone from disk, and the bare letter must fall back to the root
    // instead of failing.
    std::filesystem::remove_all(hostDrive('D') / "cdroot");
    ASSERT_TRUE(box.setPath("d:"));
    EXPECT_EQ(box.path(), "D:\\");
}

TEST(DirListBox, ActivatingAnEntryOpensIt)
{
    makeTree();
    DirListBox box;
    ASSERT_TRUE(box.setPath("C:\\Games\\D2"));
    // The last row is the last child, missions; once that is open, row 0 is still the drive root.
    emit box.itemActivated(box.item(box.count() - 1));
    EXPECT_EQ(box.path(), "C:\\Games\\D2\\missions");
    emit box.itemActivated(box.item(0));
    EXPECT_EQ(box.path(), "C:\\");
}

TEST(DirListBox, RefreshShowsNewSubdirectories)
{
    makeTree();
    DirListBox box;
    ASSERT_TRUE(box.setPath("C:\\Games\\alpha"));
    EXPECT_EQ(box.listCount(), 0);
    std::filesystem::create_directories(hostDrive('C') / "Games" / "alpha" / "New");
    box.refresh();
    ASSERT_EQ(box.listCount(), 1);
    EXPECT_EQ(box.listEntry(0), "C:\\Games\\alpha\\New");
}

// Each name is indented by its level; typing its first letters still finds it, and Enter opens
// what was found.
TEST(DirListBox, TypedLettersSelectTheFolderTheyBeginAndEnterOpensIt)
{
    makeTree();
    DirListBox box;
    ASSERT_TRUE(box.setPath("C:\\Games\\D2"));
    box.show();
    box.setFocus();
    const auto current = [&] { return box.currentItem()->text().trimmed().toStdString(); };
    QTest::keyClick(&box, Qt::Key_M);
    EXPECT_EQ(current(), "missions");
    // From there on, the next entry beginning with the letter, round to the top.
    QTest::keyClick(&box, Qt::Key_D);
    EXPECT_EQ(current(), "D2");
    QTest::keyClick(&box, Qt::Key_D);
    EXPECT_EQ(current(), "Data");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.path(), "C:\\Games\\D2\\Data");
}
