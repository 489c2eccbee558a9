/*
 * Draws into a PictureBox in user coordinates, reads the picture back pixel by pixel, and then
 * checks the border, repaints and the mouse and key signals. ViewBox fixes a scale of 100 pixels
 * to the unit with the origin at pixel (200, 150), so expected pixels can be worked out by hand.
 * Drawing goes into a picture the box keeps: it outlasts repaints and growing, while clear() or a
 * new back colour wipes it. The scale is a window laid over the inner area, so a change of size or
 * border changes the pixels per unit.
 */
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/VbEvents.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace corvane::platform;

namespace {

// A 400 x 300 box with the user window -2..2 across and -1.5..1.5 down, black.
struct ViewBox
{
    PictureBox box;
    ViewBox()
    {
        box.resize(400, 300);
        box.setBackColor({0, 0, 0});
        // 400 / 4 and 300 / 3 both give 100 pixels a unit, so x lands at (x + 2) * 100 and y at (y
        // + 1.5) * 100.
        box.setScaleWidth(4);
        box.setScaleHeight(3);
        box.setScaleLeft(-2);
        box.setScaleTop(-1.5);
    }
    // Reads the picture afresh on each call, so it sees the latest drawing; the mask drops the
    // alpha byte.
    QRgb at(int x, int y) const { return box.picture().pixel(x, y) & 0xFFFFFF; }
};

} // namespace

TEST(PictureBox, DrawsInItsUserScale)
{
    ViewBox v;
    v.box.drawLine(-2, 0, 2, 0, {64, 64, 64});
    EXPECT_EQ(v.at(10, 150), 0x404040u);
    EXPECT_EQ(v.at(390, 150), 0x404040u);
    EXPECT_EQ(v.at(10, 100), 0u);

    // A radius is a horizontal length: 1 unit is 100 pixels.
    v.box.drawCircle(0, 0, 1, {255, 128, 128});
    EXPECT_EQ(v.at(300, 150), 0xFF8080u);
    EXPECT_EQ(v.at(200, 50), 0xFF8080u);
    EXPECT_EQ(v.at(250, 150), 0x404040u); // the circle is not filled
    EXPECT_EQ(v.at(250, 120), 0u);

    v.box.fillBox(-2, -1.5, -1, -0.5, {0, 0, 255});
    EXPECT_EQ(v.at(50, 50), 0x0000FFu);
    // Only the outline, pixels 300 to 400 by 200 to 300: (300, 250) is on its left side and (350,
    // 280) inside.
    v.box.drawBox(1, 0.5, 2, 1.5, {0, 255, 0});
    EXPECT_EQ(v.at(300, 250), 0x00FF00u);
    EXPECT_EQ(v.at(350, 280), 0u);

    v.box.clear();
    EXPECT_EQ(v.at(10, 150), 0u);
    EXPECT_EQ(v.at(300, 150), 0u);
}

TEST(PictureBox, DrawWidthWidensLines)
{
    ViewBox v;
    v.box.setDrawWidth(1);
    v.box.drawLine(-2, 0, 2, 0, {255, 255, 255});
    EXPECT_EQ(v.at(100, 152), 0u);
    v.box.setDrawWidth(5);
    v.box.drawLine(-2, 0, 2, 0, {255, 255, 255});
    EXPECT_EQ(v.at(100, 152), 0xFFFFFFu);
}

