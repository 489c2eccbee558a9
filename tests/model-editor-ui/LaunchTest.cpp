// The built trellon32 started on a sandbox with the demo installation, under an X server: its
// window comes up with the demo robot and the embedded model preview owned by it, and closing it
// ends the preview.
#include "SandboxInstaller.h"
#include "corvane/model/PolFile.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/Process.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"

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

namespace {

namespace fs = std::filesystem;

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

class X
{
public:
    X() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreXErrors); }
    ~X()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    Display* get() const { return d_; }

    long long pidOf(::Window w)
    {
        const Atom atom = XInternAtom(d_, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long long pid = -1;
        if (XGetWindowProperty(d_, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32)
            pid = static_cast<long long>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    // The first shown top-level window the predicate accepts, waiting up to waitMs.
    template <class Pred> std::optional<::Window> find(Pred accept, int waitMs = 30000)
    {
        for (int waited = 0; waited <= waitMs; waited += 50) {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int n = 0;
            XSync(d_, False);
            std::optional<::Window> found;
            if (XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &n)) {
                for (unsigned int i = 0; i < n && !found; ++i) {
                    XWindowAttributes a{};
                    if (XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable &&
                        accept(children[i]))
                        found = children[i];
                }
                if (children)
                    XFree(children);
            }
            if (found)
                return found;
            QThread::msleep(50);
        }
        return std::nullopt;
    }

    std::string title(::Window w)
    {
        char* name = nullptr;
        std::string t;
        if (XFetchName(d_, w, &name) && name) {
            t = name;
            XFree(name);
        }
        return t;
    }

    ::Window owner(::Window w)
    {
        ::Window o = 0;
        XGetTransientForHint(d_, w, &o);
        return o;
    }

    void askToClose(::Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

private:
    Display* d_;
};

bool processGone(long long pid, int waitMs)
{
    for (int waited = 0; waited <= waitMs; waited += 50) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0)
            return true;
        // A child of ours that ended but is not yet reaped still counts as gone.
        std::error_code ec;
        if (!fs::exists("/proc/" + std::to_string(pid), ec))
            return true;
        std::string stat;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
            char buf[256] = {};
            const auto n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            stat.assign(buf, n);
            const auto close = stat.rfind(')');
            if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace

TEST(TrellonLaunch, ComesUpWithTheDemoRobotAndThePreviewOwnedByIt)
{
    X x;
    if (!std::getenv("DISPLAY") || !x.get())
        GTEST_SKIP() << "needs an X server (the tests run under xvfb-run)";
    corvane::install::InstallOptions o;
    o.root = corvane::testing::sandboxRoot();
    o.binDir = CORVANE_BUILD_BIN_DIR;
    o.resources = CORVANE_RESOURCES_DIR;
    ASSERT_TRUE(corvane::install::installSandbox(o).ok);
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
        ASSERT_EQ(corvane::model::ReadPolFile(*pushed, "c:\\temppol4.pol"), "");
        ASSERT_EQ(corvane::model::ReadPolFile(*robot, "C:\\CORVANE\\ELEMENTS\\ROBOT.POL"), "");
        EXPECT_GT(robot->PolygonCount, 0);
        EXPECT_EQ(pushed->PolygonCount, robot->PolygonCount);
        EXPECT_EQ(pushed->PointCount, robot->PointCount);
    }

    // Closing the unchanged model asks nothing, stops the preview and ends the program.
    x.askToClose(*main);
    EXPECT_TRUE(editor.wait(20000));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(processGone(quibPid, 20000)) << "the preview outlived the editor";
    if (!processGone(quibPid, 0))
        ::kill(static_cast<pid_t>(quibPid), SIGKILL);
}
