/*
 * Checks a list of the files in one directory, narrowed by wildcard patterns and sorted by name.
 * Files are written to the host folder first, setPath then reads them through the drive letter,
 * and setPattern filters the list again without another setPath.
 */
#include "corvane/platform/FileListBox.h"

#include "ListBoxesFixture.h"

#include <gtest/gtest.h>

using namespace corvane::platform;
using namespace corvane::testing;

TEST(FileListBox, ListsVisiblePlainFilesMatchingThePatternWithoutCase)
{
    writeThreeDriveMap();
    const auto dir = hostDrive('C') / "Work";
    for (const char* name : {"b.HXM", "a.ham", "c.txt", ".secret.ham", "noext"})
        writeFile(dir / name, "x");
    // A directory whose name fits *.ham must still stay out of the list.
    std::filesystem::create_directories(dir / "sub.ham");

    FileListBox box;
    ASSERT_TRUE(box.setPath("c:\\work"));
    EXPECT_EQ(box.path(), "C:\\Work");
    EXPECT_EQ(box.fileNames(), (std::vector<std::string>{"a.ham", "b.HXM", "c.txt", "noext"}));
    box.setPattern("*.hxm;*.ham");
    // Semicolons separate the patterns; the result is in name order, not in pattern order.
    EXPECT_EQ(box.fileNames(), (std::vector<std::string>{"a.ham", "b.HXM"}));
    box.setPattern("?.TXT");
    EXPECT_EQ(box.fileNames(), (std::vector<std::string>{"c.txt"}));
    // With no current row there is no file name, even though the list holds one.
    EXPECT_EQ(box.fileName(), "");
    box.setCurrentRow(0);
    EXPECT_EQ(box.fileName(), "c.txt");
}

TEST(FileListBox, AMissingDirectoryIsRefused)
{
    writeThreeDriveMap();
    FileListBox box;
    EXPECT_FALSE(box.setPath("C:\\Missing"));
    EXPECT_TRUE(box.fileNames().empty());
}

TEST(FileListBox, NamesComeInOrderWithoutCaseAndTiesInOneFixedOrder)
{
    writeThreeDriveMap();
    const auto dir = hostDrive('C') / "Order";
    // Beta.pol and beta.pol must be two files, so this needs a host folder that tells case apart.
    // The tie puts the capital first.
    for (const char* name : {"beta.pol", "Zeta.pol", "alpha.pol", "Beta.pol"})
        writeFile(dir / name, "x");
    FileListBox box;
    ASSERT_TRUE(box.setPath("C:\\Order"));
    EXPECT_EQ(box.fileNames(),
              (std::vector<std::string>{"alpha.pol", "Beta.pol", "beta.pol", "Zeta.pol"}));
}
