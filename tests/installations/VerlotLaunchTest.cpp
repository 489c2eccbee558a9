#include "VerlotSandbox.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/verlot/Register.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
namespace fs = std::filesystem;

namespace {

// The processes whose parent is this test process.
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
            parent == ::getpid())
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
    // would close it, and the wait must end with it.
    bool listShown = false;
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        const bool shown = readRegister(suite(), "Installed DescVersions", "Number") == "1";
        if (shown || clock.elapsed() > 60000) {
            listShown = listShown || shown;
            for (pid_t child : childrenOfThisProcess())
                ::kill(child, SIGTERM);
        }
    });
    poll.start(50);
    EXPECT_TRUE(corvane::support::LaunchAppAndWait(state.support, "V:\\Verlot32.EXE"));
    poll.stop();
    EXPECT_TRUE(listShown) << "the main list of the started program never showed";
    EXPECT_GT(ticks, 1) << "the caller was served during the wait";
    EXPECT_EQ(readRegister(suite(), "Desc1", "Dir"), "C:\\GAMES\\D2");
}
