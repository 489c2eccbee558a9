#include "RangeSpinner.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

namespace corvane::desktop {

namespace {

struct Input
{
    const char* name;
    unsigned button; // as X numbers them: 4 and 5 are the wheel's notches up and down
};

constexpr Input Inputs[] = {{"the left button", 1},
                            {"the middle button", 2},
                            {"the right button", 3},
                            {"the wheel turned up", 4},
                            {"the wheel turned down", 5}};

std::vector<Shown> others(Desktop& desktop, const RangeSpinner& s)
{
    std::vector<Shown> result;
    for (const auto& w : desktop.shown())
        if (!s.windows.contains(w.id))
            result.push_back(w);
    return result;
}

// The step an input makes: the left button by its arrow, the wheel by its turn (up lowers, as
// the top arrow does); the other buttons none.
int stepOf(const Input& input, bool raising)
{
    switch (input.button) {
    case 1:
        return raising ? 1 : -1;
    case 4:
        return -1;
    case 5:
        return 1;
    default:
        return 0;
    }
}

} // namespace

void stepAtBothEnds(Desktop& desktop, const RangeSpinner& s)
{
    // The arrows: the top and the bottom quarter of the bar.
    const QPoint top(s.bar.center().x(), s.bar.top() + s.bar.height() / 4);
    const QPoint bottom(s.bar.center().x(), s.bar.bottom() - s.bar.height() / 4);
    for (const int end : {s.lowest, s.highest}) {
        s.type(end);
        const QImage atEnd = desktop.settled(s.box);
        for (const bool raising : {false, true}) {
            for (const Input& input : Inputs) {
                const std::string what = std::string(input.name) + " on the " +
                                         (raising ? "bottom" : "top") + " arrow at " +
                                         std::to_string(end);
                SCOPED_TRACE(what);
                const auto popupsBefore = desktop.popups();
                const unsigned long focusBefore = desktop.focus();
                desktop.click(raising ? bottom : top, input.button);
                if (input.button == 3) {
                    // The bar's menu: closed as it came, nothing chosen.
                    EXPECT_TRUE(desktop.waitFor("the bar's menu",
                                                [&] { return desktop.popups() != popupsBefore; }));
                    desktop.key(XK_Escape);
                    EXPECT_TRUE(desktop.waitFor("the bar's menu to close",
                                                [&] { return desktop.popups() == popupsBefore; }));
                }
                const int target = end + stepOf(input, raising);
                const bool inBar = target >= s.barMinimum && target <= s.barMaximum;
                const bool refused = inBar && s.boxBelowLowest && target < s.lowest;
                const bool moved = inBar && !refused && target != end;
                if (refused) {
                    const auto box = desktop.waitForWindow(
                        "the box that refuses " + std::to_string(target),
                        [&](const Shown& w) { return !s.windows.contains(w.id); });
                    if (!box)
                        return;
                    EXPECT_EQ(others(desktop, s).size(), 1u) << desktop.describe();
                    desktop.waitFor("the box to have the focus",
                                    [&] { return desktop.focus() == box->id; });
                    desktop.key(XK_Return);
                    if (!desktop.waitUntilGone(box->id))
                        return;
                    // As the box goes the window manager passes the focus through windows of
                    // its own: a key typed meanwhile is lost, for a person as for the test.
                    EXPECT_TRUE(desktop.waitFor("the focus back where it was before the box",
                                                [&] { return desktop.focus() == focusBefore; }));
                }
                // The program answers what comes next, and no box stands in its way.
                const bool answered = s.answers();
                EXPECT_TRUE(answered)
                    << "the program did not answer after " << what
                    << "; shown: " << desktop.describe()
                    << "; screenshot: " << desktop.keepScreenshot("unanswered").string();
                EXPECT_TRUE(others(desktop, s).empty()) << desktop.describe();
                if (!answered || !others(desktop, s).empty())
                    return;
                const QImage after = desktop.settled(s.box);
                if (moved) {
                    EXPECT_NE(after, atEnd) << "no step to " << target;
                    s.type(end);
                }
                EXPECT_EQ(desktop.settled(s.box), atEnd)
                    << "the box does not show " << end
                    << " again; screenshot: " << desktop.keepScreenshot("box").string();
            }
        }
    }
}

} // namespace corvane::desktop
