// trellon32 as installed, on a desktop of its own: the first-run pages passed by keys, and the
// embedded preview's place among the windows on ordinary starts and around a modal box opened
// from the menu by the mouse.
#include "Desktop.h"

#include "corvane/support/Procedures.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace corvane::desktop;
using namespace std::chrono_literals;

namespace {

constexpr const char* Program = "C:\\CORVANE\\TRELLON32\\trellon32.exe";
constexpr const char* Robot = "C:\\CORVANE\\ELEMENTS\\ROBOT.POL";
constexpr const char* Editor = "Corvane TRELLON32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]";

class TrellonDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.error().empty())
            GTEST_SKIP() << desktop.error();
        installSuite();
    }

    // Whether the window a stands above the window b in the window manager's stacking.
    bool above(unsigned long a, unsigned long b)
    {
        const auto order = desktop.stacking();
        const auto ia = std::find(order.begin(), order.end(), a);
        const auto ib = std::find(order.begin(), order.end(), b);
        return ia != order.end() && ib != order.end() && ia > ib;
    }

    Desktop desktop;
};

} // namespace

TEST_F(TrellonDesktop, FirstRunPagesArePassedByKeys)
{
    desktop.start(Program, {Robot});
    // The introduction: Enter on the keypad with NumLock on.
    desktop.setNumLock(true);
    ASSERT_TRUE(desktop.onPage("Welcome", "the introduction", [&] { desktop.key(XK_KP_Enter); }));
    // The textured view's two modes: the first choice has the focus, Space takes it, the keypad's
    // Enter with NumLock off goes on.
    desktop.setNumLock(false);
    ASSERT_TRUE(desktop.onPage("Welcome", "the textured view's page", [&] {
        desktop.key(XK_space);
        desktop.key(XK_KP_Enter);
    }));
    ASSERT_TRUE(desktop.onPage("Welcome", "the last page", [&] { desktop.key(XK_Return); }));
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    EXPECT_FALSE(desktop.find([](const Shown& s) { return s.title == "Welcome"; }));
    EXPECT_NE(corvane::support::ReadIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "General",
                                        "Configured"),
              "");
}

TEST_F(TrellonDesktop, PreviewStandsAboveTheEditorAndBelowAModalBox)
{
    configureTrellon();
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const pid_t pid = desktop.start(Program, {Robot});
        const auto main = desktop.waitForTitle(Editor, 120s);
        ASSERT_TRUE(main);
        const auto preview =
            desktop.waitForWindow("the preview owned by the editor", [&](const Shown& s) {
                return s.owner == main->id && s.title == "QUIB";
            });
        ASSERT_TRUE(preview);
        // Once the window manager has both, the preview stays above the editor.
        EXPECT_TRUE(desktop.waitFor(
            "the preview above the editor", [&] { return above(preview->id, main->id); }, 10s));
        if (start == 0) {
            // Help's last command by the mouse: the box stands above the preview while it is
            // open, and the preview comes back above the editor after.
            const auto words = desktop.menuTitles(*main, 7);
            ASSERT_FALSE(words.empty());
            ASSERT_TRUE(desktop.lastMenuCommand(words.back()));
            const auto box =
                desktop.waitForWindow("a box owned by the editor", [&](const Shown& s) {
                    return s.owner == main->id && s.id != preview->id;
                });
            ASSERT_TRUE(box);
            EXPECT_TRUE(desktop.waitFor("the box above the preview",
                                        [&] { return above(box->id, preview->id); }));
            desktop.waitFor("the box to have the focus",
                            [&] { return desktop.focus() == box->id; });
            desktop.key(XK_Escape);
            ASSERT_TRUE(desktop.waitUntilGone(box->id));
            EXPECT_TRUE(desktop.waitFor(
                "the preview above the editor again", [&] { return above(preview->id, main->id); },
                10s));
        }
        ASSERT_TRUE(desktop.closeWindow(*main));
        ASSERT_TRUE(desktop.ended(pid, 30s)) << "the editor did not end after its window closed";
    }
}