// One-pixel lines go straight into the picture: on whole pixels, both ends included, cut at the
// picture's edges however far outside they reach.
TEST(PictureBox, ThinLinesLieOnWholePixelsAndAreCutAtTheEdges)
{
    struct Case
    {
        const char* what;
        double x1, y1, x2, y2;
        int lit;                // pixels lit
        std::vector<QPoint> on; // some of them
    };
    // The edges cut the first two lines to 400 and 300 pixels. The diagonal runs from (100, 50) to
    // (300, 250), which is 201 with both ends, and a line of no length still lights one. For 1e12
    // the pixel is about 1e14, far beyond an int, so cutting has to come before any conversion to
    // int. A y of 2 is pixel 350, past the last row, 299.
    const std::vector<Case> cases = {
        {"across and beyond", -3, 0, 3, 0, 400, {{0, 150}, {399, 150}}},
        {"down and beyond", 0, -2, 0, 2, 300, {{200, 0}, {200, 299}}},
        {"diagonal", -1, -1, 1, 1, 201, {{100, 50}, {200, 150}, {300, 250}}},
        {"backwards", 1, 1, -1, -1, 201, {{100, 50}, {300, 250}}},
        {"one pixel", 0.001, 0.001, 0.001, 0.001, 1, {{200, 150}}},
        {"far out", -1e12, 0, 1e12, 0, 400, {{0, 150}, {399, 150}}},
        {"wholly outside", -3, 2, 3, 2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewBox v;
        v.box.drawLine(c.x1, c.y1, c.x2, c.y2, {255, 255, 255});
        const QImage picture = v.box.picture();
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                lit += (picture.pixel(x, y) & 0xFFFFFF) != 0;
        EXPECT_EQ(lit, c.lit);
        for (const auto& p : c.on)
            EXPECT_EQ(v.at(p.x(), p.y()), 0xFFFFFFu) << p.x() << "," << p.y();
    }
}

TEST(PictureBox, InvertModeDrawnTwiceLeavesThePictureAsItWas)
{
    ViewBox v;
    v.box.fillBox(-2, -1.5, 0, 0, {10, 200, 30});
    const QImage before = v.box.picture().copy();
    v.box.setDrawMode(DrawMode::Invert);
    // Inversion takes no notice of the colour: red here and blue the second time still cancel out.
    // (300, 250) is a corner, which must be inverted once only; if both sides that meet there
    // touched it, it would be black again.
    v.box.drawBox(-1, -1, 1, 1, {255, 0, 0});
    EXPECT_EQ(v.at(100, 100), 0xF537E1u); // inverted green
    EXPECT_EQ(v.at(300, 250), 0xFFFFFFu); // inverted black
    EXPECT_NE(v.box.picture(), before);
    v.box.drawBox(-1, -1, 1, 1, {0, 0, 255});
    EXPECT_EQ(v.box.picture(), before);
}

TEST(PictureBox, ThePictureSurvivesRepaintsAndGrowing)
{
    ViewBox v;
    v.box.drawPoint(-1, -1, {255, 255, 0});
    EXPECT_EQ(v.at(100, 50), 0xFFFF00u);
    (void)v.box.grab(); // a repaint by the system
    EXPECT_EQ(v.at(100, 50), 0xFFFF00u);
    v.box.resize(600, 400);
    EXPECT_EQ(v.box.picture().size(), QSize(600, 400));
    EXPECT_EQ(v.at(100, 50), 0xFFFF00u);
    EXPECT_EQ(v.at(550, 350), 0u); // new area in the back colour
    // The user scale keeps its window: the same coordinates now lie further out.
    EXPECT_EQ(v.box.scaleWidth(), 4);
    // 600 pixels over 4 units are 150 a unit, so 0 lies at (0 + 2) * 150 = 300.
    EXPECT_DOUBLE_EQ(v.box.scale().toPixelX(0), 300);
    // A shown picture draws the persistent picture.
    const QImage shown = v.box.grab().toImage();
    EXPECT_EQ(shown.pixel(100, 50) & 0xFFFFFF, 0xFFFF00u);
}

TEST(PictureBox, ABackColourChangeClearsThePicture)
{
    ViewBox v;
    v.box.drawPoint(0, 0, {255, 255, 255});
    v.box.setBackColor({0, 0, 128});
    EXPECT_EQ(v.at(200, 150), 0x000080u);
}

TEST(PictureBox, TheBorderTakesTwoPixelsOffTheScaledArea)
{
    PictureBox box;
    box.resize(104, 54);
    // With no scale set, the box counts in twips, 15 to a pixel, and follows its size. Two pixels
    // off each side leave 100 x 50, so 1500 x 750.
    EXPECT_EQ(box.scaleWidth(), 104 * 15);
    box.setBorderStyle(1);
    EXPECT_EQ(box.innerRect(), QRect(2, 2, 100, 50));
    EXPECT_EQ(box.scaleWidth(), 1500);
    EXPECT_EQ(box.scaleHeight(), 750);
    EXPECT_EQ(box.picture().size(), QSize(100, 50));
}

TEST(PictureBox, TheBorderIsASunkenEdgeAroundThePicture)
{
    PictureBox box;
    box.resize(40, 30);
    box.setBorderStyle(1);
    box.setBackColor({0, 0, 255});
    const QImage shot = box.grab().toImage();
    const auto at = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(10, 0), 0x808080u); // outer ring: grey top and left, white bottom and right
    EXPECT_EQ(at(0, 10), 0x808080u);
    EXPECT_EQ(at(10, 29), 0xFFFFFFu);
    EXPECT_EQ(at(39, 10), 0xFFFFFFu);
    EXPECT_EQ(at(10, 1), 0x000000u); // inner ring: black top and left, light grey bottom and right
    EXPECT_EQ(at(1, 10), 0x000000u);
    EXPECT_EQ(at(10, 28), 0xC0C0C0u);
    EXPECT_EQ(at(38, 10), 0xC0C0C0u);
    EXPECT_EQ(at(2, 2), 0x0000FFu);
    EXPECT_EQ(at(37, 27), 0x0000FFu);
}

