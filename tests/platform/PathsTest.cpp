/*
 * Exercises the drive map and the translation between Windows-style and host paths against real
 * files below a sandbox root. A test either writes its own drives.ini through writeDriveMap or
 * leaves the file out so that the default drives apply, then calls the lookup or conversion and
 * compares the answer with a path built from the same root. Tests that expect the default drives
 * write no map first, so they rely on starting in a sandbox without one.
 */
#include "corvane/platform/Paths.h"

#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace corvane::platform;
namespace sandbox = corvane::testing;
using corvane::testing::writeFile;

namespace {

// The section header is put in front here, so the body holds just the drive lines, each with its
// own line end. Tests that write two maps in a row count on the second replacing the first.
void writeDriveMap(const std::string& body)
{
    writeFile(sandbox::sandboxRoot() / "drives.ini", "[Drives]\r\n" + body);
}

} // namespace

TEST(Paths, SandboxRootIsTakenFromTheEnvironment)
{
    // Two functions of the same name are compared: the one of the test helpers and the one of the
    // platform code. Were they to differ, the other tests would prepare files in one folder while
    // the code looked in another.
    EXPECT_EQ(sandbox::sandboxRoot(), corvane::platform::sandboxRoot());
    EXPECT_EQ(driveMapFile(), sandbox::sandboxRoot() / "drives.ini");
    EXPECT_FALSE(sandbox::sandboxRoot().empty());
}

TEST(Paths, TheSandboxsDriveCIsPrivateToTheUser)
{
    const auto driveC = sandbox::sandboxRoot() / "drive_c";
    const auto groupAndOthers = fs::perms::group_all | fs::perms::others_all;
    // Made by the set-up, and a drive C left readable by an earlier set-up.
    for (const bool existedOpen : {false, true}) {
        SCOPED_TRACE(existedOpen);
        // Both the folder and the map go in each round. A map left from the first round would turn
        // the second into the case of an existing map instead of a set-up.
        fs::remove_all(driveC);
        fs::remove(driveMapFile());
        if (existedOpen) {
            fs::create_directories(driveC);
            // The modes are set explicitly, because those given by create_directories depend on
            // the umask. This makes the folder 0755, which the set-up must narrow to 0700.
            fs::permissions(driveC, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        }
        ASSERT_TRUE(ensureDriveMap());
        const auto perms = fs::status(driveC).permissions();
        EXPECT_EQ(perms & groupAndOthers, fs::perms::none);
        EXPECT_EQ(perms & fs::perms::owner_all, fs::perms::owner_all);
    }
    // A drive C mapped to a folder of the user's own keeps its modes.
    const auto own = sandbox::sandboxRoot() / "own_c";
    fs::create_directories(own);
    // Mode 0750 has group bits that the set-up takes away from its own drive C, so any tightening
    // of a mapped folder would show.
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    fs::permissions(own, open);
    writeDriveMap("C=fixed," + own.string() + "\r\n");
    ASSERT_TRUE(ensureDriveMap());
    EXPECT_EQ(fs::status(own).permissions(), open);
}

TEST(Paths, DefaultDrivesWhenTheMapIsMissing)
{
    const auto all = drives();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].letter, 'C');
    EXPECT_EQ(all[0].hostRoot, sandbox::sandboxRoot() / "drive_c");
    EXPECT_EQ(all[0].type, DriveType::Fixed);
    EXPECT_EQ(all[1].letter, 'H');
    EXPECT_EQ(all[1].type, DriveType::Fixed);
    EXPECT_EQ(all[2].letter, 'Z');
    EXPECT_EQ(all[2].hostRoot, fs::path("/"));
    EXPECT_EQ(all[2].type, DriveType::Remote);
    // No drive Q is on the default map, and a letter without a drive has a type of its own for
    // that instead of an error.
    EXPECT_EQ(driveType('q'), DriveType::NoRootDir);
}

TEST(Paths, EnsureDriveMapWritesTheDefaultsAndTheWindowsFolders)
{
    ASSERT_TRUE(ensureDriveMap());
    EXPECT_TRUE(fs::exists(driveMapFile()));
    EXPECT_TRUE(fs::is_directory(sandbox::sandboxRoot() / "drive_c" / "WINDOWS" / "SYSTEM"));
    EXPECT_TRUE(fs::is_directory(sandbox::sandboxRoot() / "drive_c" / "WINDOWS" / "FONTS"));
    const auto all = drives();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].hostRoot, sandbox::sandboxRoot() / "drive_c");
    EXPECT_EQ(all[2].type, DriveType::Remote);
    // A second call keeps what the user changed.
    writeDriveMap("D=cdrom," + (sandbox::sandboxRoot() / "cd").string() + "\r\n");
    ASSERT_TRUE(ensureDriveMap());
    // An existing map is taken as it stands. The default drives are not merged into it, so C, H
    // and Z are gone and D alone is left.
    ASSERT_EQ(drives().size(), 1u);
    EXPECT_EQ(drives()[0].letter, 'D');
}

