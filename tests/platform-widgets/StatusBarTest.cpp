/*
 * Checks how a status bar shares its width among numbered panels and what it draws and reports for
 * them. Fixed panels take their twips width, content panels grow with their text, and a spring
 * takes what is left, down to its minimum; panels marked as yielding disappear when the spring's
 * text needs their room. Panel numbers start at 1, and two pixels separate neighbouring panels.
 * Widths that depend on the font are checked as bounds or relations, the others exactly.
 */
#include "corvane/platform/StatusBar.h"
#include "corvane/testing/Waits.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(StatusBar, FixedPanelsTakeTheirWidthsInTwips)
{
    StatusBar bar;
    bar.resize(800, 19);
    EXPECT_EQ(bar.addPanel({.widthTwips = 3135}), 1);
    EXPECT_EQ(bar.addPanel({.widthTwips = 3135}), 2);
    EXPECT_EQ(bar.addPanel({.widthTwips = 2880}), 3);
    // 3135 twips are 209 pixels at 15 to the pixel. With the two-pixel gap the next panel starts
    // at 211, and the third at 211 + 209 + 2 = 422.
    EXPECT_EQ(bar.panelRect(1), QRect(0, 0, 209, 19));
    EXPECT_EQ(bar.panelRect(2), QRect(211, 0, 209, 19));
    EXPECT_EQ(bar.panelRect(3), QRect(422, 0, 192, 19));
    bar.setWidthTwips(1, 1500);
    EXPECT_EQ(bar.panelRect(2).left(), 102);
    bar.setPanelVisible(2, false);
    EXPECT_TRUE(bar.panelRect(2).isEmpty());
    // A hidden panel gives up its gap as well as its width: the third moves to 100 + 2 = 102,
    // where the second was.
    EXPECT_EQ(bar.panelRect(3).left(), 102);
    // Numbers just outside 1..3 give an empty rectangle.
    EXPECT_TRUE(bar.panelRect(0).isEmpty());
    EXPECT_TRUE(bar.panelRect(4).isEmpty());
}

TEST(StatusBar, TheViewersSevenPanelsShareTheBar)
{
    StatusBar bar;
    bar.resize(600, 18);
    // A fixed clock makes the date and time texts predictable.
    bar.setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(7, 5)); });
    bar.addPanel({.minWidthTwips = 525,
                  .autoSize = StatusBar::Contents,
                  .bevel = StatusBar::NoBevel,
                  .text = "X Ang"});
    bar.addPanel({.widthTwips = 450, .alignment = Qt::AlignHCenter});
    bar.addPanel({.minWidthTwips = 525,
                  .autoSize = StatusBar::Contents,
                  .bevel = StatusBar::NoBevel,
                  .text = "Y Ang"});
    bar.addPanel({.widthTwips = 450, .alignment = Qt::AlignHCenter});
    bar.addPanel({.widthTwips = 2610, .minWidthTwips = 1440, .autoSize = StatusBar::Spring});
    bar.addPanel(
        {.minWidthTwips = 1440, .autoSize = StatusBar::Contents, .style = StatusBar::Date});
    bar.addPanel(
        {.minWidthTwips = 1440, .autoSize = StatusBar::Contents, .style = StatusBar::Time});
    EXPECT_EQ(bar.panelCount(), 7);
    // A content panel is at least its minimum, 525 / 15 = 35 pixels, and may be wider in another
    // font; a fixed one is exact.
    EXPECT_GE(bar.panelRect(1).width(), 35);
    EXPECT_EQ(bar.panelRect(2).width(), 30);
    EXPECT_GE(bar.panelRect(6).width(), 96);
    // The spring takes what the others leave: the last panel ends at the bar's right edge.
    EXPECT_EQ(bar.panelRect(7).right(), 599);
    EXPECT_GE(bar.panelRect(5).width(), 96);
    const int springBefore = bar.panelRect(5).width();
    bar.resize(800, 18);
    EXPECT_EQ(bar.panelRect(5).width(), springBefore + 200);
    // Too narrow: the spring keeps its minimum.
    bar.resize(300, 18);
    // The others need at least 35 + 30 + 35 + 30 + 96 + 96 = 322 pixels, so nothing is left for
    // the spring. It falls to 1440 / 15 = 96, not to the 174 of its widthTwips.
    EXPECT_EQ(bar.panelRect(5).width(), 96);
    // Both sides format with the default locale, so the test does not depend on the machine's
    // settings.
    EXPECT_EQ(bar.text(6), QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat));
    EXPECT_EQ(bar.text(7), QLocale().toString(QTime(7, 5), QLocale::ShortFormat));
}

TEST(StatusBar, ContentPanelsFollowTheirText)
{
    StatusBar bar;
    bar.resize(800, 19);
    bar.addPanel({.autoSize = StatusBar::Contents, .text = "Ready"});
    bar.addPanel({.widthTwips = 1500});
    const int narrow = bar.panelRect(1).width();
    bar.setText(1, "Launches Trellon with the current polymodel");
    EXPECT_GT(bar.panelRect(1).width(), narrow);
    // QRect::right() is the last pixel inside the panel, so the next one starts 1 + 2 pixels
    // further on.
    EXPECT_EQ(bar.panelRect(2).left(), bar.panelRect(1).right() + 3);
}

