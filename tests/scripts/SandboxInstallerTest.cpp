#include "SandboxInstaller.h"

#include "corvane/platform/Ini.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/Process.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
namespace ct = corvane::testing;
namespace platform = corvane::platform;
namespace install = corvane::install;

namespace {

class SandboxInstaller : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A root of its own per test, also when the tests share one process.
        const auto name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Read before CORVANE_ROOT changes, because TearDown writes this value back.
        outer = ct::sandboxRoot();
        options.root = outer / name;
        // The last argument lets setenv replace a value that is already set; with 0 an earlier
        // root would stay in force.
        setenv("CORVANE_ROOT", options.root.c_str(), 1);
        const auto base = options.root / "inputs";
        options.binDir = base / "bin";
        options.resources = base / "resources";
        options.fontDir = base / "fonts";
        ct::writeFile(options.binDir / "verlot32", "#!/bin/sh\n");
        ct::writeFile(options.binDir / "quib", "#!/bin/sh\n");
        // The add option keeps the bits the file already has. The default, replace, would leave
        // owner_exec as the only bit and make the script unreadable.
        fs::permissions(options.binDir / "quib", fs::perms::owner_exec, fs::perm_options::add);
        // The installed detection table, so the demo installation is recognised.
        fs::create_directories(options.resources);
        // copy_file neither creates the target directory nor overwrites: it throws if the target
        // exists, so each test needs a fresh root.
        fs::copy_file(ct::sourceDir() / "resources" / "descent.det",
                      options.resources / "descent.det");
        ct::writeFile(options.resources / "ddata" / "descent.demo", "; demo\n");
        // A help package as the source tree holds it: the index, a topic and the script that
        // wrote them.
        ct::writeFile(options.resources / "help" / "index.plx", "[Index]\n");
        ct::writeFile(options.resources / "help" / "topics" / "a.htm", "<p>a</p>");
        ct::writeFile(options.resources / "help" / "make_topics.py", "print()\n");
        ct::writeFile(options.fontDir / "tahoma.ttf", "regular");
        ct::writeFile(options.fontDir / "tahomabd.ttf", "bold");
    }

    // Puts back the root that SetUp found, so that nothing run later still points into this test's
    // directory.
    void TearDown() override { setenv("CORVANE_ROOT", outer.c_str(), 1); }

    // Takes the file first, unlike the platform call, which wants it after the default. The
    // default "<missing>" tells an absent key from one that is present but empty, a difference
    // RunningAgainKeepsWhatTheUserChanged depends on.
    static std::string ini(const char* file, const char* section, const char* key)
    {
        return platform::getPrivateProfileString(section, key, "<missing>", file, 512);
    }

    // Filled by SetUp; a test may still change the inputs on disk before it passes this to
    // installSandbox.
    install::InstallOptions options;
    fs::path outer;
};

TEST_F(SandboxInstaller, LaysOutTheSuiteTheProgramsFindAtStart)
{
    // The first message is printed only when the check fails, and the list is tested first because
    // front() on an empty one is undefined.
    const auto result = install::installSandbox(options);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages.front());

    EXPECT_EQ(ini("C:\\KOBAL.CFG", "Directories", "Kobal3"), "C:\\CORVANE\\");
    struct Row
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // TRELLON32 and ZEZAZUDA are not among the input programs, yet their entries must be written
    // all the same.
    const Row rows[] = {
        {"Moduls_Dirs", "RASQED32", "C:\\CORVANE\\RASQED32\\"},
        {"Moduls_Dirs", "Verlot", "C:\\CORVANE\\VERLOT32\\"},
        {"Moduls_EXEs", "TRELLON32", "trellon32.exe"},
        {"Moduls_Versions", "ZEZAZUDA", "n/a"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ini("C:\\CORVANE\\kobal.ini", row.section, row.key), row.value)
            << row.section << "/" << row.key;

    // The inputs hold no DESCENT2.HAM, GROUPA.PIG, DESCENT2.HOG or ROBOT.POL, so the installer has
    // to supply these itself.
    for (const char* path :
         {"C:\\CORVANE\\DDATA\\descent.det", "C:\\CORVANE\\DDATA\\descent.demo",
          "C:\\CORVANE\\VERLOT32\\verlot32", "C:\\WINDOWS\\FONTS\\tahoma.ttf",
          "C:\\WINDOWS\\FONTS\\tahomabd.ttf", "C:\\GAMES\\DESCENT2\\DESCENT2.HAM",
          "C:\\GAMES\\DESCENT2\\GROUPA.PIG", "C:\\GAMES\\DESCENT2\\DESCENT2.HOG",
          "C:\\CORVANE\\ELEMENTS\\ROBOT.POL"}) {
        const auto p = platform::toHostPath(path);
        // The result can be empty, so it is asserted before it is dereferenced.
        ASSERT_TRUE(p) << path;
        EXPECT_TRUE(fs::is_regular_file(*p)) << path;
    }
    for (const char* dir : {"C:\\CORVANE\\_Temp", "C:\\CORVANE\\QUIB",
                            "C:\\CORVANE\\RASQED32\\data", "C:\\WINDOWS\\SYSTEM"}) {
        const auto p = platform::toHostPath(dir);
        ASSERT_TRUE(p) << dir;
        EXPECT_TRUE(fs::is_directory(*p)) << dir;
    }
    // The help package without the script that wrote its topics.
    const auto help = platform::toHostPath("C:\\CORVANE\\RASQED32\\HELP");
    ASSERT_TRUE(help);
    EXPECT_TRUE(fs::is_regular_file(*help / "index.plx"));
    EXPECT_TRUE(fs::is_regular_file(*help / "topics" / "a.htm"));
    std::error_code ec;
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception. The two file checks above make sure there is something to walk through.
    for (const auto& e : fs::recursive_directory_iterator(*help, ec))
        EXPECT_NE(e.path().extension(), ".py") << e.path();
    EXPECT_EQ(ini("quib.ini", "quib", "PigDir"), "C:\\GAMES\\DESCENT2\\");
    // The editors' stand-alone preview command finds the installed preview program.
    const auto quib = ini("C:\\CORVANE\\descent.ini", "RAzuza", "Quib");
    EXPECT_EQ(quib, "C:\\CORVANE\\QUIB\\quib.exe");
    const auto quibHost = platform::toHostPath("C:\\CORVANE\\QUIB\\quib");
    ASSERT_TRUE(quibHost);
    // The ini entry says quib.exe while the installed file is plain quib; resolveProgram has to
    // lead from the one to the other.
    EXPECT_EQ(platform::resolveProgram(quib), quibHost->string());
    // The demo is registered and current, so the editing programs start on it.
    EXPECT_EQ(ini("C:\\CORVANE\\descent.ini", "Current", "DescDir"), "C:\\GAMES\\DESCENT2");
    EXPECT_EQ(ini("C:\\CORVANE\\descent.ini", "Current", "DescData"), "descent.CVDEMO");
    EXPECT_EQ(install::mainProgram(options.root).filename(), "verlot32");
}

