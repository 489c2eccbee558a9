/*
 * Drives a splitter with synthetic mouse events and checks the positions it reports in twips, 15
 * to the pixel. A press starts the drag at the grab area's edge, moves are measured from that edge
 * and clamped to the limits, and the release hands over the last position. The grab area itself
 * stays put, so whoever listens for the release has to do the layout.
 */
#include "corvane/platform/SplitterBar.h"
#include "corvane/testing/Waits.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(SplitterBar, ClampsLikeTheOriginalTests)
{
    // The last two rows have min above max, which std::clamp does not allow: 6000 is not below
    // 5450 but exceeds 4000, so it gives 4000; 3000 is below 5450, so it gives 5450.
    const struct
    {
        int position, min, max, result;
    } rows[] = {{200, 1500, 9000, 1500},  {1500, 1500, 9000, 1500}, {4200, 1500, 9000, 4200},
                {9001, 1500, 9000, 9000}, {-5, 0, 15000, 0},        {6000, 5450, 4000, 4000},
                {3000, 5450, 4000, 5450}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.position << " in " << r.min << ".." << r.max);
        EXPECT_EQ(clampSplitter(r.position, {r.min, r.max}), r.result);
    }
}

namespace {

// The explorer's splitter: grab area 135 twips wide at 4200, drag bar half as wide and 20
// twips shorter, dragged anywhere inside the window.
struct Explorer
{
    // Declared before split, which takes its address, so the window is built first and destroyed
    // last.
    QWidget window;
    SplitterBar split{&window, SplitterBar::Vertical};
    Explorer()
    {
        window.resize(800, 500); // 12000 x 7500 twips
        split.setGrabGeometryTwips(4200, 480, 135, 6000);
        // The rule works in twips, not pixels: 135 / 2 = 67 and 6000 - 20 = 5980 come out as 4 and
        // 399 pixels.
        split.setDragBarRule(
            [](QRect g) { return QRect(g.x(), g.y(), g.width() / 2, g.height() - 20); });
        split.setLimitsRule([this] { return SplitterLimits{0, window.width() * 15}; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    }
    QWidget* grab() const { return split.grabArea(); }
};

} // namespace

TEST(SplitterBar, ADragShowsTheBarWithinItsLimitsAndReportsTheRelease)
{
    Explorer e;
    QSignalSpy released(&e.split, &SplitterBar::released);
    EXPECT_FALSE(e.split.dragBar()->isVisible());
    EXPECT_EQ(e.grab()->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(e.grab(), Qt::LeftButton, {}, QPoint(4, 100));
    EXPECT_TRUE(e.split.moving());
    EXPECT_TRUE(e.split.dragBar()->isVisible());
    EXPECT_EQ(e.split.dragBar()->geometry(), QRect(280, 32, 4, 399));

    const struct
    {
        // The expected value is 4200 + 15 * mouseX, clamped to 0..12000. The 4 pixels at which the
        // press landed are not subtracted: 40 gives 4800, while -400 would give -1800 and stops at
        // 0.
        int mouseX; // pixels in the grab area
        int expected;
    } moves[] = {{40, 4800}, {-200, 1200}, {-400, 0}, {600, 12000}, {-20, 3900}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.mouseX);
        QTest::mouseMove(e.grab(), QPoint(m.mouseX, 100));
        EXPECT_EQ(e.split.dragPosition(), m.expected);
    }
    QTest::mouseRelease(e.grab(), Qt::LeftButton, {}, QPoint(-20, 100));
    EXPECT_FALSE(e.split.moving());
    EXPECT_FALSE(e.split.dragBar()->isVisible());
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released[0][0].toInt(), 3900);
    // The bar moves no layout by itself.
    EXPECT_EQ(e.split.grabGeometryTwips().x(), 4200);
}

TEST(SplitterBar, PressAndReleaseWithoutMovingLeaveItWhereItWas)
{
    Explorer e;
    QSignalSpy released(&e.split, &SplitterBar::released);
    QTest::mouseClick(e.grab(), Qt::LeftButton, {}, QPoint(4, 100));
    ASSERT_EQ(released.size(), 1);
    // Counting the pointer's 4 pixels would give 4260; without a move the starting position is
    // reported.
    EXPECT_EQ(released[0][0].toInt(), 4200);
}

TEST(SplitterBar, MovesWithoutAPressDoNothing)
{
    Explorer e;
    QSignalSpy moved(&e.split, &SplitterBar::moved);
    QTest::mouseMove(e.grab(), QPoint(20, 100));
    QTest::mouseRelease(e.grab(), Qt::LeftButton, {}, QPoint(20, 100));
    EXPECT_EQ(moved.size(), 0);
    EXPECT_FALSE(e.split.dragBar()->isVisible());
}

TEST(SplitterBar, AHorizontalSplitterDragsTheTopEdge)
{
    QWidget window;
    window.resize(400, 600);
    SplitterBar split(&window, SplitterBar::Horizontal);
    split.setGrabGeometryTwips(0, 4500, 2085, 100);
    split.setLimits(2000, 600 * 15 - 2000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    EXPECT_EQ(split.grabArea()->cursor().shape(), Qt::SplitVCursor);
    QSignalSpy released(&split, &SplitterBar::released);
    QTest::mousePress(split.grabArea(), Qt::LeftButton, {}, QPoint(50, 2));
    EXPECT_EQ(split.dragPosition(), 4500);
    QTest::mouseMove(split.grabArea(), QPoint(50, -250));
    // 4500 - 250 * 15 = 750, which the lower limit raises to 2000.
    EXPECT_EQ(split.dragPosition(), 2000);
    QTest::mouseMove(split.grabArea(), QPoint(50, 100));
    EXPECT_EQ(split.dragPosition(), 6000);
    QTest::mouseMove(split.grabArea(), QPoint(50, 300));
    // 4500 + 300 * 15 = 9000, cut to the upper limit of 9000 - 2000 = 7000.
    EXPECT_EQ(split.dragPosition(), 7000);
    QTest::mouseRelease(split.grabArea(), Qt::LeftButton, {}, QPoint(50, 300));
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released[0][0].toInt(), 7000);
}
