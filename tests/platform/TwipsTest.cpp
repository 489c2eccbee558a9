#include "corvane/platform/Twips.h"

#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(Twips, FifteenTwipsMakeOnePixel)
{
    const struct
    {
        double twips;
        int pixels;
    } rows[] = {{0, 0}, {15, 1}, {960, 64}, {1440, 96}, {7, 0}, {8, 1}, {22, 1}, {23, 2},
                {-15, -1}, {1215, 81}, {855, 57}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.twips);
        EXPECT_EQ(twipsToPixels(row.twips), row.pixels);
    }
    EXPECT_EQ(pixelsToTwips(64), 960);
    EXPECT_EQ(pixelsToTwips(-2), -30);
    for (int px = -100; px <= 2000; ++px)
        ASSERT_EQ(twipsToPixels(pixelsToTwips(px)), px) << px;
}
