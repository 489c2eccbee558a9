/*
 * Checks the conversion between twips and pixels at 15 to one, for single values and rectangles,
 * and the centring of a window.
 */
#include "corvane/platform/Twips.h"

#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(Twips, FifteenTwipsMakeOnePixel)
{
    // Rounds to the nearest pixel: 22 / 15 is 1.47 and gives 1, while 23 / 15 is 1.53 and gives 2.
    const struct
    {
        double twips;
        int pixels;
    } rows[] = {{0, 0},  {15, 1}, {960, 64}, {1440, 96}, {7, 0},   {8, 1},
                {22, 1}, {23, 2}, {-15, -1}, {1215, 81}, {855, 57}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.twips);
        EXPECT_EQ(twipsToPixels(row.twips), row.pixels);
    }
    EXPECT_EQ(pixelsToTwips(64), 960);
    EXPECT_EQ(pixelsToTwips(-2), -30);
    // Whole pixels are exact multiples of 15, so the way there and back loses nothing.
    for (int px = -100; px <= 2000; ++px)
        ASSERT_EQ(twipsToPixels(pixelsToTwips(px)), px) << px;
}

TEST(Twips, RectanglesConvertEachValueOnItsOwn)
{
    // In the last row the left edge is 5892 twips, or 392.8 pixels, which gives 393.
    const struct
    {
        TwipsRect twips;
        QRect pixels;
    } rows[] = {
        {{120, 60, 7815, 2010}, {8, 4, 521, 134}},
        // Left 7 and width 8 round to 0 and 1 each, though 15 twips together make one pixel.
        {{7, 7, 8, 8}, {0, 0, 1, 1}},
        {{22, 23, 22, 23}, {1, 2, 1, 2}},
        {{-15, -30, 0, 0}, {-1, -2, 0, 0}},
        {{12 + 14 * 420, 12, 350, 350}, {393, 1, 23, 23}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.twips.left);
        EXPECT_EQ(toPixels(row.twips), row.pixels);
    }
    EXPECT_EQ(toTwips(QRect(8, 4, 521, 134)), (TwipsRect{120, 60, 7815, 2010}));
    EXPECT_EQ(toPixels(toTwips(QRect(-3, 5, 0, 700))), QRect(-3, 5, 0, 700));
}

TEST(Twips, CentringPutsHalvesLeftAndTopAndKeepsLargeWindowsOnTheArea)
{
    // For a width of 101, half of 1179 is 589.5 and becomes 589. A window wider than the area
    // would start at -100 and is held at its edge.
    const struct
    {
        QRect area;
        QSize size;
        QPoint at;
    } rows[] = {
        {{0, 0, 1280, 1024}, {100, 50}, {590, 487}},  {{0, 0, 1280, 1024}, {101, 51}, {589, 486}},
        {{0, 30, 1280, 994}, {537, 211}, {371, 421}}, // a panel at the top
        {{100, 0, 800, 600}, {800, 600}, {100, 0}},   {{0, 0, 800, 600}, {1000, 700}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size.width());
        EXPECT_EQ(centredIn(row.area, row.size), row.at);
    }
}
