#include "Desktop.h"

#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// After gtest and Qt: their X11 headers define None, Bool and Status.
#include "corvane/testing/ManagedDisplay.h"
#include "corvane/testing/X11Windows.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>

#include <sys/select.h>
#include <unistd.h>

namespace corvane::desktop {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    // Windows of the programs come and go while they are looked at.
    return 0;
}

std::string property(Display* d, ::Window w, const char* name, const char* type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False,
                           XInternAtom(d, type, False), &actual, &format, &items, &after,
                           &data) == Success &&
        data && format == 8)
        value.assign(reinterpret_cast<char*>(data), items);
    if (data)
        XFree(data);
    return value;
}

std::vector<unsigned long> windowList(Display* d, ::Window w, const char* name)
{
    return corvane::testing::windowListProperty(d, w, name);
}

fs::path shotFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "desktop";
    std::replace(name.begin(), name.end(), '/', '_');
    return fs::path(::testing::TempDir()) / "corvane-desktop" / name;
}

} // namespace

void installSuite()
{
    const auto result = corvane::testing::installSuite(true);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages.front());
    ASSERT_TRUE(fs::exists(corvane::testing::driveC() / "CORVANE" / "QUIB" / "quib"))
        << "quib is built with the tests";
}

void configureRasqed()
{
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "Directories", "HMEL",
                      "C:\\CORVANE\\ELEMENTS");
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "Directories", "HMELTemplate",
                      "C:\\CORVANE\\TEMPLATES");
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "Configured", "RASQED32", "1");
    support::WriteIni("C:\\CORVANE\\RASQED32\\", "rasqed32.ini", "Startup", "StartWelcome", "0");
    support::WriteIni("C:\\CORVANE\\RASQED32\\", "rasqed32.ini", "Startup", "StartPathling", "0");
}

void configureTrellon()
{
    support::WriteIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "General", "Configured", "3");
}

void configureGlimra()
{
    support::WriteIni("C:\\CORVANE\\GLIMRA32\\", "glimra32.ini", "General", "Configured", "1");
}

Desktop::Desktop() : x_(std::make_unique<corvane::testing::ManagedDisplay>())
{
    ++alive_;
    if (!x_->display()) {
        error_ = x_->problem();
        return;
    }
    display_ = x_->display();
    Display* d = dpy(display_);
    XSetErrorHandler(ignoreErrors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | PropertyChangeMask);
    // The programs started here, and nothing else, see this display.
    setenv("DISPLAY", x_->name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The programs' GL and X libraries keep allocations that are not ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
}

Desktop::~Desktop()
{
    --alive_;
    for (auto it = started_.rbegin(); it != started_.rend(); ++it)
        corvane::testing::endProgramGroup(*it);
}

void DesktopTest::SetUp()
{
    // A fixture's own desktop beside this one starts a second Xvfb and openbox, and the check
    // below would look at the one the case does not use.
    ASSERT_EQ(Desktop::alive(), 1) << "desktops in this case";
    ASSERT_TRUE(desktop.error().empty()) << "no desktop: " << desktop.error();
    installSuite();
}

pid_t Desktop::start(const std::string& windowsProgram, const std::vector<std::string>& args)
{
    // C:\CORVANE\RASQED32\rasqed32.exe lies in the sandbox's drive C as CORVANE/RASQED32/rasqed32.
    std::string relative = windowsProgram.substr(3);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.size() > 4 && relative.ends_with(".exe"))
        relative.resize(relative.size() - 4);
    std::vector<std::string> argv{(corvane::testing::driveC() / relative).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = corvane::testing::spawnProgram(argv);
    started_.push_back(pid);
    return pid;
}

bool Desktop::ended(pid_t pid, std::chrono::milliseconds wait)
{
    if (!corvane::testing::waitForEnd(pid, wait))
        return false;
    started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
    // What it started and left behind goes with it.
    ::kill(-pid, SIGTERM);
    return true;
}

void Desktop::stop(pid_t pid)
{
    corvane::testing::endProgramGroup(pid);
    started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
}

void Desktop::sync()
{
    Display* d = dpy(display_);
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

std::vector<unsigned long> Desktop::stacking()
{
    Display* d = dpy(display_);
    return windowList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING");
}

std::vector<Shown> Desktop::shown()
{
    Display* d = dpy(display_);
    std::vector<Shown> list;
    for (const unsigned long w : stacking()) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
            continue;
        Shown s;
        s.id = w;
        s.title = property(d, w, "_NET_WM_NAME", "UTF8_STRING");
        if (s.title.empty())
            s.title = property(d, w, "WM_NAME", "STRING");
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        s.geometry = QRect(x, y, a.width, a.height);
        ::Window owner = 0;
        if (XGetTransientForHint(d, w, &owner))
            s.owner = owner;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                               &actual, &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32)
            s.pid = static_cast<long long>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        list.push_back(s);
    }
    return list;
}

