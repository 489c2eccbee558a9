#include "VerlotSandbox.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/verlot/Register.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
namespace fs = std::filesystem;

namespace {

// The running processes whose parent is this test process (an ended one not yet reaped is left
// out).
std::vector<pid_t> childrenOfThisProcess()
{
    std::vector<pid_t> children;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %lld", &state, &parent) == 2 &&
            parent == ::getpid() && state != 'Z')
            children.push_back(static_cast<pid_t>(std::stoll(name)));
    }
    return children;
}

} // namespace

TEST(VerlotLaunch, BuiltProgramRunsAsAChildOfLaunchAppAndWait)
{
    installSuite();
    const std::string bin = corvane::testing::buildBinDir().string();
    ASSERT_TRUE(fs::exists(corvane::testing::buildBinDir() / "verlot32"));
    // The programs' folder as a drive of its own, as set-up maps the suite's folders.
    corvane::testing::writeFile(corvane::platform::driveMapFile(),
                                "[Drives]\r\nC=fixed," + corvane::testing::driveC().string() +
                                    "\r\nV=fixed," + bin + "\r\n");
    corvane::testing::writeFile(suiteDir() / "kobal.ini", "[Moduls_Dirs]\r\nVerlot=V:\\\r\n");
    // An unexpected box fails the test instead of waiting for a user.
    corvane::platform::ScriptedResponder responder(
        [](const std::string& m) { ADD_FAILURE() << m; });
    VerlotState state = suiteState();
    LoadDetectionTable(state);
    RegisterVersion(state, makeGameDir("GAMES/D2", "D2.EXE", 1200), 2);
    writeRegister(suite(), "Installed DescVersions", "Number",
                  "7"); // stale: the main list recounts it

    // The child's main list writes the true count when it shows; then it is ended, as a user
    // would close it, and the wait must end with it. Each tick of the timer is served by the
    // caller's event loop; one that finds the child still running proves the wait served it.
    bool listShown = false;
    bool servedWhileTheChildRan = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto children = childrenOfThisProcess();
        servedWhileTheChildRan = servedWhileTheChildRan || !children.empty();
        if (readRegister(suite(), "Installed DescVersions", "Number") == "1") {
            listShown = true;
            for (pid_t child : children)
                ::kill(child, SIGTERM);
        }
    });
    poll.start(50);
    // A wait that does not serve the event loop never ends the child through the timer: past a
    // deadline this thread ends it, so that such a wait fails the checks below instead of hanging
    // the run. The deadline is long (60 s) because it also covers a program that never shows its
    // list, and a sanitized program's start on a loaded machine takes seconds.
    std::mutex waitEnded;
    std::condition_variable waitEndedSignal;
    bool ended = false;
    std::thread deadline([&] {
        std::unique_lock lock(waitEnded);
        if (!waitEndedSignal.wait_for(lock, std::chrono::seconds(60), [&] { return ended; }))
            for (pid_t child : childrenOfThisProcess())
                ::kill(child, SIGTERM);
    });
    const bool launched = corvane::support::LaunchAppAndWait(state.support, "V:\\Verlot32.EXE");
    {
        std::lock_guard lock(waitEnded);
        ended = true;
    }
    waitEndedSignal.notify_one();
    deadline.join();
    poll.stop();
    EXPECT_TRUE(launched);
    EXPECT_TRUE(servedWhileTheChildRan) << "the caller's event loop did not run during the wait";
    EXPECT_TRUE(listShown) << "the main list of the started program never showed";
    EXPECT_EQ(readRegister(suite(), "Desc1", "Dir"), "C:\\GAMES\\D2");
}
