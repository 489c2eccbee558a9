// The built quib driven as its clients drive it: started by the preview link as a window owned
// by a client window, placed, reloaded, switched and stopped, on a real X server.
#include "PolFixture.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/platform/DdeChannel.h"
#include "corvane/platform/Process.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/Waits.h"

#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// After gtest and Qt: their X11 headers define None, Bool and Status.
#include "corvane/testing/ManagedDisplay.h"
#include "corvane/testing/X11Windows.h"

namespace corvane::preview {
namespace {

namespace fs = std::filesystem;

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
};

// Windows of other tests' programs come and go between a listing and a question about them.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

class XDisplay
{
public:
    explicit XDisplay(const char* name = nullptr) : display_(XOpenDisplay(name))
    {
        XSetErrorHandler(ignoreXErrors);
    }
    ~XDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display* get() const { return display_; }

    ::Window clientWindow(bool mapped = true)
    {
        const ::Window w =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 640, 480, 0, 0, 0);
        XStoreName(display_, w, "client");
        if (mapped)
            XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }

    // Whether the window's WM_TRANSIENT_FOR was written since the last call (the window's
    // property changes are watched from the first call on).
    bool ownerStated(::Window w)
    {
        XSelectInput(display_, w, PropertyChangeMask);
        XSync(display_, False);
        bool stated = false;
        XEvent e;
        while (XCheckWindowEvent(display_, w, PropertyChangeMask, &e))
            stated = stated || e.xproperty.atom == XA_WM_TRANSIENT_FOR;
        return stated;
    }

