// The built trellon32 started on a sandbox with the demo installation, under an X server: its
// window comes up with the demo robot and the embedded model preview owned by it, closing it with
// changes asks first, and closing it ends the preview.
#include "corvane/model/PolFile.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/Process.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"

#include <QThread>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Last: Xlib defines macros that other headers would trip over.
#include "corvane/testing/X11Windows.h"

namespace {

namespace fs = std::filesystem;

using corvane::testing::processGone;
using corvane::testing::X;

} // namespace

TEST(TrellonLaunch, ComesUpWithTheDemoRobotOwnsItsPreviewAndAsksBeforeClosingWithChanges)
{
    X x;
    if (!std::getenv("DISPLAY") || !x.get())
        GTEST_SKIP() << "needs an X server (the tests run under xvfb-run)";
    ASSERT_TRUE(corvane::testing::installSuite(true).ok);
    const auto c = corvane::testing::driveC();
    ASSERT_TRUE(fs::exists(c / "CORVANE" / "TRELLON32" / "trellon32")) << "set-up installs it";
    ASSERT_TRUE(fs::exists(c / "CORVANE" / "TRELLON32" / "data" / "textures.lst"));
    ASSERT_TRUE(fs::exists(c / "CORVANE" / "QUIB" / "quib")) << "quib is built with the tests";
    // A configured editor in quad view that updates its preview after every change.
    corvane::support::WriteIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "General", "Configured",
                               "3");
    corvane::support::WriteIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "Interface",
                               "InterfaceMode", "1");
    corvane::support::WriteIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "Display", "IsoMode",
                               "2");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

    corvane::platform::ChildProcess editor;
    ASSERT_TRUE(editor.start("C:\\CORVANE\\TRELLON32\\trellon32.exe",
                             {"C:\\CORVANE\\ELEMENTS\\ROBOT.POL"}));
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
        return x.pidOf(w) == pid &&
               x.title(w) == "Corvane TRELLON32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]";
    });
    ASSERT_TRUE(main) << "the editor's window did not come up with the demo robot";
    long long quibPid = -1;
    const auto preview = x.find([&](::Window w) {
        const auto p = x.pidOf(w);
        if (p <= 0 || p == pid || x.owner(w) != *main)
            return false;
        quibPid = p;
        return true;
    });
    ASSERT_TRUE(preview) << "no window owned by the editor (the embedded preview)";
    EXPECT_EQ(x.title(*preview), "QUIB");
    // The preview shows the robot the editor pushed to it.
    {
        auto pushed = std::make_unique<corvane::model::ModelTables>();
        auto robot = std::make_unique<corvane::model::ModelTables>();
        ASSERT_EQ(corvane::model::ReadPolFile(*pushed, "c:\\temppol4.pol").error(), "");
        ASSERT_EQ(corvane::model::ReadPolFile(*robot, "C:\\CORVANE\\ELEMENTS\\ROBOT.POL").error(),
                  "");
        EXPECT_GT(robot->PolygonCount, 0);
        EXPECT_EQ(pushed->PolygonCount, robot->PolygonCount);
        EXPECT_EQ(pushed->PointCount, robot->PointCount);
    }

    // A change (Insert: a new point in the current view), then closing asks first; No keeps
    // the window and the change, so the next close asks again; Yes ends the program.
    x.sendKey(*main, XK_Insert);
    const auto warning = [&](::Window w) {
        return x.pidOf(w) == pid && x.title(w) == "Warning" && x.owner(w) == *main;
    };
    x.askToClose(*main);
    const auto question = x.find(warning);
    ASSERT_TRUE(question) << "closing with changes did not ask";
    x.sendKey(*question, XK_Return); // the default answer: No
    ASSERT_TRUE(x.gone(warning));
    x.askToClose(*main);
    const auto again = x.find(warning);
    ASSERT_TRUE(again) << "No did not keep the window with its changes";
    x.sendKey(*again, XK_y);
    // The answer Yes stops the preview and ends the program.
    EXPECT_TRUE(editor.wait(20000));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(processGone(quibPid, 20000)) << "the preview outlived the editor";
    if (!processGone(quibPid, 0))
        ::kill(static_cast<pid_t>(quibPid), SIGKILL);
}