TEST(StatusBar, PanelsShowTextAndPicture)
{
    StatusBar bar;
    bar.resize(400, 20);
    bar.addPanel({.widthTwips = 1500, .text = "V1.0"});
    bar.addPanel({.widthTwips = 3000});
    bar.setText(2, "Successfully opened file.");
    // There is no panel 9: the text is dropped, and reading it back below gives an empty string.
    bar.setText(9, "nowhere");
    EXPECT_EQ(bar.text(1), "V1.0");
    EXPECT_EQ(bar.text(2), "Successfully opened file.");
    EXPECT_EQ(bar.text(9), "");
    QPixmap ok(16, 16);
    ok.fill(QColor(0, 200, 0));
    bar.setPicture(2, ok);
    EXPECT_FALSE(bar.picture(2).isNull());
    // Counts the pixels of exactly the picture's green, 200 being 0xC8, with the alpha byte masked
    // off. It grabs the bar anew on each call, so it sees the latest picture.
    const auto greenIn = [&](int panel) {
        const QImage shot = bar.grab().toImage();
        const QRect r = bar.panelRect(panel);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (shot.pixel(x, y) & 0xFFFFFF) == 0x00C800u;
        return n;
    };
    // The full 256 pixels show that the picture is drawn unscaled and uncut; the bar's height of
    // 20 leaves room for it.
    EXPECT_EQ(greenIn(2), 16 * 16);
    EXPECT_EQ(greenIn(1), 0);
    bar.setPicture(2, {});
    EXPECT_EQ(greenIn(2), 0);
}

TEST(StatusBar, ReportsMouseMovesInTwipsAndPanelClicks)
{
    StatusBar bar;
    bar.resize(400, 20);
    bar.addPanel({.widthTwips = 1500});
    bar.addPanel({.widthTwips = 1500});
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, corvane::testing::WindowWaitMs));
    QSignalSpy moves(&bar, &StatusBar::mouseMove);
    QSignalSpy clicks(&bar, &StatusBar::panelClick);
    QTest::mouseMove(&bar, QPoint(10, 5));
    ASSERT_GE(moves.size(), 1);
    // The third argument is the x position: 10 pixels * 15 = 150 twips.
    EXPECT_EQ(moves.last()[2].toDouble(), 150);
    // The first panel covers pixels 0 to 99 and the second starts at 102, so 110 falls in the
    // second.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(110, 5));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
}

TEST(StatusBar, ASpringsLongTextTakesTheRoomOfYieldingPanelsAndShowsWholeAsTooltip)
{
    QWidget window;
    window.resize(530, 40);
    StatusBar bar(&window);
    bar.setGeometry(0, 0, 530, 18);
    bar.addPanel({.widthTwips = 450});
    const int message = bar.addPanel({.minWidthTwips = 1440, .autoSize = StatusBar::Spring});
    const int date = bar.addPanel({.minWidthTwips = 1440,
                                   .autoSize = StatusBar::Contents,
                                   .style = StatusBar::Date,
                                   .yields = true});
    const int time = bar.addPanel({.minWidthTwips = 1440,
                                   .autoSize = StatusBar::Contents,
                                   .style = StatusBar::Time,
                                   .yields = true});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    // The text counts as whole when its advance plus 6 pixels of margin is no wider than the
    // panel.
    const auto fits = [&bar, message] {
        return bar.fontMetrics().horizontalAdvance(bar.text(message)) + 6 <=
               bar.panelRect(message).width();
    };
    bar.setText(message, "Successfully opened file.");
    EXPECT_FALSE(bar.panelRect(date).isEmpty());
    EXPECT_FALSE(bar.panelRect(time).isEmpty());

    // A text that needs the time panel's room takes it, and the date's after it.
    const QString path = "File C:\\GAMES\\DESCENT2\\MISSIONS\\ROBOTS\\BIGROBOT.POL not found.";
    bar.setText(message, path);
    EXPECT_TRUE(fits());
    EXPECT_TRUE(bar.panelRect(time).isEmpty());
    // Whether the date had to go too depends on the font, so both outcomes are accepted: the
    // message ends at 529 without it, or at 529 - 96 - 2 = 431 beside a date 96 pixels wide.
    EXPECT_EQ(bar.panelRect(message).right(),
              529 - (bar.panelRect(date).isEmpty() ? 0 : bar.panelRect(date).width() + 2));
    // Sends the tooltip event straight to the bar, so the answer can be read at once without
    // waiting for a hover delay. No visible tooltip gives an empty string.
    const auto tip = [&bar, message] {
        QHelpEvent help(QEvent::ToolTip, bar.panelRect(message).center(),
                        bar.mapToGlobal(bar.panelRect(message).center()));
        QApplication::sendEvent(&bar, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(), ""); // it is whole already

    // Still too long: the whole text is the panel's tooltip.
    const QString longer = path + " " + path + " " + path;
    bar.setText(message, longer);
    EXPECT_FALSE(fits());
    EXPECT_TRUE(bar.panelRect(date).isEmpty());
    EXPECT_EQ(tip(), longer);

    // A short text gives the room back.
    bar.setText(message, "");
    EXPECT_FALSE(bar.panelRect(date).isEmpty());
    EXPECT_FALSE(bar.panelRect(time).isEmpty());
    // The tooltip is shared by the whole application, so it is hidden before another test can see
    // it.
    QToolTip::hideText();
}
