// The built rasqed32 started on a sandbox with the demo installation, under an X server: its
// window comes up with the embedded model preview owned by it, and closing it ends the preview.
#include "corvane/platform/Paths.h"
#include "corvane/platform/Process.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"

#include <QThread>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

// Last: Xlib defines macros that other headers would trip over.
#include "corvane/testing/X11Windows.h"

namespace {

namespace fs = std::filesystem;

using corvane::testing::processGone;
using corvane::testing::X;

} // namespace

TEST(RasqLaunch, WindowComesUpWithThePreviewOwnedByIt)
{
    X x;
    if (!std::getenv("DISPLAY") || !x.get())
        GTEST_SKIP() << "needs an X server (the tests run under xvfb-run)";
    ASSERT_TRUE(corvane::testing::installSuite(true).ok);
    const auto c = corvane::testing::driveC();
    ASSERT_TRUE(fs::exists(c / "CORVANE" / "QUIB" / "quib")) << "quib is built with the tests";
    // A configured editor that starts without the welcome page and the help assistant.
    {
        FILE* f = std::fopen((c / "CORVANE" / "descent.ini").c_str(), "a");
        ASSERT_TRUE(f);
        std::fputs("\r\n[Directories]\r\nHMEL=C:\\CORVANE\\ELEMENTS\r\nHMELTemplate=C:\\CORVANE\\"
                   "TEMPLATES\r\n[Configured]\r\nRASQED32=1\r\n",
                   f);
        std::fclose(f);
    }
    corvane::testing::writeFile(c / "CORVANE" / "RASQED32" / "rasqed32.ini",
                                "[Startup]\r\nStartWelcome=0\r\nStartPathling=0\r\n");
    // Real windows for both programs; their GL and X libraries' allocations are not ours.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

    corvane::platform::ChildProcess editor;
    ASSERT_TRUE(editor.start("C:\\CORVANE\\RASQED32\\rasqed32.exe",
                             {"C:\\GAMES\\DESCENT2\\MISSIONS\\DEMO.HOG"}));
    const long long pid = editor.processId();
    struct Ends
    {
        corvane::platform::ChildProcess& p;
        ~Ends()
        {
            if (p.running()) {
                p.kill();
                p.wait(10000);
            }
        }
    } ends{editor};

    const auto main = x.find([&](::Window w) {
        return x.pidOf(w) == pid && x.title(w) == "Corvane ZIVERIVE32 - Resource Explorer";
    });
    ASSERT_TRUE(main) << "the explorer window did not come up";
    long long quibPid = -1;
    const auto preview = x.find([&](::Window w) {
        const auto p = x.pidOf(w);
        if (p <= 0 || p == pid || x.owner(w) != *main)
            return false;
        quibPid = p;
        return true;
    });
    ASSERT_TRUE(preview) << "no window owned by the explorer (the embedded preview)";
    EXPECT_EQ(x.title(*preview), "QUIB");

    // Closing the explorer stops the preview and ends the program.
    x.askToClose(*main);
    EXPECT_TRUE(editor.wait(20000));
    EXPECT_TRUE(processGone(quibPid, 20000)) << "the preview outlived the explorer";
    if (!processGone(quibPid, 0))
        ::kill(static_cast<pid_t>(quibPid), SIGKILL);
}
