/*
 * Starts real programs and checks how they are found, run, waited for, killed and left behind.
 * Nearly all of them are one helper whose first argument picks what it does; it answers by its
 * exit code, or by writing its arguments to a file in the sandbox, one a line, which lines()
 * splits for comparison. When the program is waited for, that file can be read at once, but after
 * a detached start waitForFile has to look for it first.
 */
#include "corvane/platform/Process.h"

#include "corvane/testing/Sandbox.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace corvane::platform;
namespace sandbox = corvane::testing;

namespace {

// Has to be an absolute path, since tests also make links to it and a relative link target would
// be looked up from the link's own folder.
const std::string Child = CORVANE_TEST_CHILD;

// An empty line in the middle is kept, as it stands for an empty argument, but the final line end
// adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find('\n', pos);
        // Without a further line end the count becomes huge, and substr cuts it down to the rest
        // of the text.
        result.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

// The handler is started detached, so its file shows up a little later. Nothing of the detached
// process can be waited on, so the file is looked for until a deadline: a long one (20 s), since
// a loaded machine may take seconds to start a process.
std::string waitForFile(const fs::path& path)
{
    for (int i = 0; i < 2000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sandbox::readFile(path);
}

} // namespace

TEST(Process, RunAndWaitGivesTheExitCode)
{
    // 255 is the largest code that a parent gets to see through the usual wait calls.
    for (const int code : {0, 1, 7, 255}) {
        SCOPED_TRACE(code);
        const auto r = runAndWait(Child, {"exit", std::to_string(code)});
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, code);
    }
    const auto killed = runAndWait(Child, {"kill"});
    EXPECT_TRUE(killed.started);
    EXPECT_TRUE(killed.crashed);
    // A program ended by a signal did start but has no exit code. The -1 cannot be mistaken for a
    // real one, as those run from 0 to 255.
    EXPECT_EQ(killed.exitCode, -1);
}

TEST(Process, ArgumentsArriveAsGivenWithoutAShell)
{
    const fs::path out = sandbox::sandboxRoot() / "argv.txt";
    // A shell would split, expand or redirect most of these, and careless joining would lose the
    // empty one. None may hold a line end, because the helper writes one argument a line.
    const std::vector<std::string> args = {"two words",       "$HOME",      "a;b",  "`id`", "*", "",
                                           "C:\\TEMPPOL.POL", "\"quoted\"", "x > y"};
    std::vector<std::string> all = {"argv", out.string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = runAndWait(Child, all);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(lines(sandbox::readFile(out)), args);
}

TEST(Process, ProgramsStartWithDefaultSignalHandling)
{
    ::signal(SIGPIPE, SIG_IGN);
    // An ignored signal and a blocked one both stay so across exec. The test sets up both for
    // SIGPIPE in its own process, so the child finds the defaults only if the start code restores
    // them.
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
    // The result is kept and the signal settings are put back before anything is asserted, since a
    // failing ASSERT leaves the test at once.
    const auto r = runAndWait(Child, {"signals"});
    ::pthread_sigmask(SIG_UNBLOCK, &pipeOnly, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Process, WaitingKeepsTheEventLoopRunning)
{
    bool fired = false;
    // Nothing else in this test runs the event loop, so the timer can fire only while runAndWait
    // is waiting out the 400 ms of the child.
    QTimer::singleShot(20, [&] { fired = true; });
    const auto r = runAndWait(Child, {"sleep", "400"});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(fired);
}

TEST(Process, ProgramsThatCannotStartGiveStartedFalse)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "notes.txt", "plain text");
    // This one is made executable but has no format the system can load. execvp hands such a file
    // to the shell, and a start made that way would wrongly look like a success.
    sandbox::writeFile(c / "noformat", "neither binary nor script");
    ::chmod((c / "noformat").c_str(), 0755);
    fs::create_directories(c / "folder");
    // In turn: no file, a file without execute permission, an unknown format, a folder, a path
    // that leaves its drive, a drive not on the map, and no name at all. The three ways to start a
    // program must agree on each.
    for (const char* program : {"C:\\missing.exe", "C:\\notes.txt", "C:\\noformat", "C:\\folder",
                                "C:\\..\\..\\bin\\true", "Q:\\x.exe", ""}) {
        SCOPED_TRACE(program);
        const auto r = runAndWait(program, {});
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.exitCode, -1);
        EXPECT_FALSE(startDetached(program, {}).has_value());
        ChildProcess child;
        EXPECT_FALSE(child.start(program, {}));
        EXPECT_FALSE(child.running());
    }
}

