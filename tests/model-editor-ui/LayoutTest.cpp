// The main window's layout rules: panels by window size and splitters, single and quad view
// rectangles, view origins, the splitter limits by screen class and the preview's rectangle.
#include "corvane/trellon/ui/MainLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane::trellon::ui;
using corvane::platform::TwipsRect;

namespace {

WindowMeasures window(int innerWidth, int innerHeight)
{
    return {innerWidth + 2 * FrameSide, innerHeight + FrameTop + FrameSide, innerWidth, innerHeight,
            design::StatusHeight};
}

} // namespace

TEST(MainLayout, RightHandPanelKeepsItsWidthAtTheInnerRightEdge)
{
    struct Case
    {
        int innerWidth, innerHeight, splitterH, splitterV;
    };
    for (const Case c : {Case{14385, 10185, 2275, 7400}, Case{11385, 10185, 2275, 7400},
                         Case{18000, 14000, 3345, 6450}, Case{9000, 7000, 2480, 3100}}) {
        const auto w = window(c.innerWidth, c.innerHeight);
        const auto p = layoutPanels(w, c.splitterH, c.splitterV);
        SCOPED_TRACE(c.innerWidth);
        EXPECT_EQ(p.Tright.left, c.innerWidth - c.splitterH);
        EXPECT_EQ(p.Tright.left + p.Tright.width, c.innerWidth);
        EXPECT_EQ(p.Tright.height, w.outerHeight - 675 - design::StatusHeight);
        EXPECT_EQ(p.Tright.height, c.innerHeight - design::StatusHeight);
        EXPECT_EQ(p.OBList, (TwipsRect{p.Tright.left, 720, c.splitterH - 200, c.splitterV - 720}));
        EXPECT_EQ(p.T0, (TwipsRect{c.innerWidth - 2275, 0, 2175, 495}));
        EXPECT_EQ(p.CaptionsFrame, (TwipsRect{c.innerWidth - 4225, 0, 1950, 435}));
        EXPECT_EQ(p.TH, (TwipsRect{p.T0.left, 495, 2175, 255}));
        EXPECT_EQ(p.VertSplitter, (TwipsRect{p.Tright.left, c.splitterV, c.splitterH, 100}));
        EXPECT_EQ(p.TIso, (TwipsRect{p.T0.left, c.splitterV + 100, 2115, 915}));
        // The tool panels sit on the status bar, left of the right-hand panel.
        EXPECT_EQ(p.TF, (TwipsRect{0, p.Tright.height - 1275, p.Tright.left - 30, 1275}));
        EXPECT_EQ(p.FrameTextured.left, std::max(5610, p.TF.width - 2295));
        EXPECT_EQ(p.FrameFlat.left, p.FrameTextured.left);
        EXPECT_EQ(p.Tleft, (TwipsRect{0, 500, 500, p.TF.top - 500}));
        EXPECT_EQ(p.Tstats.top, p.Tleft.height - 3000);
        EXPECT_EQ(p.TBMain.width, p.TF.width - 100);
        EXPECT_EQ(p.imgSplitter, (TwipsRect{p.Tright.left - 125, 0, 125, p.Tright.height}));
    }
}

TEST(MainLayout, ANarrowerWindowShrinksTheViewsNotThePanel)
{
    const auto wide = layoutPanels(window(14385, 10185), 3000, 5000);
    const auto narrow = layoutPanels(window(11385, 10185), 3000, 5000);
    EXPECT_EQ(narrow.Tright.width, wide.Tright.width);
    EXPECT_EQ(narrow.Tright.left, wide.Tright.left - 3000);
    EXPECT_EQ(narrow.TF.width, wide.TF.width - 3000);
    EXPECT_EQ(singleSize(window(11385, 10185), narrow).width,
              singleSize(window(14385, 10185), wide).width - 3000);
}

