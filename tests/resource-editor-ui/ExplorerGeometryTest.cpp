#include "corvane/rasq/ui/ExplorerGeometry.h"

#include <gtest/gtest.h>

using namespace corvane::rasq::ui;

TEST(ExplorerGeometry, SizeControlsLaysTreeSplitterListAndStripAroundTheSplitter)
{
    struct Row
    {
        double x;
        int width;
        double laidOut;
    };
    const Row rows[] = {
        {4200, 12000, 4200},                        // as passed
        {200, 12000, 1500},                         // not closer than 1500 to the left
        {1499, 12000, 1500}, {11000, 12000, 10500}, // not closer than 1500 to the right
        {2000, 2500, 1000},                         // a narrow window: the right limit wins
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "x " << r.x << " width " << r.width);
        ExplorerLayout l;
        l.blocks.height = 5000;
        double x = r.x;
        SizeControls(l, x, r.width);
        EXPECT_EQ(x, r.laidOut);
        const int lx = static_cast<int>(r.laidOut);
        EXPECT_EQ(l.blocks.left, 120);
        EXPECT_EQ(l.blocks.width, lx - 140);
        EXPECT_EQ(l.splitter.left, lx);
        EXPECT_EQ(l.splitter.height, 5000);
        EXPECT_EQ(l.elements.left, lx + 40);
        // The list and the strip end 200 twips short of the outer width.
        EXPECT_EQ(l.elements.left + l.elements.width, r.width - 200);
        EXPECT_EQ(l.preview.left, l.elements.left);
        EXPECT_EQ(l.preview.width, l.elements.width);
    }
}

TEST(ExplorerGeometry, ResizeUsesTheStoredSplitterAndFallsBackTo2500BelowThreeHundred)
{
    struct Row
    {
        const char* stored;
        double passed;
    };
    const Row rows[] = {{"4200", 4200}, {"200", 2500}, {"", 2500},      {"abc", 2500},
                        {"299", 2500},  {"300", 300},  {"6000.7", 6000}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        ExplorerLayout l;
        EXPECT_EQ(resizeLayout(l, 12000, 9000, r.stored), r.passed);
    }
}

TEST(ExplorerGeometry, ResizeSetsHeightsStripAndProgressFromTheOuterSize)
{
    ExplorerLayout l;
    resizeLayout(l, 12000, 9000, "4200");
    EXPECT_EQ(l.blocks, (TwipsRect{120, 480, 4060, 7515}));
    EXPECT_EQ(l.elements, (TwipsRect{4240, 480, 7560, 7515 - 975}));
    EXPECT_EQ(l.splitter, (TwipsRect{4200, 480, 135, 7515}));
    EXPECT_EQ(l.splitterBarHeight, 7515);
    // The strip begins where the list ends and ends where the status bar begins.
    EXPECT_EQ(l.preview, (TwipsRect{4240, 480 + 7515 - 975, 7560, 975}));
    EXPECT_EQ(l.preview.top + l.preview.height, 9000 - FrameTop - FrameSide - StatusBarHeight);
    EXPECT_EQ(l.progressWidth, 12000 - 6312 - 250);
    EXPECT_EQ(l.previewButtonsLeft, 7560 - 1450);
    // A taller status bar moves the bottoms of tree, list and strip up by what it adds.
    ExplorerLayout tall;
    resizeLayout(tall, 12000, 9000, "4200", StatusBarHeight + 120);
    EXPECT_EQ(tall.blocks.height, 7515 - 120);
    EXPECT_EQ(tall.elements.height, 7515 - 120 - 975);
    EXPECT_EQ(tall.preview.top, l.preview.top - 120);
}

TEST(ExplorerGeometry, SizesAControlCannotTakeLeaveItAsItWas)
{
    ExplorerLayout l;
    resizeLayout(l, 12000, 9000, "4200");
    const auto before = l;
    // Too low for the tree and too narrow for the progress bar.
    resizeLayout(l, 6000, 1400, "4200");
    EXPECT_EQ(l.blocks.height, before.blocks.height);
    EXPECT_EQ(l.elements.height, before.elements.height);
    EXPECT_EQ(l.progressWidth, before.progressWidth);
    EXPECT_EQ(l.blocks.width, 4200 - 140);
}

TEST(ExplorerGeometry, WindowsSmallerThanTheMinimumSnapBack)
{
    // The smallest height leaves the list no height and the strip whole below the toolbar.
    const int cases[][4] = {{2000, 1000, 3000, 2460},
                            {2999, 2600, 3000, 2600},
                            {4000, 2459, 4000, 2460},
                            {3000, 2460, 3000, 2460}};
    for (const auto& c : cases) {
        int w = c[0], h = c[1];
        enforceMinimumSize(w, h);
        EXPECT_EQ(w, c[2]);
        EXPECT_EQ(h, c[3]);
    }
}

TEST(ExplorerGeometry, TheDraggedBarStaysInsideTheWindowWithoutOtherLimits)
{
    EXPECT_EQ(dragBarLeft(4200, -5000, 12000), 0);
    EXPECT_EQ(dragBarLeft(4200, 9000, 12000), 12000);
    EXPECT_EQ(dragBarLeft(4200, -4000, 12000), 200);
    EXPECT_EQ(dragBarLeft(4200, 7500, 12000), 11700);
}

TEST(ExplorerGeometry, PreviewSquareSitsAboveTheStatusBarAtTheRightEdge)
{
    EXPECT_EQ(previewSquare({0, 0, 12000, 9000}, 255, 15, 15), (PixelRect{724, 514, 64, 64}));
    EXPECT_EQ(previewSquare({1500, 3000, 12000, 9000}, 255, 15, 15), (PixelRect{824, 714, 64, 64}));
    // Halves go to the even neighbour.
    EXPECT_EQ(previewSquare({0, 0, 1141, 2000}, 0, 2, 2).x, 0);
    EXPECT_EQ(previewSquare({0, 0, 1143, 2000}, 0, 2, 2).x, 2);
}

TEST(ExplorerGeometry, OuterRectangleAddsTheFrameTheRulesWereDrawnFor)
{
    EXPECT_EQ(outerFromClient(100, 50, 800, 600), (TwipsRect{1440, 60, 12120, 9750}));
    // The list's right edge (200 short of the outer width) lies 80 twips inside the client area.
    const auto o = outerFromClient(0, 0, 800, 600);
    ExplorerLayout l;
    resizeLayout(l, o.width, o.height, "4200");
    EXPECT_EQ(l.elements.left + l.elements.width, 800 * 15 - 80);
}

TEST(ExplorerGeometry, ToolbarButtonsStand420TwipsApart)
{
    EXPECT_EQ(toolbarButton(0), (TwipsRect{12, 12, 350, 350}));
    EXPECT_EQ(toolbarButton(14), (TwipsRect{5892, 12, 350, 350}));
}