TEST(Paths, DriveMapLinesAreCheckedOneByOne)
{
    const std::string root = sandbox::sandboxRoot().string();
    // Ten lines go in and four drives come out, since a bad line is dropped without spoiling its
    // neighbours. Letter and type are read without regard to case, and blanks around the equals
    // sign and the comma are ignored. The A line comes last in the file but first in the result,
    // which is ordered by letter.
    writeDriveMap("c=Fixed," + root +
                  "/c\r\n"
                  "D = cdrom , " +
                  root +
                  "/d\r\n"
                  "E=floppy," +
                  root +
                  "/e\r\n"                       // unknown type
                  "F=fixed\r\n"                  // no folder
                  "G=remote,relative/folder\r\n" // not absolute
                  "HH=fixed," +
                  root +
                  "/hh\r\n" // not a letter
                  "1=fixed," +
                  root +
                  "/1\r\n"
                  "R=ramdisk," +
                  root +
                  "/r,with,commas\r\n"
                  "garbage line\r\n"
                  "A=removable," +
                  root + "/a\r\n");
    const auto all = drives();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].letter, 'A');
    EXPECT_EQ(all[0].type, DriveType::Removable);
    EXPECT_EQ(all[1].letter, 'C');
    EXPECT_EQ(all[1].hostRoot, fs::path(root + "/c"));
    EXPECT_EQ(all[2].letter, 'D');
    EXPECT_EQ(all[2].type, DriveType::CdRom);
    EXPECT_EQ(all[3].letter, 'R');
    // Only the first comma separates the type from the folder; later ones belong to the folder's
    // name.
    EXPECT_EQ(all[3].hostRoot, fs::path(root + "/r,with,commas"));
    EXPECT_EQ(driveType('e'), DriveType::NoRootDir);
    EXPECT_EQ(driveType('r'), DriveType::RamDisk);
}

TEST(Paths, DriveMapChangesAreSeenAtOnce)
{
    const std::string root = sandbox::sandboxRoot().string();
    writeDriveMap("C=fixed," + root + "/one\r\n");
    EXPECT_EQ(drive('C')->hostRoot, fs::path(root + "/one"));
    // The file may be rewritten within one tick of its time stamp, and the new folder must be seen
    // even then.
    writeDriveMap("C=fixed," + root + "/second\r\n");
    EXPECT_EQ(drive('C')->hostRoot, fs::path(root + "/second"));
}

TEST(Paths, WindowsPathsMapOntoTheirDrive)
{
    const fs::path c = sandbox::driveC();
    struct Row
    {
        std::string windows;
        fs::path host;
    };
    // A path without a drive, or with one but no leading separator, starts at the root of C, as
    // there is no current folder. A leading forward slash marks a host path, which comes back
    // untouched, even with ".." in it. Final dots and blanks are cut from each name, so "dir. "
    // becomes "dir" while "name .txt " keeps its inner blank; "..." stays whole.
    const Row rows[] = {
        {"C:\\KOBAL.CFG", c / "KOBAL.CFG"},
        {"c:/data/x.ini", c / "data" / "x.ini"},
        {"C:", c},
        {"C:\\", c},
        {"C:x.ini", c / "x.ini"},
        {"\\DATA\\x", c / "DATA" / "x"},
        {"rel\\x", c / "rel" / "x"},
        {"C:\\a\\.\\b\\..\\c", c / "a" / "c"},
        {"C:\\a\\\\b\\", c / "a" / "b"},
        {"C:\\a\\..", c},
        {"/etc/passwd", fs::path("/etc/passwd")},
        {"/tmp/../x", fs::path("/tmp/../x")},
        {"//server/share", fs::path("//server/share")},
        {"C:\\FILE.", c / "FILE"},
        {"C:\\dir. \\name .txt ", c / "dir" / "name .txt"},
        {"C:\\a\\...\\b", c / "a" / "..." / "b"},
        {"Z:\\usr\\share", fs::path("/usr/share")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.windows);
        const auto host = toHostPath(row.windows);
        ASSERT_TRUE(host.has_value());
        EXPECT_EQ(*host, row.host);
    }
}