TEST_F(SandboxInstaller, DriveCIsTheUsersAlone)
{
    // Drive C holds the exchange files the programs hand each other.
    const auto c = *platform::toHostPath("C:\\");
    // The directory exists with mode 0777 before the installer runs, so the test passes only if an
    // existing directory is narrowed to 0700, not just a new one created that way.
    fs::create_directories(c);
    fs::permissions(c, fs::perms::all);
    ASSERT_TRUE(install::installSandbox(options).ok);
    // The mask drops bits outside the nine read, write and execute ones, such as the sticky bit.
    EXPECT_EQ(fs::status(c).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(SandboxInstaller, RunningAgainKeepsWhatTheUserChanged)
{
    // The first run lays down the defaults, the lines after it play the user, and the second run
    // must leave those changes alone. Program files are the exception: they follow the input
    // directory.
    ASSERT_TRUE(install::installSandbox(options).ok);
    ASSERT_TRUE(platform::writePrivateProfileString("Moduls_Dirs", "RASQED32", "H:\\MINE\\",
                                                    "C:\\CORVANE\\kobal.ini"));
    ASSERT_TRUE(platform::writePrivateProfileString("Positions", "ZIVERIVE32", "0,1,2,3,4",
                                                    "C:\\CORVANE\\kobal.ini"));
    ASSERT_TRUE(platform::writePrivateProfileString("RAzuza", "Quib", "H:\\TOOLS\\quib.exe",
                                                    "C:\\CORVANE\\descent.ini"));
    // The user deleted the demo entry: it must not come back.
    ASSERT_TRUE(
        platform::writePrivateProfileString("Desc1", "Type", "", "C:\\CORVANE\\descent.ini"));
    ASSERT_TRUE(
        platform::writePrivateProfileString("Current", "DescVers", "", "C:\\CORVANE\\descent.ini"));
    // This changes the input, not the installed copy, so the new text can reach drive C only
    // through the second run.
    ct::writeFile(options.binDir / "verlot32", "#!/bin/sh\n# newer build\n");
    const auto ham = platform::toHostPath("C:\\GAMES\\DESCENT2\\DESCENT2.HAM");
    ASSERT_TRUE(ham);
    ct::writeFile(*ham, "the user's own file");

    ASSERT_TRUE(install::installSandbox(options).ok);

    EXPECT_EQ(ini("C:\\CORVANE\\kobal.ini", "Moduls_Dirs", "RASQED32"), "H:\\MINE\\");
    EXPECT_EQ(ini("C:\\CORVANE\\kobal.ini", "Positions", "ZIVERIVE32"), "0,1,2,3,4");
    EXPECT_EQ(ini("C:\\CORVANE\\descent.ini", "RAzuza", "Quib"), "H:\\TOOLS\\quib.exe");
    const auto program = platform::toHostPath("C:\\CORVANE\\VERLOT32\\verlot32");
    ASSERT_TRUE(program);
    EXPECT_EQ(ct::readFile(*program), "#!/bin/sh\n# newer build\n");
    EXPECT_EQ(ct::readFile(*ham), "the user's own file");
    // An empty string, not "<missing>": the keys are still there with the user's empty values, and
    // the second run must not take empty for unset.
    EXPECT_EQ(ini("C:\\CORVANE\\descent.ini", "Desc1", "Type"), "");
    EXPECT_EQ(ini("C:\\CORVANE\\descent.ini", "Current", "DescVers"), "");
}

TEST_F(SandboxInstaller, ReportsMissingFontFiles)
{
    // Only the bold face goes. The regular one stays, so finding one font must not satisfy the
    // installer.
    fs::remove(options.fontDir / "tahomabd.ttf");
    const auto result = install::installSandbox(options);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    // The first message has to name the missing file, since that is the one a caller would print.
    EXPECT_NE(result.messages.front().find("tahomabd.ttf"), std::string::npos);
}

} // namespace