    // The top-level window titled QUIB of that process, waiting for it to appear (or vanish:
    // want = false). Other tests may run their own quib on the same display.
    std::optional<::Window> quibWindow(long long pid, bool want = true,
                                       int waitMs = corvane::testing::WindowWaitMs)
    {
        for (int waited = 0; waited <= waitMs; waited += 50) {
            std::optional<::Window> found;
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int n = 0;
            XSync(display_, False);
            if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n)) {
                for (unsigned int i = 0; i < n; ++i) {
                    char* name = nullptr;
                    if (XFetchName(display_, children[i], &name) && name) {
                        if (std::string(name) == "QUIB" && pidOf(children[i]) == pid)
                            found = children[i];
                        XFree(name);
                    }
                }
                if (children)
                    XFree(children);
            }
            if (found.has_value() == want)
                return found;
            QThread::msleep(50);
        }
        return std::nullopt;
    }

    // A shown top-level window with that title of that process.
    std::optional<::Window> boxOf(long long pid, const std::string& title)
    {
        std::optional<::Window> box;
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int n = 0;
        XSync(display_, False);
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n);
        for (unsigned int i = 0; i < n; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) && name) {
                XWindowAttributes a{};
                XGetWindowAttributes(display_, children[i], &a);
                if (name == title && a.map_state == IsViewable && pidOf(children[i]) == pid)
                    box = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return box;
    }

    // Presses Return in a window (a box's default button).
    void pressReturn(::Window w)
    {
        XSetInputFocus(display_, w, RevertToParent, CurrentTime);
        XKeyEvent key{};
        key.type = KeyPress;
        key.display = display_;
        key.window = w;
        key.root = DefaultRootWindow(display_);
        key.keycode = XKeysymToKeycode(display_, XStringToKeysym("Return"));
        key.same_screen = True;
        XSendEvent(display_, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
        key.type = KeyRelease;
        XSendEvent(display_, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
        XFlush(display_);
    }

    long long pidOf(::Window w)
    {
        const Atom netWmPid = XInternAtom(display_, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long long pid = -1;
        if (XGetWindowProperty(display_, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data && items == 1 && format == 32)
            pid = static_cast<long long>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    // The window's _NET_WM_USER_TIME: 0 asks the window manager not to give it the focus when
    // it is mapped. Nothing when the window has none.
    std::optional<unsigned long> userTime(::Window w)
    {
        const Atom atom = XInternAtom(display_, "_NET_WM_USER_TIME", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> time;
        XSync(display_, False);
        if (XGetWindowProperty(display_, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32)
            time = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        return time;
    }

    // Whether the window asks for the keyboard when the window manager would give it (WM_HINTS'
    // input field; a window without the hint takes it).
    bool takesFocus(::Window w)
    {
        XSync(display_, False);
        XWMHints* hints = XGetWMHints(display_, w);
        const bool takes = !hints || !(hints->flags & InputHint) || hints->input;
        if (hints)
            XFree(hints);
        return takes;
    }

    Geometry geometry(::Window w)
    {
        XSync(display_, False);
        XWindowAttributes a{};
        XGetWindowAttributes(display_, w, &a);
        int rx = 0, ry = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &rx, &ry, &child);
        return {rx, ry, a.width, a.height, a.map_state == IsViewable};
    }

    ::Window transientFor(::Window w)
    {
        ::Window owner = 0;
        XGetTransientForHint(display_, w, &owner);
        return owner;
    }

    // A window list that a window manager keeps on the root (_NET_CLIENT_LIST: in the order
    // managed; _NET_CLIENT_LIST_STACKING: bottom to top).
    std::vector<::Window> rootList(const char* name)
    {
        XSync(display_, False);
        return testing::windowListProperty(display_, DefaultRootWindow(display_), name);
    }

    // The managed window titled QUIB of that process.
    std::optional<::Window> managedQuib(long long pid)
    {
        for (const ::Window w : rootList("_NET_CLIENT_LIST")) {
            char* name = nullptr;
            const bool quib = XFetchName(display_, w, &name) && name && std::string(name) == "QUIB";
            if (name)
                XFree(name);
            if (quib && pidOf(w) == pid)
                return w;
        }
        return std::nullopt;
    }

    // Both windows are managed and upper stands above lower.
    bool stackedAbove(::Window upper, ::Window lower)
    {
        const auto list = rootList("_NET_CLIENT_LIST_STACKING");
        const auto u = std::find(list.begin(), list.end(), upper);
        const auto l = std::find(list.begin(), list.end(), lower);
        return u != list.end() && l != list.end() && u > l;
    }

    // Activates a window as a user does from a task bar (source 2), which raises it.
    void activate(::Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(display_);
    }

    ::Window activeWindow()
    {
        const auto list = rootList("_NET_ACTIVE_WINDOW");
        return list.empty() ? 0 : list.front();
    }

    // The colour at (x, y) of the window, as 0xRRGGBB.
    unsigned long pixel(::Window w, int x, int y)
    {
        XSync(display_, False);
        XImage* img = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img)
            return 0xFFFFFFFFul;
        const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

private:
    Display* display_;
};

// Waits until the predicate holds (quib draws at its next paint, after the command's answer).
// Another process's window and pixels give no event this test can wait on, so they are looked at
// until a long deadline (20 s): a loaded machine may take seconds to paint.
template <typename Pred> bool eventually(Pred pred, int waitMs = 20000)
{
    for (int waited = 0; waited <= waitMs; waited += 50) {
        if (pred())
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Ends a started quib whatever way the test ends: ctest waits for every process that holds the
// test's output, so a quib left showing a box would hold the test until its time-out.
struct EndsQuib
{
    platform::ChildProcess& quib;
    ~EndsQuib()
    {
        if (quib.running()) {
            quib.kill();
            quib.wait(10000);
        }
    }
};

class QuibProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !x_.get())
            GTEST_SKIP() << "needs an X server (the tests run under xvfb-run)";
        const fs::path built = CORVANE_QUIB_PROGRAM;
        ASSERT_TRUE(fs::exists(built)) << built;
        const fs::path c = testing::driveC();
        fs::create_directories(c / "KOBAL" / "QUIB");
        fs::copy_file(built, c / "KOBAL" / "QUIB" / "quib", fs::copy_options::overwrite_existing);
        for (const auto& f : demo::demoPigAndPalettes())
            testing::writeFile(c / "GAME" / f.name, f.bytes);
        testing::writeFile(c / "WINDOWS" / "quib.ini",
                           "[quib]\r\nPigDir=C:\\GAME\\\r\nUsePig=4\r\n");
        writeModel(0x7C00); // red
        ctx.lib.KobalDir = "C:\\KOBAL\\";
        // quib opens real X11 windows; its GL driver's allocations are not ours to check.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override
    {
        if (const long long pid = support::previewProcessId(ctx); pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    static void writeModel(std::uint16_t colour)
    {
        // A flat square, both sides, that covers the window's middle whichever way it turns.
        std::string code;
        fixture::points(code, {fixture::units(-10, -10, 0), fixture::units(-10, 10, 0),
                               fixture::units(10, 10, 0), fixture::units(10, -10, 0)});
        const std::uint16_t front[] = {3, 2, 1, 0};
        formats::putModelFlatPoly(code, {}, {0, 0, fixture::One}, colour, front);
        const std::uint16_t back[] = {0, 1, 2, 3};
        formats::putModelFlatPoly(code, {}, {0, 0, -fixture::One}, colour, back);
        formats::putModelEof(code);
        testing::writeFile(testing::driveC() / "temppol4.pol", fixture::polFile(code));
    }

    static int red(unsigned long p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int green(unsigned long p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int blue(unsigned long p) { return static_cast<int>(p & 0xFF); }

    XDisplay x_;
    support::SupportContext ctx;
};

TEST_F(QuibProcess, PreviewLinkPlacesReloadsSwitchesAndStopsAnOwnedQuib)
{
    const ::Window client = x_.clientWindow();
    support::ResetPreviewSettings(ctx); // as the editors' first run leaves kobal.ini
    support::StartPreview(ctx, std::to_string(client));
    ASSERT_TRUE(support::PreviewLinked(ctx));

    const auto quib = x_.quibWindow(support::previewProcessId(ctx));
    ASSERT_TRUE(quib) << "no QUIB window appeared";
    EXPECT_EQ(x_.transientFor(*quib), client) << "owned by the client's window";
    EXPECT_TRUE(eventually([&] { return x_.geometry(*quib).width == 1; }));

    support::PreviewCommand(ctx, 501, 10, 20, 300, 200);
    EXPECT_TRUE(eventually([&] {
        const Geometry g = x_.geometry(*quib);
        return g.x == 10 && g.y == 20 && g.width == 300 && g.height == 200 && g.viewable;
    }));

    // The red model fills the middle; the corner shows the background.
    EXPECT_TRUE(eventually([&] {
        const auto p = x_.pixel(*quib, 150, 100);
        return red(p) > 150 && green(p) < 40 && blue(p) < 40;
    })) << std::hex
        << x_.pixel(*quib, 150, 100);
    EXPECT_TRUE(eventually([&] { return x_.pixel(*quib, 1, 1) == 0; }));

    support::SetPreviewBkColor(ctx, 1); // blue background
    EXPECT_TRUE(eventually([&] { return x_.pixel(*quib, 1, 1) == 0x0000FF; }))
        << std::hex << x_.pixel(*quib, 1, 1);

    writeModel(0x03E0); // green
    support::PreviewCommand(ctx, 127, 0, 0, 0, 0);
    EXPECT_TRUE(eventually([&] {
        const auto p = x_.pixel(*quib, 150, 100);
        return green(p) > 150 && red(p) < 40;
    })) << std::hex
        << x_.pixel(*quib, 150, 100);

    support::PreviewCommand(ctx, 119, 1, 0, 0, 0); // colour off: grey
    EXPECT_TRUE(eventually([&] {
        const auto p = x_.pixel(*quib, 150, 100);
        return red(p) > 100 && red(p) == green(p) && green(p) == blue(p);
    })) << std::hex
        << x_.pixel(*quib, 150, 100);

    support::PreviewCommand(ctx, 501, 0, 0, 0, 0);
    EXPECT_TRUE(eventually([&] { return !x_.geometry(*quib).viewable; }))
        << "a place without area hides the window";
    support::PreviewCommand(ctx, 501, 5, 5, 100, 100);
    EXPECT_TRUE(eventually([&] { return x_.geometry(*quib).viewable; }));
    // Shown again, the preview must not take the focus from the editor.
    EXPECT_EQ(x_.userTime(*quib), std::optional<unsigned long>(0))
        << "shown again without asking not to be activated";
    // Whenever the window manager gets round to the mapping, the editor keeps its keys.
    EXPECT_FALSE(x_.takesFocus(*quib)) << "an owned preview asks for the keyboard";

    const long long pid = support::previewProcessId(ctx);
    support::StopPreview(ctx);
    int code = -1;
    ASSERT_TRUE(support::waitForPreviewEnd(ctx, 20000, code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(x_.quibWindow(pid, false)) << "the window is gone";
}

TEST_F(QuibProcess, ARestartReachesTheNewPreview)
{
    const ::Window client = x_.clientWindow();
    support::ResetPreviewSettings(ctx);
    support::StartPreview(ctx, std::to_string(client));
    const long long first = support::previewProcessId(ctx);
    ASSERT_TRUE(x_.quibWindow(first));
    // The editors' Refresh: stop and start again at once.
    support::StopPreview(ctx);
    support::StartPreview(ctx, std::to_string(client));
    const long long second = support::previewProcessId(ctx);
    ASSERT_NE(first, second);
    const auto w = x_.quibWindow(second);
    ASSERT_TRUE(w);
    support::PreviewCommand(ctx, 501, 40, 30, 120, 90);
    EXPECT_TRUE(eventually([&] {
        const Geometry g = x_.geometry(*w);
        return g.x == 40 && g.y == 30 && g.width == 120 && g.height == 90;
    }));
    support::StopPreview(ctx);
    int code = -1;
    EXPECT_TRUE(support::waitForPreviewEnd(ctx, 20000, code));
}

TEST_F(QuibProcess, QuibEndsWithItsOwnersWindow)
{
    const ::Window client = x_.clientWindow();
    support::ResetPreviewSettings(ctx);
    support::StartPreview(ctx, std::to_string(client));
    ASSERT_TRUE(x_.quibWindow(support::previewProcessId(ctx)));
    XDestroyWindow(x_.get(), client);
    XSync(x_.get(), False);
    int code = -1;
    ASSERT_TRUE(support::waitForPreviewEnd(ctx, 20000, code));
    EXPECT_EQ(code, 0);
}

TEST_F(QuibProcess, AnOwnerMappedAfterThePreviewIsNamedAgainWhenItComesUp)
{
    // The editors start their preview while their own window is not yet shown; a window manager
    // ignores an owner it does not manage yet and would keep the preview below the editor.
    const ::Window client = x_.clientWindow(false);
    support::ResetPreviewSettings(ctx);
    support::StartPreview(ctx, std::to_string(client));
    const auto quib = x_.quibWindow(support::previewProcessId(ctx));
    ASSERT_TRUE(quib);
    x_.ownerStated(*quib);
    support::PreviewCommand(ctx, 501, 10, 20, 300, 200);
    ASSERT_TRUE(eventually([&] { return x_.geometry(*quib).viewable; }));
    EXPECT_FALSE(x_.ownerStated(*quib)) << "the owner is not shown yet";

    // No placement follows: the editors place their preview again only when they move.
    XMapWindow(x_.get(), client);
    XSync(x_.get(), False);
    EXPECT_TRUE(eventually([&] { return x_.ownerStated(*quib); }));
    EXPECT_EQ(x_.transientFor(*quib), client);
    support::StopPreview(ctx);
    int code = -1;
    EXPECT_TRUE(support::waitForPreviewEnd(ctx, 20000, code));
}

TEST_F(QuibProcess, AHandleThatNamesNoWindowIsIgnored)
{
    platform::ChildProcess quib;
    EndsQuib guard{quib};
    ASSERT_TRUE(quib.start("C:\\KOBAL\\QUIB\\quib.exe", {"c:\\temppol4.pol 30 40 200 100 123457"}));
    const auto w = x_.quibWindow(quib.processId());
    ASSERT_TRUE(w);
    EXPECT_EQ(x_.transientFor(*w), 0u) << "no owner";
    EXPECT_TRUE(eventually([&] {
        const Geometry g = x_.geometry(*w);
        return g.x == 30 && g.y == 40 && g.width == 200 && g.height == 100;
    }));
    // Its channel carries the handle all the same: that is the name its client uses.
    platform::DdeClient link;
    ASSERT_TRUE(link.connect("Quib", "QuibCtl", 123457, 10000));
    EXPECT_EQ(link.execute("101 0 0 0 0", 10000), platform::DdeAck::Positive);
    ASSERT_TRUE(quib.wait(20000));
    EXPECT_EQ(quib.exitCode(), 0);
}

TEST_F(QuibProcess, StandAloneOpensAtFiftyFiftyAndAMissingModelEndsAtOnce)
{
    platform::ChildProcess missing;
    EndsQuib guardMissing{missing};
    ASSERT_TRUE(missing.start("C:\\KOBAL\\QUIB\\quib.exe", {"c:\\nowhere.pol 0 0 1 1 1"}));
    ASSERT_TRUE(missing.wait(20000));
    EXPECT_EQ(missing.exitCode(), 0);
    EXPECT_FALSE(x_.quibWindow(missing.processId(), true, 0));

    platform::ChildProcess alone;
    EndsQuib guardAlone{alone};
    ASSERT_TRUE(alone.start("C:\\KOBAL\\QUIB\\quib.exe", {"c:\\temppol4.pol"}));
    const auto w = x_.quibWindow(alone.processId());
    ASSERT_TRUE(w);
    EXPECT_TRUE(eventually([&] {
        const Geometry g = x_.geometry(*w);
        return g.x == 50 && g.y == 50 && g.width == 400 && g.height == 400 && g.viewable;
    }));
    platform::DdeClient link;
    ASSERT_TRUE(link.connect("Quib", "QuibCtl", 0, 10000)) << "stand-alone: the plain name";
    link.execute("101 0 0 0 0", 10000);
    ASSERT_TRUE(alone.wait(20000));
    EXPECT_EQ(alone.exitCode(), 0);
}

TEST_F(QuibProcess, BadModelShowsItsBoxAndEndsWithItsCode)
{
    std::string code = fixture::square(1, false, 0);
    code.insert(0, std::string("\x09\x00", 2));
    const auto file = testing::driveC() / "temppol4.pol";
    const std::function<void()> models[] = {
        [&] { testing::writeFile(file, fixture::polFile(code)); },
        // A 3 GB file (sparse): refused from its size, with the same box.
        [&] {
            testing::writeFile(file, fixture::polFile(fixture::square(1, false, 0)));
            std::filesystem::resize_file(file, std::uintmax_t{3} << 30);
        },
    };
    for (const auto& write : models) {
        write();
        platform::ChildProcess quib;
        EndsQuib guard{quib};
        ASSERT_TRUE(quib.start("C:\\KOBAL\\QUIB\\quib.exe", {"c:\\temppol4.pol 0 0 100 100"}));
        // The box titled ERROR waits for its OK; Return closes it.
        std::optional<::Window> box;
        ASSERT_TRUE(eventually(
            [&] { return (box = x_.boxOf(quib.processId(), "ERROR")).has_value(); }, 20000));
        x_.pressReturn(*box);
        ASSERT_TRUE(quib.wait(20000));
        EXPECT_EQ(quib.exitCode(), 1);
    }
}

TEST_F(QuibProcess, WithoutItsChannelQuibSaysSoAndRunsOn)
{
    // A runtime folder that cannot be made private: the channel cannot be registered.
    const fs::path run = testing::sandboxRoot() / "broken-run";
    fs::create_directories(run);
    testing::writeFile(run / "corvane-dde", "not a folder");
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    platform::ChildProcess quib;
    EndsQuib guard{quib};
    const bool started = quib.start("C:\\KOBAL\\QUIB\\quib.exe", {"c:\\temppol4.pol 0 0 50 50"});
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    ASSERT_TRUE(started);
    std::optional<::Window> box;
    ASSERT_TRUE(
        eventually([&] { return (box = x_.boxOf(quib.processId(), "INFO")).has_value(); }, 20000));
    x_.pressReturn(*box);
    EXPECT_TRUE(x_.quibWindow(quib.processId()));
    EXPECT_FALSE(quib.wait(500)) << "the program runs on";
}

// When the client's window comes up, against the preview's start and first placement.
enum class OwnerShown
{
    BeforeTheStart,
    BetweenStartAndPlacement,
    WithThePlacement,
    AfterThePlacement,
};

class QuibUnderWindowManager : public QuibProcess, public ::testing::WithParamInterface<OwnerShown>
{
protected:
    void SetUp() override
    {
        if (const char* d = std::getenv("DISPLAY"))
            savedDisplay_ = d;
        ASSERT_FALSE(managed_.name().empty()) << managed_.problem();
        setenv("DISPLAY", managed_.name().c_str(), 1);
        QuibProcess::SetUp();
        wm_ = std::make_unique<XDisplay>(managed_.name().c_str());
        ASSERT_TRUE(wm_->get());
    }
    void TearDown() override
    {
        QuibProcess::TearDown();
        wm_.reset();
        if (savedDisplay_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
    }

    testing::ManagedDisplay managed_;
    std::unique_ptr<XDisplay> wm_;
    std::string savedDisplay_;
};

TEST_P(QuibUnderWindowManager, ThePreviewStandsAboveItsOwnerFromTheStart)
{
    const OwnerShown when = GetParam();
    auto& x = *wm_;
    const auto managed = [&](::Window w) {
        const auto list = x.rootList("_NET_CLIENT_LIST");
        return std::find(list.begin(), list.end(), w) != list.end();
    };
    // Several starts: the window manager's timing differs from one to the next.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const ::Window client = x.clientWindow(false);
        const auto showOwner = [&] {
            XMapWindow(x.get(), client);
            XSync(x.get(), False);
        };
        if (when == OwnerShown::BeforeTheStart) {
            showOwner();
            ASSERT_TRUE(eventually([&] { return managed(client); }));
        }
        support::ResetPreviewSettings(ctx);
        support::StartPreview(ctx, std::to_string(client));
        const long long pid = support::previewProcessId(ctx);
        std::optional<::Window> quib;
        ASSERT_TRUE(eventually([&] { return (quib = x.managedQuib(pid)).has_value(); }))
            << "no QUIB window was managed";
        if (when == OwnerShown::BetweenStartAndPlacement) {
            showOwner();
            ASSERT_TRUE(eventually([&] { return managed(client); }));
        }
        if (when == OwnerShown::WithThePlacement)
            showOwner();
        support::PreviewCommand(ctx, 501, 10, 20, 300, 200);
        if (when == OwnerShown::AfterThePlacement) {
            ASSERT_TRUE(eventually([&] { return x.geometry(*quib).viewable; }));
            showOwner();
        }
        // No placement follows: the editors place their preview again only when they move.
        EXPECT_TRUE(eventually([&] { return x.stackedAbove(*quib, client); }, 5000))
            << "the preview is below its owner";
        // The owner raised by the user takes its preview along.
        x.activate(client);
        EXPECT_TRUE(eventually([&] { return x.activeWindow() == client; }));
        EXPECT_TRUE(eventually([&] { return x.stackedAbove(*quib, client); }, 5000))
            << "the preview fell below its owner when the owner was raised";

        support::StopPreview(ctx);
        int code = -1;
        EXPECT_TRUE(support::waitForPreviewEnd(ctx, 20000, code));
        XDestroyWindow(x.get(), client);
        XSync(x.get(), False);
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, QuibUnderWindowManager,
                         ::testing::Values(OwnerShown::BeforeTheStart,
                                           OwnerShown::BetweenStartAndPlacement,
                                           OwnerShown::WithThePlacement,
                                           OwnerShown::AfterThePlacement),
                         [](const auto& param) {
                             switch (param.param) {
                             case OwnerShown::BeforeTheStart:
                                 return "OwnerShownBeforeTheStart";
                             case OwnerShown::BetweenStartAndPlacement:
                                 return "OwnerShownBetweenStartAndPlacement";
                             case OwnerShown::WithThePlacement:
                                 return "OwnerShownWithThePlacement";
                             case OwnerShown::AfterThePlacement:
                                 break;
                             }
                             return "OwnerShownAfterThePlacement";
                         });

} // namespace

} // namespace corvane::preview
