/*
 * Checks that a line keeps its twips while covering both end pixels: 300 to 1500 becomes 20 to
 * 100, 81 wide.
 */
#include "corvane/platform/Line.h"

#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(Line, KeepsItsTwipsAndCoversItsEndPointsInPixels)
{
    QWidget parent;
    Line line(&parent);
    line.setLine(300, 150, 1500, 150);
    EXPECT_EQ(line.x1(), 300);
    EXPECT_EQ(line.x2(), 1500);
    EXPECT_EQ(line.geometry(), QRect(20, 10, 81, 1));
    line.setLine(150, 1500, 150, 300); // drawn upwards
    EXPECT_EQ(line.geometry(), QRect(10, 20, 1, 81));
}
