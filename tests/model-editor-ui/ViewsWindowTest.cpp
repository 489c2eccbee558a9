// The views in the real window: every view paints the model with its own axes, and mouse and
// keys sent to the boxes edit the model.
#include "EditorFixture.h"

#include "corvane/platform/PictureBox.h"
#include "corvane/support/Procedures.h"
#include "corvane/trellon/ui/SmallCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <cstdlib>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;

namespace {

class ViewsWindowTest : public EditorTest
{
protected:
    void startQuad()
    {
        setIni("Interface", "InterfaceMode", "1");
        start(DemoRobot);
        form().activateWindow();
        QApplication::processEvents();
    }
    platform::PictureBox& box(int view) { return *form().ViewBox[static_cast<std::size_t>(view)]; }
    // The widget pixel of a view coordinate.
    QPoint at(int view, double x, double y)
    {
        auto& b = box(view);
        return b.innerRect().topLeft() + QPoint(static_cast<int>(b.scale().toPixelX(x)),
                                                static_cast<int>(b.scale().toPixelY(y)));
    }
    static int litPixels(const QImage& image)
    {
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
        return lit;
    }
};

TEST_F(ViewsWindowTest, EveryViewPaintsTheModelWithItsOwnAxes)
{
    startQuad();
    ASSERT_GT(m().PointCount, 3);
    // The load drew every view, before the window was first shown: the pictures are kept.
    for (int v = 0; v < 4; ++v)
        EXPECT_GT(litPixels(box(v).picture()), 100) << "view " << v << " at the start";
    // The robot opens inside every view; a Page Down in each zooms it out one step further.
    for (int v = 0; v < 4; ++v) {
        const int zoom = form().viewZoom(v + 1);
        box(v).setFocus();
        QApplication::processEvents();
        QTest::keyClick(&box(v), Qt::Key_PageDown);
        EXPECT_EQ(form().viewZoom(v + 1), zoom - 1) << "view " << v;
    }
    form().Paintviews();
    for (int v = 0; v < 4; ++v)
        EXPECT_GT(litPixels(box(v).picture()), 100) << "view " << v;
    // A repaint the system asks for draws the XY view as the XY view, whichever view painted
    // last: the XY and the ZY pictures of an unsymmetric model differ.
    const QImage xy = box(0).picture();
    box(2).refresh();
    box(0).refresh();
    EXPECT_EQ(box(0).picture(), xy);
    if (const char* shot = std::getenv("CORVANE_VIEWS_SHOT"))
        form().grab().save(shot);
}

TEST_F(ViewsWindowTest, MouseAndKeysEditTheModel)
{
    startQuad();
    auto& xy = box(0);
    xy.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(m().CurrentView, 0);
    // Put two points where the mouse can find them, away from the rest.
    m().ModelPoints[1] = {100, 100, 0};
    m().ModelPoints[2] = {101, 100, 0};
    xy.setScaleLeft(98);
    xy.setScaleTop(-102);
    m().CurrentPoint = 1;
    QTest::mouseClick(&xy, Qt::LeftButton, Qt::NoModifier, at(0, 101, -100));
    EXPECT_EQ(m().CurrentPoint, 2);
    // Shift drags the current point; the XY snap is the view's.
    m().XYSnap = 0;
    m().XYSnapValue = 0;
    QTest::mousePress(&xy, Qt::LeftButton, Qt::ShiftModifier, at(0, 101, -100));
    EXPECT_EQ(m().DragMode, 1);
    QTest::mouseMove(&xy, at(0, 101.5, -100.5));
    QTest::mouseRelease(&xy, Qt::LeftButton, Qt::ShiftModifier, at(0, 101.5, -100.5));
    EXPECT_EQ(m().DragMode, 0);
    EXPECT_NEAR(m().ModelPoints[2].X, 101.5, 0.05);
    EXPECT_NEAR(m().ModelPoints[2].Y, 100.5, 0.05);
    EXPECT_TRUE(m().Modified);

    const int zoom = form().state().ZoomXY;
    QTest::keyClick(&xy, Qt::Key_PageUp);
    EXPECT_EQ(form().state().ZoomXY, zoom + 1);
    QTest::keyClick(&xy, Qt::Key_U);
    EXPECT_EQ(m().CurrentPoint, 3);
    QTest::keyClick(&xy, Qt::Key_Space);
    EXPECT_EQ(m().PointMarked[3], 1);
    m().MoveRate = 0.5;
    const double y = m().ModelPoints[3].Y;
    QTest::keyClick(&xy, Qt::Key_8, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(m().ModelPoints[3].Y, y + 0.5);
    // Shift+keypad 4 with NumLock on, as X11 delivers it: Shift+Left with the keypad flag moves
    // five steps and leaves the view where it was.
    const double x = m().ModelPoints[3].X;
    const double left = xy.scaleLeft();
    QTest::keyClick(&xy, Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(m().ModelPoints[3].X, x - 2.5);
    EXPECT_DOUBLE_EQ(xy.scaleLeft(), left);

    // The isometric view turns with the arrows.
    auto& iso = box(3);
    iso.setFocus();
    QApplication::processEvents();
    const double h = form().state().IsoHAng;
    QTest::keyClick(&iso, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(form().state().IsoHAng, h + 5);
}

TEST_F(ViewsWindowTest, TextureToggleAndTheWindowsOwnKeys)
{
    startQuad();
    ASSERT_GT(m().PolygonCount, 0);
    auto& poly = m().ModelPolygons[static_cast<std::size_t>(m().CurrentPolygon)];
    const int pushes = preview.count(PreviewReload);
    poly.Texture = 7;
    m().Modified = false;
    CommandTextureMode_Click(form());
    EXPECT_EQ(poly.Texture, -1);
    CommandTextureMode_Click(form());
    EXPECT_EQ(poly.Texture, 0); // not back to 7
    EXPECT_TRUE(m().Modified);  // the file stores the polygon's kind
    EXPECT_EQ(preview.count(PreviewReload), pushes + 2);

    // A key the window gets itself goes to the current flat view, keypad in X, Y, Z.
    m().CurrentView = 1;
    const int zoom = form().state().ZoomXZ;
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&form(), &pageUp);
    EXPECT_EQ(form().state().ZoomXZ, zoom + 1);
    for (int i = 0; i < m().PointCount; ++i)
        m().PointMarked[static_cast<std::size_t>(i)] = 0;
    m().PointMarked[0] = 1;
    m().MoveRate = 1;
    const double y = m().ModelPoints[0].Y;
    QKeyEvent pad8(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier, "8");
    QApplication::sendEvent(&form(), &pad8);
    EXPECT_DOUBLE_EQ(m().ModelPoints[0].Y, y + 1);
}

TEST_F(ViewsWindowTest, MoveRateSliderTakesOverOnClickAndStoresOnRelease)
{
    startQuad();
    const double before = m().MoveRate;
    EXPECT_EQ(MoveRateScroll(9), "1");
    EXPECT_EQ(m().MoveRate, before);
    EXPECT_EQ(MoveRateClick(form(), 3), "0.01");
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.01f);
    MoveRateMouseUp(form(), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.001f);
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Options", "MoveRate"), "0");
}

} // namespace