std::optional<Shown> Desktop::find(const std::function<bool(const Shown&)>& accept)
{
    for (const auto& s : shown())
        if (accept(s))
            return s;
    return std::nullopt;
}

bool Desktop::poll(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    if (!display_)
        return false;
    Display* d = dpy(display_);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        sync();
        if (done())
            return true;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        // Woken by the next X event; pixels change without one, so look again soon anyway.
        const auto wait = std::min<Clock::duration>(left, std::chrono::milliseconds(40));
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
        fd_set in;
        FD_ZERO(&in);
        const int fd = ConnectionNumber(d);
        FD_SET(fd, &in);
        timeval t{static_cast<time_t>(us / 1'000'000), static_cast<suseconds_t>(us % 1'000'000)};
        select(fd + 1, &in, nullptr, nullptr, &t);
    }
}

bool Desktop::waitFor(const std::string& what, const std::function<bool()>& done,
                      std::chrono::milliseconds limit)
{
    if (poll(done, limit))
        return true;
    fail(what);
    return false;
}

std::optional<Shown> Desktop::waitForWindow(const std::string& what,
                                            const std::function<bool(const Shown&)>& accept,
                                            std::chrono::milliseconds limit)
{
    std::optional<Shown> found;
    waitFor(
        what,
        [&] {
            found = find(accept);
            return found.has_value();
        },
        limit);
    return found;
}

std::optional<Shown> Desktop::waitForTitle(const std::string& title,
                                           std::chrono::milliseconds limit)
{
    return waitForWindow(
        "a window titled \"" + title + "\"", [&](const Shown& s) { return s.title == title; },
        limit);
}

bool Desktop::waitUntilGone(unsigned long window, std::chrono::milliseconds limit)
{
    return waitFor(
        "window " + std::to_string(window) + " to go",
        [&] { return !find([&](const Shown& s) { return s.id == window; }); }, limit);
}

void Desktop::fail(const std::string& what)
{
    const auto path = keepScreenshot("timeout");
    ADD_FAILURE() << "waited in vain for " << what << "; shown: " << describe()
                  << "; screenshot: " << path.string();
}

std::string Desktop::describe()
{
    std::ostringstream out;
    bool first = true;
    for (const auto& s : shown()) {
        out << (first ? "" : ", ") << '"' << s.title << "\" at " << s.geometry.x() << ','
            << s.geometry.y() << ' ' << s.geometry.width() << 'x' << s.geometry.height();
        if (s.owner)
            out << " owned by " << s.owner;
        out << " (" << s.id << ')';
        first = false;
    }
    out << " (bottom to top); focus on " << focus();
    return out.str();
}

std::vector<QRect> Desktop::popups()
{
    Display* d = dpy(display_);
    std::vector<QRect> result;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return result;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.override_redirect)
            result.emplace_back(a.x, a.y, a.width, a.height);
    }
    if (children)
        XFree(children);
    return result;
}