TEST(PictureBox, MouseEventsCarryVbButtonsShiftAndUserCoordinates)
{
    ViewBox v;
    v.box.setBorderStyle(1); // the inner area is now 396 x 296
    // 404 x 304 less the border is 400 x 300 again, 100 pixels a unit. The click at (202, 152) is
    // (200, 150) inside the border and so the origin.
    v.box.resize(404, 304);
    QSignalSpy down(&v.box, &PictureBox::mouseDown);
    QSignalSpy up(&v.box, &PictureBox::mouseUp);
    QSignalSpy click(&v.box, &PictureBox::click);
    const struct
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        // Shift counts 1, Ctrl 2 and Alt 4, added together: Ctrl with Alt is 6.
        int vbButton, vbShift;
    } rows[] = {{Qt::LeftButton, Qt::NoModifier, 1, 0},
                {Qt::RightButton, Qt::ShiftModifier, 2, 1},
                {Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, 4, 6}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.vbButton);
        down.clear();
        up.clear();
        QTest::mouseClick(&v.box, r.button, r.mods, QPoint(202, 152));
        ASSERT_EQ(down.size(), 1);
        EXPECT_EQ(down[0][0].toInt(), r.vbButton);
        EXPECT_EQ(down[0][1].toInt(), r.vbShift);
        EXPECT_DOUBLE_EQ(down[0][2].toDouble(), 0);
        EXPECT_DOUBLE_EQ(down[0][3].toDouble(), 0);
        ASSERT_EQ(up.size(), 1);
        EXPECT_EQ(up[0][0].toInt(), r.vbButton);
    }
    EXPECT_EQ(click.size(), 3);
    // Less the border this is inner pixel (100, 0): 100 / 100 - 2 = -1 and 0 / 100 - 1.5 = -1.5.
    QTest::mousePress(&v.box, Qt::LeftButton, {}, QPoint(102, 2));
    EXPECT_DOUBLE_EQ(down.last()[2].toDouble(), -1);
    EXPECT_DOUBLE_EQ(down.last()[3].toDouble(), -1.5);
    // Released outside: no click.
    QTest::mouseRelease(&v.box, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(click.size(), 3);
}