TEST(Process, ExeNamesResolveToTheProgramWithoutExtension)
{
    const fs::path tools = sandbox::driveC() / "Tools";
    fs::create_directories(tools);
    fs::create_symlink(Child, tools / "helper");
    // The expected value is the link itself, so the name is matched on the disk but the link is
    // not followed to its target.
    EXPECT_EQ(resolveProgram("C:\\TOOLS\\HELPER.EXE"), (tools / "helper").string());
    EXPECT_EQ(resolveProgram("c:\\tools\\helper"), (tools / "helper").string());
    EXPECT_FALSE(resolveProgram("C:\\tools\\other.exe").has_value());
    // Taking the extension off would leave no name to look for.
    EXPECT_FALSE(resolveProgram(".exe").has_value());
    const auto r = runAndWait("C:\\Tools\\Helper.exe", {"exit", "5"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 5);
    // An existing file named .exe is taken as it is.
    fs::create_symlink(Child, tools / "real.exe");
    EXPECT_EQ(resolveProgram("C:\\tools\\REAL.EXE"), (tools / "real.exe").string());
}

TEST(Process, ChildProcessCanBePolledWaitedForAndKilled)
{
    ChildProcess child;
    ASSERT_TRUE(child.start(Child, {"sleep", "10000"}));
    EXPECT_GT(child.processId(), 0);
    EXPECT_TRUE(child.running());
    // Running out of time is no end of the program: wait gives false, the child goes on, and there
    // is no exit code yet.
    EXPECT_FALSE(child.wait(50));
    EXPECT_EQ(child.exitCode(), -1);
    EXPECT_FALSE(child.start(Child, {"exit", "0"})); // one program at a time
    child.kill();
    // Holds right after kill() without a wait between, so kill() may not return before the end of
    // the program has been noticed.
    EXPECT_FALSE(child.running());
    EXPECT_TRUE(child.wait(0));
    EXPECT_TRUE(child.crashed());

    // The same object takes a new program once the old one has ended, and the crash of the first
    // must not show in the results of the second.
    ASSERT_TRUE(child.start(Child, {"exit", "3"}));
    EXPECT_TRUE(child.wait());
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_FALSE(child.crashed());
}

TEST(Process, ChildProcessLeftBehindKeepsRunning)
{
    long long pid = 0;
    {
        ChildProcess child;
        ASSERT_TRUE(child.start(Child, {"sleep", "300"}));
        pid = child.processId();
    }
    // Signal 0 sends nothing and just asks whether the process exists. It also succeeds for a
    // zombie, so the failure expected at the end shows that the child was collected and not merely
    // that it ended.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);
    // It is collected once it ends, so no zombie is left either. A process that is not this
    // one's own child any more cannot be waited on: it is looked for until a long deadline (20 s),
    // as its end may come seconds late on a loaded machine.
    for (int i = 0; i < 2000 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

TEST(Process, StartDetachedRunsTheProgram)
{
    const fs::path out = sandbox::sandboxRoot() / "detached.txt";
    const auto pid = startDetached(Child, {"argv", out.string(), "one", "two"});
    ASSERT_TRUE(pid.has_value());
    EXPECT_GT(*pid, 0);
    EXPECT_EQ(lines(waitForFile(out)), (std::vector<std::string>{"one", "two"}));
}

TEST(Process, OpenDocumentHandsHostPathsAndAddressesToTheDesktopHandler)
{
    const fs::path bin = sandbox::sandboxRoot() / "bin";
    fs::create_directories(bin);
    // The helper looks at the name it was started by, so through this link it plays the desktop
    // handler and records what it was handed.
    fs::create_symlink(Child, bin / "xdg-open");
    // Copied into a string, because the pointer from getenv may no longer be good once setenv has
    // changed the variable.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    const fs::path out = sandbox::sandboxRoot() / "opened.txt";
    ::setenv("CORVANE_TEST_ARGV_FILE", out.c_str(), 1);

    sandbox::writeFile(sandbox::driveC() / "Docs" / "Manual.html", "<html/>");
    // Only the drive path is translated, and it takes the spelling found on the disk. Addresses
    // pass unchanged, blank and dollar sign included, and "mailto:" is not taken for a drive.
    const struct
    {
        std::string target;
        std::string handed;
    } rows[] = {
        {"C:\\DOCS\\manual.html", (sandbox::driveC() / "Docs" / "Manual.html").string()},
        {"https://example.invalid/a b?x=1&y=$HOME", "https://example.invalid/a b?x=1&y=$HOME"},
        {"mailto:someone@example.invalid", "mailto:someone@example.invalid"},
        {"/usr/share/doc", "/usr/share/doc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        // Otherwise waitForFile would find the file of the row before and return at once.
        fs::remove(out);
        ASSERT_TRUE(openDocument(row.target));
        EXPECT_EQ(lines(waitForFile(out)), std::vector<std::string>{row.handed});
    }
    fs::remove(out);
    EXPECT_FALSE(openDocument("C:\\..\\..\\etc\\passwd"));
    EXPECT_FALSE(openDocument(""));
    ::setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(openDocument("https://example.invalid/"));
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(Process, CommandLineJoinsTheArgumentsBySingleBlanks)
{
    // Arrays and not literals, since argv holds pointers to writable characters.
    char program[] = "rasqed32";
    char a[] = "C:\\DATA\\my file.ham";
    char b[] = "";
    char c[] = "-x";
    {
        char* argv[] = {program, a, c, nullptr};
        EXPECT_EQ(commandLine(3, argv), "C:\\DATA\\my file.ham -x");
    }
    {
        char* argv[] = {program, a, b, c, nullptr};
        // The empty argument still gets its blank, hence two in a row. Nothing is quoted, so the
        // blank inside the file name looks like any other.
        EXPECT_EQ(commandLine(4, argv), "C:\\DATA\\my file.ham  -x");
    }
    {
        char* argv[] = {program, nullptr};
        EXPECT_EQ(commandLine(1, argv), "");
        EXPECT_EQ(commandLine(0, argv), "");
    }
}

TEST(Process, ProcessEventsRunsPendingEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // One pass need not be enough for the timer, and the limit makes a failure end the test
    // instead of hanging it.
    for (int i = 0; i < 100 && !fired; ++i)
        processEvents();
    EXPECT_TRUE(fired);
}