TEST(Paths, PathsThatLeaveTheirDriveOrNameNoDriveGiveNothing)
{
    // Climbing above the root is refused, not cut off at the root: in C:\a\..\..\x the first ".."
    // takes back "a" and the second has nothing left to take. A share with backslashes and a
    // second colon are refused too.
    for (const char* bad : {"C:\\..", "C:\\..\\..\\etc\\passwd", "C:\\a\\..\\..\\x", "..\\x",
                            "Q:\\x", "1:\\x", "\\\\server\\share\\x", "C:\\a:b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(toHostPath(bad).has_value());
    }
    // The length is given because a plain C string would end at the zero byte and leave the valid
    // path C:\a.
    EXPECT_FALSE(toHostPath(std::string_view("C:\\a\0b", 6)).has_value());
}

TEST(Paths, ExistingComponentsAreMatchedWithoutCase)
{
    const fs::path c = sandbox::driveC();
    writeFile(c / "Games" / "Descent2" / "DESCENT2.HAM", "x");
    fs::create_directories(c / "Games" / "Descent2" / "missions");

    EXPECT_EQ(*toHostPath("C:\\GAMES\\descent2\\descent2.ham"),
              c / "Games" / "Descent2" / "DESCENT2.HAM");
    // The three folders exist and take their spelling from the disk, while the missing last name
    // keeps the one it was given.
    EXPECT_EQ(*toHostPath("c:\\games\\DESCENT2\\MISSIONS\\new.hxm"),
              c / "Games" / "Descent2" / "missions" / "new.hxm");
    // New names are kept as given, also below a new folder.
    EXPECT_EQ(*toHostPath("C:\\games\\NewDir\\Sub\\File.TXT"),
              c / "Games" / "NewDir" / "Sub" / "File.TXT");
}

TEST(Paths, ExactSpellingWinsOverAnotherCase)
{
    const fs::path c = sandbox::driveC();
    // Needs a file system that tells case apart, or both writes would land in one folder.
    writeFile(c / "data" / "a.txt", "lower");
    writeFile(c / "DATA" / "a.txt", "upper");
    // The choice is made name by name: DATA matches exactly, then A.TXT has only a.txt to fall
    // back on.
    EXPECT_EQ(*toHostPath("C:\\DATA\\A.TXT"), c / "DATA" / "a.txt");
    EXPECT_EQ(*toHostPath("C:\\data\\a.txt"), c / "data" / "a.txt");
    // No exact spelling: the first in name order, so every lookup agrees.
    EXPECT_EQ(*toHostPath("C:\\Data\\a.txt"), c / "DATA" / "a.txt");
}

TEST(Paths, HostPathsTurnIntoWindowsPathsOfTheDeepestDrive)
{
    const std::string root = sandbox::sandboxRoot().string();
    // D lies inside the folder of C, and Z holds everything, so a file below "deep" is on all
    // three drives. The longest folder has to win.
    writeDriveMap("C=fixed," + root + "/drive_c\r\nD=fixed," + root +
                  "/drive_c/deep\r\n"
                  "Z=remote,/\r\n");
    EXPECT_EQ(toWindowsPath(fs::path(root) / "drive_c" / "KOBAL.CFG"), "C:\\KOBAL.CFG");
    EXPECT_EQ(toWindowsPath(fs::path(root) / "drive_c"), "C:\\");
    EXPECT_EQ(toWindowsPath(fs::path(root) / "drive_c" / "deep" / "a" / "b.ini"), "D:\\a\\b.ini");
    // A sibling whose name only begins like the drive folder is not on it.
    std::string onZ = "Z:" + (fs::path(root) / "drive_cx" / "f").string();
    // Z is mapped to the host root, so its Windows path is the whole host path with the separators
    // turned.
    for (auto& ch : onZ)
        if (ch == '/')
            ch = '\\';
    EXPECT_EQ(toWindowsPath(fs::path(root) / "drive_cx" / "f"), onZ);
    writeDriveMap("C=fixed," + root + "/drive_c\r\n");
    // With Z gone no drive holds this path, and it comes back as a host path.
    EXPECT_EQ(toWindowsPath("/usr/share/x"), "/usr/share/x");
    // A folder written with a final separator is the same drive.
    writeDriveMap("C=fixed," + root + "/drive_c//\r\n");
    EXPECT_EQ(drive('C')->hostRoot, fs::path(root) / "drive_c");
    EXPECT_EQ(toWindowsPath(fs::path(root) / "drive_c" / "a.ini"), "C:\\a.ini");
    EXPECT_EQ(*toHostPath("C:\\a.ini"), fs::path(root) / "drive_c" / "a.ini");
}

TEST(Paths, WindowsFoldersAndSpecialFolders)
{
    EXPECT_EQ(windowsDir(), "C:\\WINDOWS");
    EXPECT_EQ(systemDir(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(fontsDir(), "C:\\WINDOWS\\FONTS");
    // The numbers lead to the same folders as the functions above; one that is not known, or is
    // negative, gives an empty text.
    EXPECT_EQ(specialFolder(20), "C:\\WINDOWS\\FONTS");
    EXPECT_EQ(specialFolder(36), "C:\\WINDOWS");
    EXPECT_EQ(specialFolder(37), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(specialFolder(5), "");
    EXPECT_EQ(specialFolder(-1), "");
}

TEST(Paths, DriveLetterOfAPath)
{
    EXPECT_EQ(driveLetterOf("C:\\x"), 'C');
    EXPECT_EQ(driveLetterOf("d:"), 'D');
    EXPECT_EQ(driveLetterOf("\\x"), 0);
    EXPECT_EQ(driveLetterOf("1:\\x"), 0);
    EXPECT_EQ(driveLetterOf("C"), 0);
    // This byte is negative where char is signed and a letter in some character sets, yet it must
    // not count as a drive letter.
    EXPECT_EQ(driveLetterOf("\xC4:"), 0);
}
