// The thin wrappers: progress bar, tab strip, slider, scroll bar.
#include "corvane/platform/ProgressBar.h"
#include "corvane/platform/ScrollBar.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/TabStrip.h"
#include "corvane/testing/UiTest.h"

#include <QProxyStyle>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(ProgressBar, TakesMinMaxAndValueInAnyOrder)
{
    ProgressBar bar;
    EXPECT_FALSE(bar.isTextVisible());
    // ProgressStart, ProgressStep, ProgressEnd as the explorer runs them.
    bar.setMin(0);
    bar.setMax(666);
    bar.setBarValue(0);
    EXPECT_EQ(bar.value(), 0);
    bar.setBarValue(400);
    bar.setMin(0);
    bar.setMax(10); // a range below the value: the bar stays full instead of emptying
    EXPECT_EQ(bar.value(), 10);
    bar.setBarValue(3);
    EXPECT_EQ(bar.value(), 3);
    bar.setMax(1); // a step with max 0, changed to 1 by the caller
    bar.setBarValue(0);
    EXPECT_EQ(bar.max(), 1);
    bar.setMax(666);
    bar.setBarValue(666);
    EXPECT_EQ(bar.value(), 666);
    bar.setBarValue(-5);
    EXPECT_EQ(bar.value(), 0);
    bar.setMin(50); // a minimum above the maximum moves the maximum with it
    EXPECT_EQ(bar.min(), 50);
    EXPECT_GE(bar.max(), 50);
    bar.setGeometryTwips(6312, 240, 3000, 195);
    EXPECT_EQ(bar.geometry(), QRect(421, 16, 200, 13));
}

TEST(TabStrip, PickingATabRaisesClickAndSoDoesSettingItFromCode)
{
    QWidget window;
    window.resize(500, 450);
    TabStrip tabs(&window);
    tabs.setGeometryTwips(120, 120, 5055, 5055);
    QSignalSpy clicks(&tabs, &TabStrip::click);
    const char* captions[] = {"General",  "Editor",      "QUIB Settings",
                              "Security", "Directories", "Tools"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs.addTab(captions[i]), i + 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    EXPECT_EQ(tabs.tabCount(), 6);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(tabs.selectedCaption(), "General");
    EXPECT_EQ(clicks.size(), 0);

    const QRect third = tabs.tabBar()->tabRect(2);
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(tabs.selectedIndex(), 3);
    EXPECT_EQ(tabs.selectedCaption(), "QUIB Settings");
    EXPECT_EQ(clicks.size(), 1);
    tabs.setSelectedIndex(2);
    EXPECT_EQ(clicks.size(), 2);
    tabs.setSelectedIndex(2); // already selected
    tabs.setSelectedIndex(9); // no such tab
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(tabs.caption(7), "");

    // The client area lies inside the strip, under the tabs.
    const QRect client = tabs.clientRectTwips();
    const QRect strip(120, 120, 5055, 5055);
    EXPECT_TRUE(strip.contains(client)) << client.x() << "," << client.y();
    EXPECT_GE(client.y(), 120 + tabs.tabBar()->height() * 15);
}

TEST(Slider, ReportsChangesScrollsClicksAndReleases)
{
    QWidget window;
    window.resize(300, 60);
    Slider slider(&window);
    slider.setRange(0, 9);
    slider.setGeometryTwips(120, 240, 3000, 495);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    QSignalSpy change(&slider, &Slider::change);
    QSignalSpy scroll(&slider, &Slider::scroll);
    QSignalSpy click(&slider, &Slider::click);
    QSignalSpy up(&slider, &Slider::mouseUp);
    slider.setValue(6);
    ASSERT_EQ(change.size(), 1);
    EXPECT_EQ(change[0][0].toInt(), 6);
    EXPECT_EQ(click.size(), 0);
    slider.setSliderDown(true); // the user drags the knob
    slider.setSliderPosition(3);
    slider.setSliderDown(false);
    ASSERT_GE(scroll.size(), 1);
    EXPECT_EQ(scroll.last()[0].toInt(), 3);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 3, slider.height() / 2));
    EXPECT_EQ(click.size(), 1);
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0][0].toInt(), 1);
    slider.setFocus();
    const int before = slider.value();
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(slider.value(), before - 1);
}

TEST(ScrollBar, AStepHeldByTheMouseIsReportedOnceWhenTheButtonIsReleased)
{
    QWidget window;
    window.resize(80, 120);
    ScrollBar bar(Qt::Vertical, &window);
    bar.setRange(1, 19);
    bar.setValue(3);
    bar.setGeometry(10, 10, 16, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    QSignalSpy change(&bar, &ScrollBar::change);
    QSignalSpy scroll(&bar, &ScrollBar::scroll);

    // The top arrow lowers the value; while the button holds it only scroll reports the step.
    QTest::mousePress(&bar, Qt::LeftButton, {}, corvane::testing::scrollArrow(bar, false));
    EXPECT_EQ(bar.value(), 2);
    EXPECT_TRUE(bar.held());
    EXPECT_TRUE(bar.repeating());
    EXPECT_EQ(change.size(), 0);
    ASSERT_EQ(scroll.size(), 1);
    EXPECT_EQ(scroll[0][0].toInt(), 2);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, corvane::testing::scrollArrow(bar, false));
    EXPECT_FALSE(bar.held());
    EXPECT_FALSE(bar.repeating());
    ASSERT_EQ(change.size(), 1);
    EXPECT_EQ(change[0][0].toInt(), 2);

    // A press that steps nothing (the bottom arrow at the top of the range) reports no change.
    bar.setValue(19);
    change.clear();
    QTest::mousePress(&bar, Qt::LeftButton, {}, corvane::testing::scrollArrow(bar, true));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, corvane::testing::scrollArrow(bar, true));
    EXPECT_EQ(change.size(), 0);

    // Keys and the program change it at once.
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Up);
    ASSERT_EQ(change.size(), 1);
    EXPECT_EQ(change[0][0].toInt(), 18);
    bar.setValue(5);
    ASSERT_EQ(change.size(), 2);
    EXPECT_EQ(change[1][0].toInt(), 5);

    // Hidden while held, the bar reports the step it made: no release will come.
    QTest::mousePress(&bar, Qt::LeftButton, {}, corvane::testing::scrollArrow(bar, true));
    EXPECT_EQ(change.size(), 2);
    bar.hide();
    ASSERT_EQ(change.size(), 3);
    EXPECT_EQ(change[2][0].toInt(), 6);
    EXPECT_FALSE(bar.repeating());
}

