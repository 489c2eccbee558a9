/*
 * Checks the two halves of drawing: UserScale, which maps user coordinates onto a surface's
 * pixels, and RecordingSurface, which keeps a list of drawing calls for tests to read. A UserScale
 * in twips or pixel mode follows the surface size, while setting one of its edges or sizes
 * switches it to a window of its own. Colours are checked against VB's number format.
 */
#include "corvane/platform/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(UserScale, TwipsAndPixelModesFollowTheSurfaceUserModeKeepsItsWindow)
{
    UserScale s;
    s.setSurfaceSize(100, 50);
    EXPECT_EQ(s.mode(), ScaleMode::Twips);
    // 100 pixels at 15 twips each.
    EXPECT_EQ(s.width(), 1500);
    EXPECT_EQ(s.height(), 750);
    s.setMode(ScaleMode::Pixels);
    EXPECT_EQ(s.width(), 100);
    EXPECT_EQ(s.height(), 50);

    s.setLeft(-2); // any Scale property switches to the user scale
    EXPECT_EQ(s.mode(), ScaleMode::User);
    s.setWidth(4);
    s.setSurfaceSize(200, 80);
    EXPECT_EQ(s.left(), -2);
    EXPECT_EQ(s.width(), 4);
    EXPECT_EQ(s.height(), 50); // kept from the pixel mode it left
    // The user window is 4 wide from -2, so 2 is its right edge: (2 + 2) / 4 * 200 = 200.
    EXPECT_EQ(s.toPixelX(2), 200);

    s.setMode(ScaleMode::Twips); // back to twips: origin at the top left again
    EXPECT_EQ(s.left(), 0);
    EXPECT_EQ(s.top(), 0);
    EXPECT_EQ(s.width(), 3000);
    EXPECT_EQ(s.height(), 1200);
}

TEST(UserScale, MapsUserCoordinatesOntoPixelsAndBack)
{
    UserScale s;
    s.setSurfaceSize(400, 300);
    s.setWidth(4);
    s.setHeight(3);
    s.setLeft(-2);
    s.setTop(-1.5);
    const struct
    {
        double x, y, px, py;
    } rows[] = {{-2, -1.5, 0, 0},
                {0, 0, 200, 150},
                {2, 1.5, 400, 300},
                {-1, 0.5, 100, 200},
                {3, -3, 500, -150}};
    // A pixel is (value - left) / width * surface size. For x = -1 that is (-1 + 2) / 4 * 400 =
    // 100. The last row lies outside the window and is not clamped: (3 + 2) / 4 * 400 = 500.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_DOUBLE_EQ(s.toPixelX(r.x), r.px);
        EXPECT_DOUBLE_EQ(s.toPixelY(r.y), r.py);
        EXPECT_DOUBLE_EQ(s.fromPixelX(r.px), r.x);
        EXPECT_DOUBLE_EQ(s.fromPixelY(r.py), r.y);
    }
    EXPECT_DOUBLE_EQ(s.lengthToPixels(0.5), 50);

    // A negative width flips the axis; a radius stays a positive length.
    s.setLeft(2);
    s.setWidth(-4);
    EXPECT_DOUBLE_EQ(s.toPixelX(2), 0);
    // With left 2 and width -4, x = -2 gives (-2 - 2) / -4 * 400 = 400, the right edge.
    EXPECT_DOUBLE_EQ(s.toPixelX(-2), 400);
    EXPECT_DOUBLE_EQ(s.lengthToPixels(0.5), 50);
}

TEST(UserScale, AnEmptyWindowOrSurfaceMapsWithoutDividingByZero)
{
    UserScale s;
    s.setSurfaceSize(0, 0);
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.toPixelX(5), 0);
    EXPECT_EQ(s.fromPixelX(5), 0);
    EXPECT_EQ(s.lengthToPixels(5), 0);
    s.setSurfaceSize(-10, -10); // a control squeezed below nothing
    EXPECT_EQ(s.surfaceWidthPx(), 0);
}

TEST(RecordingSurface, RecordsEveryCallWithThePenStateOfItsMoment)
{
    RecordingSurface s(400, 300);
    s.setBackColor({0, 0, 0});
    s.clear();
    s.drawLine(0, 1, 2, 3, {64, 64, 64});
    s.setDrawWidth(2);
    s.drawCircle(1, 1, 0.1, {255, 128, 128});
    s.setDrawMode(DrawMode::Invert);
    s.drawBox(0, 0, 1, 1, {1, 2, 3});
    s.setDrawMode(DrawMode::CopyPen);
    s.setDrawWidth(0); // VB refuses widths below 1
    s.fillBox(0, 0, 1, 1, {9, 9, 9});
    s.drawPoint(4, 5, {7, 7, 7});
    s.drawText(1, 2, "Grid", {255, 255, 255});

    const auto& ops = s.ops();
    // Seven drawing calls were made; the calls that set colour, width or mode add no entry and
    // show up in the entries after them.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].kind, DrawOp::Clear);
    EXPECT_EQ(ops[0].color, (Rgb{0, 0, 0}));
    EXPECT_EQ(ops[1].kind, DrawOp::Line);
    EXPECT_EQ(ops[1].width, 1);
    EXPECT_EQ(ops[1].x2, 2);
    EXPECT_EQ(ops[1].y2, 3);
    EXPECT_EQ(ops[2].kind, DrawOp::Circle);
    EXPECT_EQ(ops[2].width, 2);
    EXPECT_EQ(ops[2].radius, 0.1);
    EXPECT_EQ(ops[3].mode, DrawMode::Invert);
    EXPECT_EQ(ops[4].mode, DrawMode::CopyPen);
    // The width was 2 before, so 1 shows that setDrawWidth(0) was raised to 1 and not ignored.
    EXPECT_EQ(ops[4].width, 1);
    EXPECT_EQ(ops[5].kind, DrawOp::Point);
    EXPECT_EQ(ops[6].text, "Grid");
    EXPECT_EQ(s.count(DrawOp::FillBox), 1);
    s.forget();
    EXPECT_TRUE(s.ops().empty());
}

TEST(Rgb, ConvertsFromAndToVbColourNumbers)
{
    EXPECT_EQ(Rgb::fromVb(0x0000FF), (Rgb{255, 0, 0}));
    // VB keeps red in the lowest byte: 0x80FF40 is blue 0x80, green 0xFF and red 0x40.
    EXPECT_EQ(Rgb::fromVb(0x80FF40), (Rgb{0x40, 0xFF, 0x80}));
    EXPECT_EQ((Rgb{0x40, 0xFF, 0x80}).toVb(), 0x80FF40u);
}