TEST(MainLayout, SingleAndQuadRectangles)
{
    const auto w = window(14385, 10185);
    const auto p = layoutPanels(w, 3000, 5000);
    // Inner 14385 x 10185, Tright 3000 wide, Tleft 500, TBMain 435, TF 1275, status 285.
    EXPECT_EQ(singleSize(w, p), (TwipsRect{550, 485, 14385 - 3565, 10185 - 1995 - 95}));
    const int qw = (14385 - 3650) / 2;
    const int qh = (10185 - 1995) / 2 - 95;
    const TwipsRect a{550, 485, qw, qh}, b{qw + 650, 485, qw, qh}, c{550, 435 + qh + 150, qw, qh},
        d{qw + 650, 435 + qh + 150, qw, qh};
    EXPECT_EQ(quadLayout(w, p, false), (ViewRects{a, b, c, d}));
    // New view orientation: XZ top left, ZY top right, XY bottom left, ISO bottom right.
    EXPECT_EQ(quadLayout(w, p, true), (ViewRects{c, a, b, d}));
    // 100 twips between the columns and between the rows.
    EXPECT_EQ(b.left - (a.left + a.width), 100);
    EXPECT_EQ(c.top - (a.top + a.height), 100);
}

TEST(MainLayout, ViewOriginsAtTheCentreKeepTheScale)
{
    const auto s = centerViewOrigin(initialViewScale({0, 0, 9000, 6000}));
    EXPECT_DOUBLE_EQ(s.width, 9.0);
    EXPECT_DOUBLE_EQ(s.height, 6.0);
    EXPECT_DOUBLE_EQ(s.left, -4.5);
    EXPECT_DOUBLE_EQ(s.top, -3.0);
}

TEST(MainLayout, ScreenClasses)
{
    EXPECT_EQ(screenClass(9600), ScreenClass::Small);
    EXPECT_EQ(screenClass(10500), ScreenClass::Small);
    EXPECT_EQ(screenClass(10501), ScreenClass::Medium);
    EXPECT_EQ(screenClass(13000), ScreenClass::Medium);
    EXPECT_EQ(screenClass(13001), ScreenClass::Large);
    EXPECT_EQ(screenClass(19200), ScreenClass::Large);
}

TEST(MainLayout, SplitterLimitsByScreenClass)
{
    struct Case
    {
        ScreenClass screen;
        int left, top, outerWidth, outerHeight;
        int wantLeft, wantTop;
    };
    const auto S = ScreenClass::Small, M = ScreenClass::Medium, L = ScreenClass::Large;
    for (const Case c : {
             // Inside every limit: unchanged.
             Case{L, 9000, 5000, 15000, 11000, 9000, 5000},
             Case{M, 6000, 6690, 12000, 8700, 6000, 6690},
             // Small screen: left 5450..7315, top 2000..4900.
             Case{S, 8000, 6000, 10500, 7200, 7315, 4900},
             Case{S, 3000, 500, 9600, 7200, 5450, 2000}, // 5445 moved on to the drag limit
             // Medium: the lower bound of the top is 6700.
             Case{M, 6000, 7000, 12000, 9000, 6000, 6700},
             Case{M, 9500, 3000, 12000, 9000, 9175, 3000},
             // Large: up to 13080 and 9220.
             Case{L, 14000, 9500, 19200, 14000, 13080, 9220},
             // The drag rule then holds a correction inside the window.
             Case{L, 14000, 5000, 15000, 11000, 12600, 5000},
             Case{S, 8000, 5000, 9600, 6500, 7200, 4500},
         }) {
        const auto r = splitterLimits(c.screen, c.left, c.top, c.outerWidth, c.outerHeight);
        EXPECT_EQ(r.left, c.wantLeft) << c.left << " in " << c.outerWidth;
        EXPECT_EQ(r.top, c.wantTop) << c.top << " in " << c.outerHeight;
        EXPECT_EQ(r.correctedLeft, c.left != c.wantLeft);
        EXPECT_EQ(r.correctedTop, c.top != c.wantTop);
    }
}

