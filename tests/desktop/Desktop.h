#pragma once
// A desktop of its own for one test process: an Xvfb display with openbox on it, the installed
// programs started there, input only through XTest and what is seen only read from the X server.
// The programs are other processes: their controls are found on the screen (pictures the
// programs draw, places their layout gives) and their state from their windows.
#include "corvane/testing/Waits.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace corvane::testing {
class ManagedDisplay;
}

namespace corvane::desktop {

// One top-level client window as the window manager lists it.
struct Shown
{
    unsigned long id = 0;
    std::string title;
    QRect geometry;          // the client area in root coordinates
    unsigned long owner = 0; // WM_TRANSIENT_FOR, 0 for none
    long long pid = -1;      // _NET_WM_PID, -1 when not set
};

// The installed suite: a fresh sandbox from the installer, with the built programs.
void installSuite();
// A program configured so that it starts without its first-run pages.
void configureRasqed();
void configureTrellon();
void configureGlimra();

class Desktop
{
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Empty when the display and its window manager are up; else why not.
    const std::string& error() const { return error_; }
    // The desktops of this process now: each has an Xvfb and an openbox of its own.
    static int alive() { return alive_; }

    // Starts a program of the sandbox (its Windows path) with arguments on this display.
    pid_t start(const std::string& windowsProgram, const std::vector<std::string>& args = {});
    // Ends a started program (and what it started) if it still runs; true when it had ended
    // by itself.
    bool ended(pid_t pid, std::chrono::milliseconds wait = corvane::testing::WindowWait);
    void stop(pid_t pid);

    // Shown (mapped and viewable) top-level client windows, bottom to top as the window manager
    // stacks them (_NET_CLIENT_LIST_STACKING).
    std::vector<Shown> shown();
    // The window manager's stacking order of its clients, bottom to top, shown or not.
    std::vector<unsigned long> stacking();

    // Waits until the predicate holds for the X state, up to the time limit; polls after each
    // batch of X events (or every few dozen milliseconds when none come). On timeout the test
    // fails with what was awaited and what was seen, and a screenshot is kept.
    bool waitFor(const std::string& what, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = corvane::testing::WindowWait);
    // The first shown window the predicate accepts, waited for.
    // The same wait without a failure: false when the time ran out.
    bool poll(const std::function<bool()>& done,
              std::chrono::milliseconds limit = corvane::testing::WindowWait);
    std::optional<Shown>
    waitForWindow(const std::string& what, const std::function<bool(const Shown&)>& accept,
                  std::chrono::milliseconds limit = corvane::testing::WindowWait);
    std::optional<Shown>
    waitForTitle(const std::string& title,
                 std::chrono::milliseconds limit = corvane::testing::WindowWait);
    bool waitUntilGone(unsigned long window,
                       std::chrono::milliseconds limit = corvane::testing::WindowWait);
    std::optional<Shown> find(const std::function<bool(const Shown&)>& accept);

    // Mapped override-redirect windows (menus, tooltips), bottom to top.
    std::vector<QRect> popups();
    // The keys given to the page of an assistant (a window of that title) once it has the focus,
    // and waited until the page turned (the text along its top changed) or closed.
    bool onPage(const std::string& title, const std::string& what,
                const std::function<void()>& keys);
    // The titles of the window's menu bar, left to right.
    std::vector<QRect> menuTitles(const Shown& window, std::size_t count);
    // Closes a window as a person does: its title bar clicked when it has not the focus, then
    // Alt+F4 (openbox's close); waits until it is gone.
    bool closeWindow(const Shown& window);
    // Opens the menu under the menu bar's title and clicks its last command, by the mouse.
    bool lastMenuCommand(const QRect& title);
    // The window that has the keyboard focus, or the client window holding it.
    unsigned long focus();
    // Whether the window manager is told the window is a dialog (_NET_WM_WINDOW_TYPE).
    bool isDialog(unsigned long window);

    // The pointer moved to a screen point; the button pressed and released there (as many times
    // as asked: twice is a double click).
    void moveTo(QPoint at);
    void click(QPoint at, unsigned button = 1, int times = 1);
    void doubleClick(QPoint at) { click(at, 1, 2); }
    // A key as the keyboard gives it: its keycode, with Shift held when asked or when the
    // keysym lies on the shifted level of its key.
    void key(unsigned long keysym, bool shift = false);
    void keyWith(unsigned long modifierKeysym, unsigned long keysym);
    void setNumLock(bool on);
    bool numLock();

    // What the screen shows now, or part of it, in root coordinates.
    QImage screen();
    QImage grab(const QRect& area);
    // What an area shows once it is drawn whole: the same in two looks one after the other
    // (within a few seconds; what it shows then when it never stays still).
    QImage settled(const QRect& area);
    // For waitFor: true once the area has shown the same for the quiet time in a row. A picture
    // that a timer redraws changes within it; one that stopped shows no change of its own.
    std::function<bool()> staysStill(const QRect& area, std::chrono::milliseconds quiet);
    // Keeps a screenshot in the test's temporary folder and returns its path.
    std::filesystem::path keepScreenshot(const std::string& why);
    // A short description of the shown windows, for failure messages.
    std::string describe();