bool Desktop::onPage(const std::string& title, const std::string& what,
                     const std::function<void()>& keys)
{
    const auto page = waitForWindow(
        what + " with the focus",
        [&](const Shown& s) { return s.title == title && focus() == s.id; },
        std::chrono::seconds(120));
    if (!page)
        return false;
    const QRect g = page->geometry;
    const QRect text(g.x() + g.width() / 3, g.y(), g.width() * 2 / 3, g.height() / 6);
    // The page drawn whole, as a person sees it before pressing.
    settled(g);
    const QImage before = settled(text);
    if (focus() != page->id)
        waitFor(what + " to keep the focus", [&] { return focus() == page->id; });
    keys();
    return waitFor(
        what + " to turn or close",
        [&] {
            return !find([&](const Shown& s) { return s.id == page->id; }) ||
                   settled(text) != before;
        },
        corvane::testing::WindowWait);
}

std::vector<QRect> Desktop::menuTitles(const Shown& window, std::size_t count)
{
    // The menu bar's row, left half: labels at the right of a tool row below stay out.
    const QRect g = window.geometry;
    const QRect bar(g.x(), g.y(), g.width() / 2, 17);
    std::vector<QRect> words;
    waitFor("the menu bar's " + std::to_string(count) + " titles", [&] {
        words = darkWords(settled(bar), bar.topLeft());
        return words.size() == count;
    });
    return words;
}

bool Desktop::closeWindow(const Shown& window)
{
    if (focus() != window.id) {
        click(QPoint(window.geometry.center().x(), window.geometry.top() - 8));
        waitFor("the window to take the focus from its title bar",
                [&] { return focus() == window.id; });
    }
    keyWith(XK_Alt_L, XK_F4);
    return waitUntilGone(window.id);
}

bool Desktop::lastMenuCommand(const QRect& title)
{
    const auto before = popups();
    click(centre(title));
    QRect menu;
    if (!waitFor("the menu under the title at " + std::to_string(title.x()), [&] {
            for (const QRect& p : popups())
                if (std::find(before.begin(), before.end(), p) == before.end() &&
                    p.top() >= title.top()) {
                    menu = p;
                    return true;
                }
            return false;
        }))
        return false;
    // The menu drawn whole before the hand goes down it.
    settled(menu);
    click(QPoint(menu.center().x(), menu.bottom() - 8));
    return true;
}

bool Desktop::isDialog(unsigned long window)
{
    Display* d = dpy(display_);
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool dialog = false;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 32, False,
                           XA_ATOM, &actual, &format, &items, &after, &data) == Success &&
        data && format == 32) {
        const Atom wanted = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        const auto* types = reinterpret_cast<const Atom*>(data);
        dialog = std::find(types, types + items, wanted) != types + items;
    }
    if (data)
        XFree(data);
    return dialog;
}

unsigned long Desktop::focus()
{
    Display* d = dpy(display_);
    ::Window w = 0;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    // Up to the child of the root: the client window of a frame, or the window itself.
    const auto clients = stacking();
    for (::Window at = w; at && at != DefaultRootWindow(d);) {
        if (std::find(clients.begin(), clients.end(), at) != clients.end())
            return at;
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, at, &root, &parent, &children, &n))
            break;
        if (children)
            XFree(children);
        at = parent;
    }
    return w;
}

void Desktop::moveTo(QPoint at)
{
    Display* d = dpy(display_);
    XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
    sync();
}

void Desktop::click(QPoint at, unsigned button, int times)
{
    Display* d = dpy(display_);
    moveTo(at);
    // Two clicks near one place within the double-click time are a double click to the program
    // (Qt: 400 ms and 5 pixels). No person makes a box come and go between two clicks that fast,
    // so a click there is held back by the server until that time is over.
    constexpr auto DoubleClickTime = std::chrono::milliseconds(500);
    const auto since = std::chrono::steady_clock::now() - lastPressTime_;
    unsigned long hold = 0;
    if ((at - lastPress_).manhattanLength() <= 10 && since < DoubleClickTime)
        hold = static_cast<unsigned long>(
            std::chrono::ceil<std::chrono::milliseconds>(DoubleClickTime - since).count());
    // Back to back, so that a double click lies within the double-click time however slow the
    // test's own process runs.
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(d, button, True, i == 0 ? hold : CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
    }
    sync();
    lastPress_ = at;
    // The window manager's click-to-focus grab holds the pointer after the press; a move sent
    // while it holds gives the held release the new place, and the release counts as outside.
    // The release has reached the windows once the server shows the button up.
    const unsigned mask = Button1Mask << (button - 1);
    waitFor(
        "the button's release to reach the windows",
        [&] {
            ::Window root = 0, child = 0;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned state = 0;
            XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &state);
            return (state & mask) == 0;
        },
        std::chrono::seconds(10));
    lastPressTime_ = std::chrono::steady_clock::now();
}

