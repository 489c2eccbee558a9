// The views' scales: one unit per 1000 twips of each box's real size once the window is laid
// out, the same in both directions, and kept (never stretched) when the window is resized or the
// view mode switched.
#include "EditorFixture.h"

#include "corvane/model/ModelViews.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/Twips.h"
#include "corvane/trellon/ui/MainLayout.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;

namespace {

// Model units per pixel of a box, across and down.
struct Density
{
    double x, y;
};

Density density(const platform::PictureBox& box)
{
    const QRect r = box.innerRect();
    return {box.scaleWidth() / r.width(), box.scaleHeight() / r.height()};
}

constexpr double StartDensity = static_cast<double>(platform::TwipsPerPixel) / 1000.0;

class ViewScaleTest : public EditorTest
{
protected:
    platform::PictureBox& box(int view) { return *form().ViewBox[static_cast<std::size_t>(view)]; }
    void expectCentred(int view)
    {
        EXPECT_NEAR(box(view).scaleLeft(), -box(view).scaleWidth() / 2, 1e-9) << view;
        EXPECT_NEAR(box(view).scaleTop(), -box(view).scaleHeight() / 2, 1e-9) << view;
    }
    void expectDensity(int view, double expected)
    {
        const auto d = density(box(view));
        // Zoom steps multiply by the single 1.2f.
        EXPECT_NEAR(d.x, expected, expected * 1e-6) << view;
        EXPECT_NEAR(d.y, expected, expected * 1e-6) << view;
    }
};

} // namespace