TEST(ScrollBar, OnlyTheLeftButtonHoldsItTheMenuAndTheWheelChangeItAtOnce)
{
    QWidget window;
    window.resize(80, 120);
    ScrollBar bar(Qt::Vertical, &window);
    bar.setRange(1, 19);
    bar.setValue(3);
    bar.setGeometry(10, 10, 16, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    QSignalSpy change(&bar, &ScrollBar::change);
    QSignalSpy scroll(&bar, &ScrollBar::scroll);

    // The right press opens the menu, whose lines apply at once; the bar is not held after it.
    corvane::testing::rightPressMenu(bar, "Bottom");
    EXPECT_EQ(bar.value(), 19);
    EXPECT_FALSE(bar.held());
    ASSERT_EQ(change.size(), 1);
    EXPECT_EQ(change[0][0].toInt(), 19);
    corvane::testing::rightPressMenu(bar, "Top");
    ASSERT_EQ(change.size(), 2);
    EXPECT_EQ(change[1][0].toInt(), 1);

    // Each notch of the wheel is a change of its own, also after a menu.
    corvane::testing::turnWheel(bar, -2);
    EXPECT_FALSE(bar.held());
    ASSERT_GE(change.size(), 3);
    EXPECT_EQ(change.last()[0].toInt(), bar.value());
    EXPECT_GT(bar.value(), 1);
    EXPECT_EQ(scroll.size(), 0);

    // A left hold that the menu interrupts ends with the step it made: the release goes to the
    // menu.
    change.clear();
    bar.setValue(5);
    QTest::mousePress(&bar, Qt::LeftButton, {}, corvane::testing::scrollArrow(bar, true));
    EXPECT_TRUE(bar.held());
    EXPECT_EQ(bar.value(), 6);
    ASSERT_EQ(change.size(), 1);
    corvane::testing::rightPressMenu(bar, "Scroll up");
    EXPECT_FALSE(bar.held());
    EXPECT_FALSE(bar.repeating());
    ASSERT_EQ(change.size(), 3);
    EXPECT_EQ(change[1][0].toInt(), 6);
    EXPECT_EQ(change[2][0].toInt(), 5);
}

TEST(ScrollBar, NoButtonButTheLeftStepsItAndAChangeEndsAnyRepeatFirst)
{
    // Qt's bar lets the middle button hold an arrow where the style says so: this one does.
    class MiddleHolds : public QProxyStyle
    {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override
        {
            if (hint == SH_ScrollBar_MiddleClickAbsolutePosition)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    } style;
    QWidget window;
    window.resize(80, 120);
    ScrollBar bar(Qt::Vertical, &window);
    bar.setStyle(&style);
    bar.setRange(1, 19);
    bar.setGeometry(10, 10, 16, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy change(&bar, &ScrollBar::change);
    QSignalSpy scroll(&bar, &ScrollBar::scroll);

    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
        for (const bool raising : {false, true}) {
            SCOPED_TRACE(std::to_string(button) +
                         (raising ? " on the bottom arrow" : " on the top"));
            bar.setValue(5);
            change.clear();
            const QPoint arrow = corvane::testing::scrollArrow(bar, raising);
            QTest::mousePress(&bar, button, {}, arrow);
            EXPECT_EQ(bar.value(), 5);
            EXPECT_FALSE(bar.repeating());
            EXPECT_FALSE(bar.held());
            QTest::mouseRelease(&bar, button, {}, arrow);
            EXPECT_EQ(bar.value(), 5);
            EXPECT_TRUE(change.isEmpty());
            EXPECT_TRUE(scroll.isEmpty());
        }

    // A left hold's repeat has ended before a change is reported (here the wheel's, turned while
    // the button holds the arrow): a box its handler opens takes the release.
    bool repeatingInHandler = false;
    QObject::connect(&bar, &ScrollBar::change, &bar,
                     [&] { repeatingInHandler = repeatingInHandler || bar.repeating(); });
    const QPoint bottom = corvane::testing::scrollArrow(bar, true);
    QTest::mousePress(&bar, Qt::LeftButton, {}, bottom);
    ASSERT_TRUE(bar.repeating());
    EXPECT_EQ(bar.value(), 6);
    change.clear();
    corvane::testing::turnWheel(bar, -1);
    ASSERT_EQ(change.size(), 1);
    EXPECT_FALSE(repeatingInHandler);
    EXPECT_FALSE(bar.repeating());
    // Moving with the button still down starts no repeat again; the release reports the hold.
    QTest::mouseMove(&bar, bottom + QPoint(0, 1));
    EXPECT_FALSE(bar.repeating());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bottom);
    EXPECT_FALSE(bar.held());
    ASSERT_EQ(change.size(), 2);
    EXPECT_EQ(change[1][0].toInt(), bar.value());
}