void Desktop::key(unsigned long keysym, bool shift)
{
    Display* d = dpy(display_);
    const KeyCode code = XKeysymToKeycode(d, keysym);
    EXPECT_NE(code, 0) << "no key gives keysym " << XKeysymToString(keysym);
    // A keysym on the shifted level of its key needs Shift, as a person's finger gives it; the
    // keypad's digits come from NumLock instead.
    const bool needShift = !IsKeypadKey(keysym) && XkbKeycodeToKeysym(d, code, 0, 0) != keysym &&
                           XkbKeycodeToKeysym(d, code, 0, 1) == keysym;
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    if (shift || needShift)
        XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift || needShift)
        XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
    sync();
}

void Desktop::keyWith(unsigned long modifierKeysym, unsigned long keysym)
{
    Display* d = dpy(display_);
    const KeyCode mod = XKeysymToKeycode(d, modifierKeysym);
    XTestFakeKeyEvent(d, mod, True, CurrentTime);
    key(keysym);
    XTestFakeKeyEvent(d, mod, False, CurrentTime);
    sync();
}

bool Desktop::numLock()
{
    Display* d = dpy(display_);
    XkbStateRec state{};
    XkbGetState(d, XkbUseCoreKbd, &state);
    return (state.locked_mods & XkbKeysymToModifiers(d, XK_Num_Lock)) != 0;
}

void Desktop::setNumLock(bool on)
{
    if (numLock() == on)
        return;
    key(XK_Num_Lock);
    waitFor(
        std::string("NumLock ") + (on ? "on" : "off"), [&] { return numLock() == on; },
        std::chrono::seconds(5));
}

QImage Desktop::grab(const QRect& area)
{
    Display* d = dpy(display_);
    const QRect screenRect(0, 0, DisplayWidth(d, DefaultScreen(d)),
                           DisplayHeight(d, DefaultScreen(d)));
    const QRect r = area.intersected(screenRect);
    QImage out(r.size(), QImage::Format_RGB32);
    if (r.isEmpty())
        return out;
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), r.x(), r.y(), r.width(), r.height(), AllPlanes, ZPixmap);
    if (!image)
        return {};
    for (int y = 0; y < r.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            line[x] = qRgb(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                           static_cast<int>(p & 0xff));
        }
    }
    XDestroyImage(image);
    return out;
}

QImage Desktop::settled(const QRect& area)
{
    QImage last = grab(area);
    poll(
        [&] {
            QImage now = grab(area);
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        std::chrono::seconds(10));
    return last;
}

std::function<bool()> Desktop::staysStill(const QRect& area, std::chrono::milliseconds quiet)
{
    auto last = std::make_shared<QImage>(grab(area));
    auto since = std::make_shared<Clock::time_point>(Clock::now());
    return [this, area, quiet, last, since] {
        QImage now = grab(area);
        if (now != *last) {
            *last = std::move(now);
            *since = Clock::now();
            return false;
        }
        return Clock::now() - *since >= quiet;
    };
}

QImage Desktop::screen()
{
    Display* d = dpy(display_);
    return grab(QRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))));
}

fs::path Desktop::keepScreenshot(const std::string& why)
{
    const fs::path folder = shotFolder();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path path = folder / (std::to_string(++shots_) + "-" + why + ".png");
    if (display_)
        screen().save(QString::fromStdString(path.string()));
    return path;
}