TEST(ViewScale, AResizedBoxKeepsItsUnitsPerPixel)
{
    struct Case
    {
        ViewScale before;
        int oldW, oldH, newW, newH;
        ViewScale after;
    };
    const Case cases[] = {
        // Wider: more of the model across, the same height.
        {{-3, -2, 6, 4}, 400, 200, 800, 200, {-3, -2, 12, 4}},
        // Smaller in both directions, a zoomed scale stays zoomed.
        {{-1, -0.5, 2, 1}, 400, 200, 100, 50, {-1, -0.5, 0.5, 0.25}},
        // A box that had no size takes the starting scale of its new size (15 twips a pixel).
        {{0, 0, 1.455, 0.615}, 0, 0, 600, 300, {0, 0, 9, 4.5}},
        // A scale never set (width 0) likewise.
        {{0, 0, 0, 0}, 97, 41, 200, 100, {0, 0, 3, 1.5}},
        // A box shrunk to nothing has a scale of nothing.
        {{-3, -2, 6, 4}, 400, 200, 0, 0, {-3, -2, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto s = resizedViewScale(c.before, c.oldW, c.oldH, c.newW, c.newH, 15);
        SCOPED_TRACE(::testing::Message()
                     << c.oldW << "x" << c.oldH << " -> " << c.newW << "x" << c.newH);
        EXPECT_DOUBLE_EQ(s.left, c.after.left);
        EXPECT_DOUBLE_EQ(s.top, c.after.top);
        EXPECT_DOUBLE_EQ(s.width, c.after.width);
        EXPECT_DOUBLE_EQ(s.height, c.after.height);
    }
}

TEST(ViewScale, ZoomOutStepsBringTheModelInsideTheWindow)
{
    struct Case
    {
        double width, height, extentH, extentV;
        int steps;
    };
    const Case cases[] = {
        {10, 8, 0, 0, 0},     // an empty model fits
        {10, 8, 4.7, 3.7, 0}, // just inside with its margin
        {10, 8, 4.8, 3.7, 1}, // a little too wide: one step
        {10, 8, 3.5, 6.5, 3}, // 8 * 1.2^3 = 13.8 > 2 * 6.75
        {10, 80, 0, 1000, 2}, // the steps end once the window is 100 high
        {10, 120, 0, 1000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomOutStepsToFit(c.width, c.height, c.extentH, c.extentV, 1.2f), c.steps)
            << c.width << "x" << c.height << " " << c.extentH << "," << c.extentV;
}

TEST_F(ViewScaleTest, TheViewsOpenAtOneUnitPer1000TwipsOfTheirLaidOutSize)
{
    start();
    // The box has its laid-out size, not the one it was created with.
    const auto r = singleSize(form().measures(), form().layout);
    EXPECT_EQ(box(0).geometry(), platform::toPixels(r));
    for (int v = 0; v < 4; ++v) {
        expectDensity(v, StartDensity);
        expectCentred(v);
        EXPECT_EQ(form().viewZoom(v + 1), 0) << v;
    }
}

TEST_F(ViewScaleTest, ACommandLineModelOpensWhollyInsideEveryView)
{
    start(DemoRobot);
    ASSERT_GT(m().PointCount, 3);
    for (int v = 0; v < 4; ++v) {
        // Whole Page Down steps from the start scale.
        const int zoom = form().viewZoom(v + 1);
        EXPECT_LE(zoom, 0) << v;
        expectDensity(v, StartDensity * std::pow(1.2, -zoom));
        expectCentred(v);
        const double left = box(v).scaleLeft(), top = box(v).scaleTop();
        for (int i = 0; i < m().PointCount; ++i) {
            const auto& p = m().ModelPoints[static_cast<std::size_t>(i)];
            double h = 0, up = 0;
            if (v == 3) {
                const auto q = model::IsoProject(p, form().state().IsoHAng, form().state().IsoVAng);
                h = q.x;
                up = q.y;
            } else {
                const auto a = model::flatViewAxes(v);
                h = model::axisValue(p, a.h);
                up = model::axisValue(p, a.v);
            }
            EXPECT_GT(h, left) << v << " point " << i;
            EXPECT_LT(h, left + box(v).scaleWidth()) << v << " point " << i;
            EXPECT_GT(-up, top) << v << " point " << i;
            EXPECT_LT(-up, top + box(v).scaleHeight()) << v << " point " << i;
        }
    }
    // The robot is taller than the view at the start scale: the XY view has zoomed out.
    EXPECT_LT(form().viewZoom(1), 0);
    form().activateWindow();
    box(0).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form().CoordinateZoom->text(), QString::number(form().viewZoom(1)));
}

TEST_F(ViewScaleTest, ResizeAndViewModeSwitchesKeepEveryViewsZoomUnstretched)
{
    start(DemoRobot);
    std::array<double, 4> opened{};
    for (int v = 0; v < 4; ++v)
        opened[static_cast<std::size_t>(v)] = density(box(v)).x;
    // Zoom the XY view in twice: its density is divided by 1.2 twice.
    const int zoom = form().state().ZoomXY;
    box(0).setFocus();
    QApplication::processEvents();
    QTest::keyClick(&box(0), Qt::Key_PageUp);
    QTest::keyClick(&box(0), Qt::Key_PageUp);
    ASSERT_EQ(form().state().ZoomXY, zoom + 2);
    const double zoomed = density(box(0)).x;
    EXPECT_NEAR(zoomed, opened[0] / 1.2 / 1.2, 1e-6);

    form().resize(form().width() + 200, form().height() + 90);
    QApplication::processEvents();
    expectDensity(0, zoomed);
    expectCentred(0);

    form().Quadmode();
    QApplication::processEvents();
    expectDensity(0, zoomed);
    for (int v = 1; v < 4; ++v) {
        expectDensity(v, opened[static_cast<std::size_t>(v)]);
        expectCentred(v);
    }
    form().resize(form().width() - 300, form().height() - 150);
    QApplication::processEvents();
    expectDensity(0, zoomed);
    for (int v = 1; v < 4; ++v)
        expectDensity(v, opened[static_cast<std::size_t>(v)]);

    form().Singlemode();
    QApplication::processEvents();
    expectDensity(0, zoomed);
    expectCentred(0);
}

TEST_F(ViewScaleTest, QuadViewOpensWithEveryViewInItsQuadrant)
{
    setIni("Interface", "InterfaceMode", "1");
    start(DemoRobot);
    const auto quad = quadLayout(form().measures(), form().layout, false);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(box(v).geometry(), platform::toPixels(quad[static_cast<std::size_t>(v)])) << v;
        expectDensity(v, StartDensity * std::pow(1.2, -form().viewZoom(v + 1)));
        expectCentred(v);
    }
}