    // Lets the X server answer everything sent so far and reads the events that came.
    void sync();

private:
    void fail(const std::string& what);

    static inline int alive_ = 0;
    std::string error_;
    std::unique_ptr<corvane::testing::ManagedDisplay> x_;
    void* display_ = nullptr;
    std::vector<pid_t> started_;
    int shots_ = 0;
    // Where and when the last click's press reached the server.
    QPoint lastPress_{-1000, -1000};
    std::chrono::steady_clock::time_point lastPressTime_;
};

// The cases' fixture: a desktop of their own and the installed suite. A desktop that cannot be set
// up (no Xvfb, no openbox) fails the case with the reason, so that a bare machine is not green.
class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override;

    Desktop desktop;
};

// Where a picture is drawn on the screen: the top-left corner of the first place inside area
// where every opaque pixel of the picture matches the screen within a small tolerance.
std::optional<QPoint> findPicture(const QImage& screen, const QImage& picture, const QRect& area);
// The picture as a picture-button icon of that pixel size draws it (the border of the pressed
// look takes two pixels on each side, and the picture is scaled down to what is left), on a
// transparent ground, with its offset inside the icon.
struct IconLook
{
    QImage image;
    QPoint offset;
};
IconLook iconLook(const QImage& picture, QSize iconSize, bool pressed);

// The words of a menu bar drawn in dark text on a light ground: each word's rectangle, left to
// right, found from the columns that hold dark pixels.
std::vector<QRect> darkWords(const QImage& strip, QPoint origin, int gap = 6);
// The bounding box of the pixels of about one colour (a selection's fill, shaded or not) inside an
// area of an image, empty when none.
QRect colourBox(const QImage& image, QRgb colour, const QRect& area);

// A rectangle's centre.
inline QPoint centre(const QRect& r)
{
    return {r.x() + r.width() / 2, r.y() + r.height() / 2};
}

} // namespace corvane::desktop

namespace corvane::desktop {

// One icon of a picture-button bar: its pictures as the program gives them and its size.
struct BarIcon
{
    int index = 0;
    QImage enabled, disabled; // disabled may be null: a greyed form is drawn, not searched
    QSize size;
};
// Where an icon is seen: its top-left corner on the screen, whether it shows its enabled
// picture and whether it shows the pressed look.
struct IconSeen
{
    bool found = false;
    QPoint at;
    bool enabled = false;
    bool pressed = false;
    QRect rect(QSize size) const { return {at, size}; }
};
IconSeen findIcon(const QImage& screen, const BarIcon& icon, const QRect& area);

// A picture of the sources' resources (CORVANE_PICTURES_DIR/<relative>).
QImage resourcePicture(const std::string& relative);

// What a click on an icon did, seen from outside: a window that came up (then closed again by
// Escape, as a user closes a box), a menu that came up (left open for the caller), or a change of
// the window's pixels in the region watched.
struct Effect
{
    bool seen = false;
    std::string window; // the title of the window that came up, empty when none
    bool menu = false;
    bool changed = false;
};

class BarDriver
{
public:
    // icons: the bar; area: where on the screen they are searched; watched: the part of the main
    // window whose change counts as the command's effect (the bar and the status line left out,
    // as hovering changes them).
    BarDriver(Desktop& desktop, std::vector<BarIcon> icons, QRect area, QRect watched);

    // Every icon found, or a failure naming those that are not.
    bool findAll(std::map<int, IconSeen>& seen);
    // Clicks the icon at its centre with the real pointer and waits for an effect; a window that
    // came up is closed with Escape (Alt+F4 when Escape does not close it) and the wait goes on
    // until the window shows again what it showed before. Fails when nothing happens.
    Effect clickAndAwait(int index, const IconSeen& at,
                         std::chrono::milliseconds limit = corvane::testing::WindowWait);
    // A menu that came up since popupsBefore is closed as a user closes it, by Escape, and the
    // icons it covered are drawn again before their places are compared.
    void closeMenu(const std::vector<QRect>& popupsBefore, const std::string& what);
    // The same click on a disabled icon: nothing may come of it. Checked by a second, enabled
    // icon clicked after it, whose effect must be the first thing that happens.
    void clickDisabled(int index, const IconSeen& at, int witness, const IconSeen& witnessAt);
    // No icon moved from where it was seen first (the look may change, the place may not).
    bool expectInPlace(const std::map<int, IconSeen>& first, const std::string& after);

    const BarIcon* icon(int index) const;

private:
    Desktop& d_;
    std::vector<BarIcon> icons_;
    QRect area_, watched_;
};

} // namespace corvane::desktop