std::optional<QPoint> findPicture(const QImage& screen, const QImage& picture, const QRect& area)
{
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    struct Dot
    {
        int x, y;
        QRgb c;
    };
    std::vector<Dot> dots;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (qAlpha(p.pixel(x, y)) == 255)
                dots.push_back({x, y, p.pixel(x, y)});
    if (dots.empty())
        return std::nullopt;
    // The dots unlike the picture's first first, so that a wrong place is left after a few.
    const int firstGray = qGray(dots.front().c);
    std::stable_partition(dots.begin(), dots.end(),
                          [&](const Dot& dot) { return std::abs(qGray(dot.c) - firstGray) > 40; });
    const int allowed = static_cast<int>(dots.size()) / 50;
    const QRect r = area.intersected(screen.rect());
    const QImage s = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = r.top(); y + p.height() <= r.bottom() + 1; ++y)
        for (int x = r.left(); x + p.width() <= r.right() + 1; ++x) {
            int misses = 0;
            for (const Dot& dot : dots) {
                const QRgb c = reinterpret_cast<const QRgb*>(s.constScanLine(y + dot.y))[x + dot.x];
                const int diff =
                    std::max({std::abs(qRed(c) - qRed(dot.c)), std::abs(qGreen(c) - qGreen(dot.c)),
                              std::abs(qBlue(c) - qBlue(dot.c))});
                if (diff > 24 && ++misses > allowed)
                    break;
            }
            if (misses <= allowed)
                return QPoint(x, y);
        }
    return std::nullopt;
}

IconLook iconLook(const QImage& picture, QSize iconSize, bool pressed)
{
    const int border = pressed ? 2 : 0;
    const QRect inner = QRect(QPoint(0, 0), iconSize).adjusted(border, border, -border, -border);
    QSize size = picture.size() / picture.devicePixelRatio();
    if (size.width() > inner.width() || size.height() > inner.height())
        size.scale(inner.size(), Qt::KeepAspectRatio);
    const QPoint offset(inner.left() + (inner.width() - size.width()) / 2,
                        inner.top() + (inner.height() - size.height()) / 2);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    return {image.convertToFormat(QImage::Format_ARGB32), offset};
}