TEST(PictureBox, KeysCarryWindowsKeyCodes)
{
    PictureBox box;
    QSignalSpy down(&box, &PictureBox::keyDown);
    QSignalSpy up(&box, &PictureBox::keyUp);
    QSignalSpy press(&box, &PictureBox::keyPress);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code, shift;
    } rows[] = {{Qt::Key_PageUp, Qt::NoModifier, 33, 0},
                {Qt::Key_Home, Qt::NoModifier, 36, 0},
                {Qt::Key_Left, Qt::ShiftModifier, 37, 1},
                {Qt::Key_Down, Qt::NoModifier, 40, 0},
                {Qt::Key_A, Qt::ControlModifier, 65, 2},
                {Qt::Key_8, Qt::KeypadModifier, 104, 0},
                {Qt::Key_Plus, Qt::KeypadModifier, 107, 0},
                // Shift+keypad with NumLock on, as X11 delivers it: the key's other face.
                {Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, 100, 1},
                {Qt::Key_Up, Qt::ShiftModifier | Qt::KeypadModifier, 104, 1},
                {Qt::Key_PageDown, Qt::ShiftModifier | Qt::KeypadModifier, 99, 1},
                // NumLock off: the keypad's arrows stay arrows.
                {Qt::Key_Left, Qt::KeypadModifier, 37, 0},
                {Qt::Key_Minus, Qt::NoModifier, 189, 0},
                {Qt::Key_BracketLeft, Qt::NoModifier, 219, 0},
                {Qt::Key_BraceRight, Qt::ShiftModifier, 221, 1},
                {Qt::Key_F5, Qt::NoModifier, 116, 0},
                {Qt::Key_Escape, Qt::NoModifier, 27, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        down.clear();
        QTest::keyClick(&box, r.key, r.mods);
        // A held modifier arrives first as a key of its own (16 Shift, 17 Ctrl), as on Windows.
        ASSERT_EQ(down.size(), r.shift ? 2 : 1);
        // The modifier went down first, so the key itself is the last down; it is also released
        // before the modifier, so it is the first up.
        EXPECT_EQ(down.last()[0].toInt(), r.code);
        EXPECT_EQ(down.last()[1].toInt(), r.shift);
        if (r.shift) {
            EXPECT_EQ(down[0][0].toInt(), r.shift == 1 ? 16 : 17);
        }
        EXPECT_EQ(up.first()[0].toInt(), r.code);
        up.clear();
    }
    press.clear();
    // keyDown names the key, keyPress the character: X without Shift is typed as a small x, and
    // Return as 13.
    QTest::keyClick(&box, Qt::Key_X, Qt::NoModifier, -1);
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(press.size(), 2);
    EXPECT_EQ(press[0][0].toInt(), 'x');
    EXPECT_EQ(press[1][0].toInt(), 13);
}

TEST(PictureBox, WithoutAutoRedrawEveryRepaintAsksForAPaintOnce)
{
    PictureBox box;
    box.resize(50, 50);
    int paints = 0;
    // The handler refreshes from inside the paint it answers, so a count of 1 also shows that the
    // inner refresh raised no second one.
    QObject::connect(&box, &PictureBox::paint, [&] {
        ++paints;
        box.refresh(); // a handler that refreshes does not recurse
    });
    (void)box.grab();
    EXPECT_EQ(paints, 0); // persistent: the system's repaint needs no handler
    box.setAutoRedraw(false);
    (void)box.grab();
    EXPECT_EQ(paints, 1);
    // The count is read straight after with no event loop run, so refresh() raises paint before it
    // returns.
    box.refresh();
    EXPECT_EQ(paints, 2);
}

TEST(PictureBox, TextStandsBelowAndRightOfItsPosition)
{
    ViewBox v;
    v.box.drawText(0, 0, "Grid", {255, 255, 255});
    int lit = 0, litAbove = 0;
    // The position (0, 0) is pixel (200, 150) and the text's top left corner. Each lit pixel adds
    // to lit right of and below it, and to litAbove anywhere else.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (v.at(x, y)) {
                (y >= 150 && x >= 200 ? lit : litAbove)++;
            }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(litAbove, 0);
}

TEST(PictureBox, PaintPictureStretchesAPictureUnderLaterDrawing)
{
    // The alignment display: u and v from -1 to 2, a 64-pixel texture stretched over each tile.
    PictureBox box;
    box.resize(300, 300);
    box.setScaleLeft(-1);
    box.setScaleTop(-1);
    box.setScaleWidth(3);
    box.setScaleHeight(3);
    QPixmap texture(64, 64);
    texture.fill(QColor(200, 100, 0));
    // 300 pixels over 3 units put this tile on pixels 100 to 200. The points checked lie just
    // inside two corners and just outside the left and right edges, where the white back colour
    // shows.
    box.paintPicture(texture, 0, 0, 1, 1); // the base tile
    const auto at = [&](int x, int y) { return box.picture().pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(101, 101), 0xC86400u);
    EXPECT_EQ(at(198, 198), 0xC86400u);
    EXPECT_EQ(at(99, 150), 0xFFFFFFu);
    EXPECT_EQ(at(202, 150), 0xFFFFFFu);
    box.drawLine(-1, 0.5, 2, 0.5, {64, 64, 64});
    EXPECT_EQ(at(150, 150), 0x404040u);
    box.paintPicture(QPixmap(), 0, 0, 1, 1); // nothing to paint
    EXPECT_EQ(at(150, 150), 0x404040u);
}
