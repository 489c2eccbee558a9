// glimra32 as installed, on a desktop of its own: the first-run pages passed by keys, a browser
// row chosen by the mouse and by the arrow keys, and a menu command by the mouse.
#include "Desktop.h"

#include "corvane/support/Procedures.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <string>

using namespace corvane::desktop;
using namespace std::chrono_literals;

namespace {

constexpr const char* Program = "C:\\CORVANE\\GLIMRA32\\glimra32.exe";
constexpr const char* Robot = "C:\\CORVANE\\ELEMENTS\\ROBOT.POL";
constexpr const char* Viewer = "Corvane GLIMRA32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]";
constexpr QRgb Selection = 0x308cc6;

class GlimraDesktop : public DesktopTest
{
};

} // namespace

TEST_F(GlimraDesktop, FirstRunPagesArePassedByKeys)
{
    desktop.start(Program, {Robot});
    // Next, then Finish: the keypad's Enter with NumLock off, the main Enter after.
    desktop.setNumLock(false);
    ASSERT_TRUE(desktop.onPage("Welcome", "the introduction", [&] { desktop.key(XK_KP_Enter); }));
    ASSERT_TRUE(desktop.onPage("Welcome", "the last page", [&] { desktop.key(XK_Return); }));
    const auto main = desktop.waitForTitle(Viewer, 120s);
    ASSERT_TRUE(main);
    EXPECT_FALSE(desktop.find([](const Shown& s) { return s.title == "Welcome"; }));
    EXPECT_EQ(corvane::support::ReadIni("C:\\CORVANE\\GLIMRA32\\", "glimra32.ini", "General",
                                        "Configured"),
              "1");
}

TEST_F(GlimraDesktop, BrowserRowByTheMouseAndTheArrowKeysAndAMenuCommandByTheMouse)
{
    configureGlimra();
    desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Viewer, 120s);
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The browser's chosen row (the first polygon at the start) is the one filled with the
    // selection colour in the right quarter, below the tool rows.
    const QRect browser(g.x() + g.width() * 3 / 4, g.y() + g.height() / 6, g.width() / 4,
                        g.height() * 7 / 12);
    QRect first;
    ASSERT_TRUE(desktop.waitFor("the browser's chosen row", [&] {
        first = colourBox(desktop.screen(), Selection, browser);
        return !first.isEmpty();
    }));
    // The mouse on the row three rows further down chooses it.
    const int row = first.height() + 1;
    const QPoint third(first.center().x(), first.center().y() + 3 * row);
    desktop.click(third);
    QRect chosen;
    EXPECT_TRUE(desktop.waitFor("the clicked row chosen",
                                [&] {
                                    chosen = colourBox(desktop.screen(), Selection, browser);
                                    return chosen.contains(third) &&
                                           !chosen.contains(first.center());
                                }))
        << "first " << first.x() << "," << first.y() << " " << first.width() << "x"
        << first.height() << " chosen " << chosen.x() << "," << chosen.y() << " " << chosen.width()
        << "x" << chosen.height() << " third " << third.x() << "," << third.y();
    // Up arrow: the row above, on the keypad with NumLock on and Shift (as the arrow).
    desktop.setNumLock(true);
    desktop.key(XK_KP_8, true);
    const QPoint second(third.x(), third.y() - row);
    EXPECT_TRUE(desktop.waitFor("the row above chosen",
                                [&] {
                                    chosen = colourBox(desktop.screen(), Selection, browser);
                                    return chosen.contains(second) && !chosen.contains(third);
                                }))
        << "chosen at " << chosen.y();
    desktop.setNumLock(false);

    // Help's last command by the mouse opens its box owned by the viewer; Escape closes it.
    const auto words = desktop.menuTitles(*main, 5);
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(desktop.lastMenuCommand(words.back()));
    const auto box = desktop.waitForWindow("a box owned by the viewer",
                                           [&](const Shown& s) { return s.owner == main->id; });
    ASSERT_TRUE(box);
    desktop.waitFor("the box to have the focus", [&] { return desktop.focus() == box->id; });
    desktop.key(XK_Escape);
    EXPECT_TRUE(desktop.waitUntilGone(box->id));
}