std::vector<QRect> darkWords(const QImage& strip, QPoint origin, int gap)
{
    std::vector<QRect> words;
    int start = -1, lastDark = -1, top = strip.height(), bottom = -1;
    for (int x = 0; x <= strip.width(); ++x) {
        bool dark = false;
        for (int y = 0; x < strip.width() && y < strip.height(); ++y)
            if (qGray(strip.pixel(x, y)) < 100) {
                dark = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (dark) {
            if (start < 0)
                start = x;
            lastDark = x;
        } else if (start >= 0 && (x - lastDark > gap || x == strip.width())) {
            words.emplace_back(origin.x() + start, origin.y() + top, lastDark - start + 1,
                               bottom - top + 1);
            start = -1;
            top = strip.height();
            bottom = -1;
        }
    }
    return words;
}

QRect colourBox(const QImage& image, QRgb colour, const QRect& area)
{
    QRect box;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (const QRgb c = image.pixel(x, y); std::abs(qRed(c) - qRed(colour)) <= 40 &&
                                                  std::abs(qGreen(c) - qGreen(colour)) <= 40 &&
                                                  std::abs(qBlue(c) - qBlue(colour)) <= 40)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage resourcePicture(const std::string& relative)
{
    QImage image(QString::fromStdString(std::string(CORVANE_PICTURES_DIR) + "/" + relative));
    EXPECT_FALSE(image.isNull()) << "no picture " << relative;
    return image;
}

IconSeen findIcon(const QImage& screen, const BarIcon& icon, const QRect& area)
{
    IconSeen seen;
    for (const bool enabled : {true, false}) {
        const QImage& picture = enabled ? icon.enabled : icon.disabled;
        if (picture.isNull())
            continue;
        for (const bool pressed : {false, true}) {
            IconLook look = iconLook(picture, icon.size, pressed);
            // An icon with the keyboard's focus draws a dotted frame a pixel inside its edge:
            // those pixels tell nothing of the icon.
            const QRect frame =
                QRect(QPoint(1, 1), icon.size - QSize(3, 3)).translated(-look.offset);
            const auto onFrame = [&](int x, int y) {
                const bool across = x >= frame.left() && x <= frame.right();
                const bool down = y >= frame.top() && y <= frame.bottom();
                return ((x == frame.left() || x == frame.right()) && down) ||
                       ((y == frame.top() || y == frame.bottom()) && across);
            };
            for (int y = 0; y < look.image.height(); ++y)
                for (int x = 0; x < look.image.width(); ++x)
                    if (onFrame(x, y))
                        look.image.setPixel(x, y, qRgba(0, 0, 0, 0));
            if (const auto at = findPicture(screen, look.image, area)) {
                seen.found = true;
                seen.at = *at - look.offset;
                seen.enabled = enabled;
                seen.pressed = pressed;
                return seen;
            }
        }
    }
    return seen;
}

BarDriver::BarDriver(Desktop& desktop, std::vector<BarIcon> icons, QRect area, QRect watched)
    : d_(desktop), icons_(std::move(icons)), area_(area), watched_(watched)
{
}

const BarIcon* BarDriver::icon(int index) const
{
    for (const auto& i : icons_)
        if (i.index == index)
            return &i;
    return nullptr;
}

bool BarDriver::findAll(std::map<int, IconSeen>& seen)
{
    std::string missing;
    const bool all = d_.poll(
        [&] {
            const QImage screen = d_.screen();
            missing.clear();
            seen.clear();
            for (const auto& i : icons_) {
                seen[i.index] = findIcon(screen, i, area_);
                if (!seen[i.index].found)
                    missing += " " + std::to_string(i.index);
            }
            return missing.empty();
        },
        corvane::testing::WindowWait);
    if (!all)
        ADD_FAILURE() << "icons not seen on the screen:" << missing
                      << "; screenshot: " << d_.keepScreenshot("icons-missing").string();
    return all;
}

namespace {

std::set<unsigned long> ids(const std::vector<Shown>& windows)
{
    std::set<unsigned long> result;
    for (const auto& w : windows)
        result.insert(w.id);
    return result;
}

} // namespace

Effect BarDriver::clickAndAwait(int index, const IconSeen& at, std::chrono::milliseconds limit)
{
    Effect effect;
    const BarIcon* i = icon(index);
    if (!i)
        return effect;
    const auto before = ids(d_.shown());
    const unsigned long focusBefore = d_.focus();
    const auto popupsBefore = d_.popups();
    // What the window shows once it is drawn whole (a preview's first frames come late).
    const QImage watchedBefore = d_.settled(watched_);
    d_.click(centre(at.rect(i->size)));
    // Away from the bar, as a hand moves on: a tooltip resting over the window is no effect.
    d_.moveTo(QPoint(0, 0));
    std::optional<Shown> came;
    effect.seen = d_.poll(
        [&] {
            for (const auto& w : d_.shown())
                if (!before.contains(w.id)) {
                    came = w;
                    return true;
                }
            // A menu opened at the pointer may stand outside the region watched.
            for (const QRect& p : d_.popups())
                if (std::find(popupsBefore.begin(), popupsBefore.end(), p) == popupsBefore.end()) {
                    effect.menu = true;
                    return true;
                }
            return d_.grab(watched_) != watchedBefore;
        },
        limit);
    if (!effect.seen) {
        ADD_FAILURE() << "icon " << index << " clicked at " << centre(at.rect(i->size)).x() << ','
                      << centre(at.rect(i->size)).y()
                      << ": nothing came of it; shown: " << d_.describe() << "; screenshot: "
                      << d_.keepScreenshot("icon-" + std::to_string(index)).string();
        return effect;
    }
    if (!came) {
        // The change is drawn whole before the next step looks. A window's pixels can come
        // before the window manager lists it: what covers the region may be a new window.
        d_.settled(watched_);
        for (const auto& w : d_.shown())
            if (!before.contains(w.id))
                came = w;
    }
    if (!came) {
        effect.changed = !effect.menu;
        return effect;
    }
    // A box or window came up: the test has seen the command run; close it as a user would.
    effect.window = came->title;
    // The key goes where the focus is: wait until the window manager gave it the new window. A
    // window that never takes it is not closed by keys, which would close the program's own.
    if (!d_.poll([&] { return d_.focus() == came->id; })) {
        ADD_FAILURE() << "icon " << index << ": \"" << came->title
                      << "\" came up without the focus; shown: " << d_.describe()
                      << "; screenshot: "
                      << d_.keepScreenshot("unfocused-" + std::to_string(index)).string();
        return effect;
    }
    // A box is closed by Escape, a window of its own (a preview, a guide) by the window manager.
    if (d_.isDialog(came->id)) {
        d_.key(XK_Escape);
        if (!d_.poll([&] { return !d_.find([&](const Shown& s) { return s.id == came->id; }); },
                     std::chrono::seconds(10)))
            d_.keyWith(XK_Alt_L, XK_F4);
    } else {
        d_.keyWith(XK_Alt_L, XK_F4);
    }
    d_.waitUntilGone(came->id);
    // Whatever else it opened goes too (a program started by the command).
    for (int round = 0; round < 5; ++round) {
        std::optional<Shown> extra;
        for (const auto& w : d_.shown())
            if (!before.contains(w.id))
                extra = w;
        if (!extra || before.contains(d_.focus()))
            break;
        d_.keyWith(XK_Alt_L, XK_F4);
        d_.waitUntilGone(extra->id);
    }
    // The window answers again once the window manager has given it back the focus and it has
    // drawn itself whole; what it shows may differ from before (a list the command filled anew).
    d_.poll([&] { return d_.focus() == focusBefore; });
    d_.settled(watched_);
    return effect;
}

void BarDriver::closeMenu(const std::vector<QRect>& popupsBefore, const std::string& what)
{
    if (d_.popups() == popupsBefore)
        return;
    d_.key(XK_Escape);
    EXPECT_TRUE(d_.waitFor(what + "'s menu to close", [&] { return d_.popups() == popupsBefore; }));
    std::map<int, IconSeen> redrawn;
    findAll(redrawn);
}

void BarDriver::clickDisabled(int index, const IconSeen& at, int witness, const IconSeen& witnessAt)
{
    const BarIcon* i = icon(index);
    if (!i)
        return;
    const auto before = ids(d_.shown());
    d_.click(centre(at.rect(i->size)));
    // Events reach the program in order: once the witness's effect is seen, the disabled icon's
    // click was handled before it.
    const Effect e = clickAndAwait(witness, witnessAt);
    EXPECT_TRUE(e.seen);
    EXPECT_TRUE(e.changed) << "the disabled icon " << index << " or the witness " << witness
                           << " opened \"" << e.window << "\"";
}

bool BarDriver::expectInPlace(const std::map<int, IconSeen>& first, const std::string& after)
{
    // A window that closed over the bar is drawn again first: the places are compared once all
    // stand where they stood, or when the time is out.
    const auto inPlace = [&](const QImage& screen) {
        for (const auto& i : icons_)
            if (const auto f = first.find(i.index); f != first.end()) {
                const IconSeen s = findIcon(screen, i, area_);
                if (!s.found || s.at != f->second.at)
                    return false;
            }
        return true;
    };
    QImage screen;
    d_.poll(
        [&] {
            screen = d_.screen();
            return inPlace(screen);
        },
        corvane::testing::WindowWait);
    bool moved = false;
    std::ostringstream out;
    for (const auto& i : icons_) {
        const IconSeen s = findIcon(screen, i, area_);
        const auto f = first.find(i.index);
        if (f == first.end())
            continue;
        if (!s.found || s.at != f->second.at) {
            moved = true;
            out << " icon " << i.index << " first at " << f->second.at.x() << ','
                << f->second.at.y();
            if (s.found)
                out << ", now at " << s.at.x() << ',' << s.at.y() << ";";
            else
                out << ", now not seen;";
        }
    }
    if (moved)
        ADD_FAILURE() << "after " << after << ":" << out.str()
                      << " screenshot: " << d_.keepScreenshot("moved").string();
    return !moved;
}

} // namespace corvane::desktop