TEST(MainLayout, TheToolPanelsKeepTheirLeastWidthWhateverTheScreensTable)
{
    constexpr int Tools = 10785, Least = Tools + design::ToolPanelsGap;
    struct Case
    {
        ScreenClass screen;
        int left, outerWidth;
        int wantLeft;
    };
    const auto S = ScreenClass::Small, M = ScreenClass::Medium, L = ScreenClass::Large;
    for (const Case c : {
             // Left of the least: moved to it on every screen, past the table's upper bound.
             Case{L, 6000, 20000, Least},
             Case{M, 9000, 13300, Least},
             Case{S, 7000, 13300, Least},
             Case{S, 12000, 13300, Least},
             // Right of it: the table and the drag rule as before.
             Case{L, 12000, 20000, 12000},
             Case{L, 14000, 20000, 13080},
             // A window too narrow for both: the right-hand panel keeps its narrowest.
             Case{L, 6000, 12000, 9600},
         }) {
        const int leastLeft = leastPanelLeft(Tools, c.outerWidth);
        const auto r = splitterLimits(c.screen, c.left, 5000, c.outerWidth, 11000, leastLeft);
        EXPECT_EQ(r.left, c.wantLeft) << c.left << " in " << c.outerWidth;
        EXPECT_EQ(r.correctedLeft, c.left != c.wantLeft) << c.left << " in " << c.outerWidth;
        // Settled: the answer passes the next check unchanged.
        const auto again = splitterLimits(c.screen, r.left, 5000, c.outerWidth, 11000, leastLeft);
        EXPECT_FALSE(again.correctedLeft) << c.left << " in " << c.outerWidth;
    }
}

TEST(MainLayout, TheLeastClientAreaHoldsTheToolsBesideTheNarrowestRightHandPanel)
{
    for (const int tools : {7905, 10785, 12000}) {
        SCOPED_TRACE(tools);
        const auto least = leastClientSize(tools, 2940);
        const auto w = window(least.width, least.height);
        EXPECT_EQ(leastPanelLeft(tools, w.outerWidth), tools + design::ToolPanelsGap);
        const auto p = layoutPanels(w, w.innerWidth - leastPanelLeft(tools, w.outerWidth), 2000);
        EXPECT_EQ(p.TF.width, tools);
        // The view status stands whole under the left column's tools, above the tool panels.
        EXPECT_EQ(p.Tstats.top, 2940);
        EXPECT_EQ(p.Tleft.top + p.Tleft.height, p.TF.top);
        // One pixel narrower and the tools lose room.
        EXPECT_LT(leastPanelLeft(tools, w.outerWidth - 15), tools + design::ToolPanelsGap);
    }
}

TEST(MainLayout, SplittersOfATinyWindowSettleInOneRound)
{
    // Below 6945 twips wide the limits and the drag rule contradict each other: one round gives
    // a definite answer, and the same position in again gives the same answer out.
    const auto r = splitterLimits(ScreenClass::Small, 4000, 1000, 6000, 3500);
    const auto again = splitterLimits(ScreenClass::Small, r.left, r.top, 6000, 3500);
    EXPECT_EQ(r.left, 4500);
    EXPECT_EQ(r.top, 1500);
    EXPECT_EQ(again.left, r.left);
    EXPECT_EQ(again.top, r.top);
}

TEST(MainLayout, DragRules)
{
    EXPECT_EQ(dragLeft(3000, 15000), 5450);
    EXPECT_EQ(dragLeft(14000, 15000), 12600); // 2400 before the outer right edge
    EXPECT_EQ(dragLeft(9000, 15000), 9000);
    EXPECT_EQ(dragTop(1000, 11000), 2000);
    EXPECT_EQ(dragTop(10000, 11000), 9000);
    EXPECT_EQ(dragTop(6690, 11000), 6690);
    EXPECT_EQ(sizeControlsLeft(1000, 15000), 1500);
    EXPECT_EQ(sizeControlsLeft(14000, 15000), 13500);
    EXPECT_EQ(sizeControlsTop(1000, 9000), 1500);
    EXPECT_EQ(sizeControlsTop(8000, 9000), 7500);
}

TEST(MainLayout, PreviewPlacement)
{
    // The worked case: SplitterH 3000, SplitterV 5000, a window at 0, 0 and 15360 twips wide.
    const auto r = previewPlacement(0, 0, 15360, 10185, 285, 3000, 5000, 15, 15);
    EXPECT_EQ(r.x, 831);
    EXPECT_EQ(r.y, 448);
    EXPECT_EQ(r.width, 183);
    EXPECT_EQ(r.height, (10185 - 6720 + 285 - 50 + 7) / 15);
    // The window's place moves the preview with it.
    const auto moved = previewPlacement(1500, 3000, 15360, 10185, 285, 3000, 5000, 15, 15);
    EXPECT_EQ(moved.x, r.x + 100);
    EXPECT_EQ(moved.y, r.y + 200);
    // Halves go to the even neighbour.
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
}
