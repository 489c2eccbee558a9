/*
 * Drives a row of picture icons with synthesised Qt mouse, keyboard and window events and checks
 * what their bar reports and how the icons look. The fixture shows a strip with five icons and
 * turns the bar's signals into lines of text, so a test can compare a whole sequence, order
 * included, in one check. Painting is checked by grabbing a widget into an image and reading
 * single pixels. Places are given in twips and land on whole pixels, 15 twips each and rounded to
 * the nearest, so a width of 350 becomes 23 pixels and reads back as 345.
 */
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Twips.h"
#include "corvane/testing/Waits.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane::platform;

namespace {

// The default of 16 is smaller than a 23-pixel icon, which leaves some of the icon's own surface
// visible; the border test passes 40 so that the picture covers the icon right up to its edge.
QPixmap solid(QColor color, int size = 16)
{
    QPixmap p(size, size);
    p.fill(color);
    return p;
}

// A toolbar strip of five icons placed as the explorer places its toolbar, with a log.
struct Toolbar
{
    // Declared before the bar because the bar's initializer takes its address; the reverse order
    // of destruction also keeps the strip alive until the bar is gone.
    QWidget strip;
    PictureButtonBar bar{&strip};
    QStringList log;

    Toolbar()
    {
        strip.resize(400, 60);
        for (int i = 0; i < 5; ++i) {
            PictureButton* b = bar.add(i, 12 + 420 * i, 12, 350, 350);
            // Red is the enabled picture and gray the disabled one, so one pixel tells which of
            // the two is shown.
            b->setPictures(solid(Qt::red), solid(Qt::gray));
            b->setToolTip(QString("Tip %1").arg(i));
            b->setQuickHelp(QString("Help %1").arg(i));
        }
        strip.show();
        // EXPECT and not ASSERT, because a gtest ASSERT returns from the function and cannot be
        // used in a constructor. A strip that is not exposed in time therefore marks the test as
        // failed but lets it run on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&strip, corvane::testing::WindowWaitMs));
        // These connections are made before any that a test adds, and Qt calls slots in the order
        // of connection. The log line for a signal thus comes before whatever a test's own handler
        // adds for the same signal.
        QObject::connect(&bar, &PictureButtonBar::clicked,
                         [this](int i) { log << QString("click %1").arg(i); });
        // The second number is the Qt button value, 1 for left and 2 for right; the last signal
        // argument is not logged.
        QObject::connect(&bar, &PictureButtonBar::mouseDown,
                         [this](int i, int b, int) { log << QString("down %1 %2").arg(i).arg(b); });
        QObject::connect(&bar, &PictureButtonBar::mouseUp,
                         [this](int i, int b, int) { log << QString("up %1 %2").arg(i).arg(b); });
        QObject::connect(&bar, &PictureButtonBar::quickHelp,
                         [this](const QString& t) { log << "help " + t; });
    }
    PictureButton* icon(int i) const { return bar.button(i); }
    void hover(int i) { QTest::mouseMove(icon(i), QPoint(5, 5)); }
    // The rectangle only carries the two end points of a line: left and top are x1 and y1, right
    // and bottom are x2 and y2. A flat line has equal top and bottom, so width() and height() mean
    // nothing here. The line must exist, as its pointer is used unchecked.
    QRect lineTwips(PictureButtonBar::Side s) const
    {
        const Line* l = bar.frameLine(s);
        return QRect(QPoint(l->x1(), l->y1()), QPoint(l->x2(), l->y2()));
    }
};

} // namespace

TEST(PictureButtonBar, PlacesIconsInTwips)
{
    Toolbar t;
    // Icon i starts at 12 + 420 * i twips. For i = 1 that is 432 / 15 = 28.8, so pixel 29; for i =
    // 4 it is 1692 / 15 = 112.8, so pixel 113. The top, 12 / 15 = 0.8, becomes pixel 1.
    const struct
    {
        int index;
        QRect pixels;
    } rows[] = {{0, {1, 1, 23, 23}}, {1, {29, 1, 23, 23}}, {4, {113, 1, 23, 23}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(t.icon(r.index)->geometry(), r.pixels);
        EXPECT_EQ(t.icon(r.index)->index(), r.index);
    }
    EXPECT_EQ(t.bar.indexes(), (std::vector<int>{0, 1, 2, 3, 4}));
    // An index that was never added gives null, not an error.
    EXPECT_EQ(t.bar.button(9), nullptr);
    // 840 and 7560 are whole multiples of 15 and come back unchanged, while 350 comes back as 23 *
    // 15 = 345: the getter answers from the pixel geometry, not from the numbers passed in.
    t.icon(2)->setGeometryTwips(840, 18 * 420, 350, 350);
    EXPECT_EQ(t.icon(2)->geometryTwips(), QRect(840, 7560, 345, 345));
}

TEST(PictureButtonBar, HoverLaysTheFrameAroundTheIconAndRelaysItsQuickHelp)
{
    Toolbar t;
    EXPECT_FALSE(t.bar.frameVisible());
    QSignalSpy hovered(&t.bar, &PictureButtonBar::hovered);
    t.hover(1); // icon 1 covers twips 435..780 across and 15..360 down
    EXPECT_TRUE(t.bar.frameVisible());
    EXPECT_EQ(t.bar.frameIndex(), 1);
    // By default each line lies 15 twips outside the icon: 435 - 15 = 420 on the left, 780 + 15 =
    // 795 on the right, 0 above and 375 below.
    EXPECT_EQ(t.lineTwips(PictureButtonBar::TopLine), QRect(QPoint(420, 0), QPoint(795, 0)));
    EXPECT_EQ(t.lineTwips(PictureButtonBar::LeftLine), QRect(QPoint(420, 0), QPoint(420, 375)));
    EXPECT_EQ(t.lineTwips(PictureButtonBar::RightLine), QRect(QPoint(795, 0), QPoint(795, 375)));
    // The bottom line has the same length as the top one but is shifted 8 twips to the right, 420
    // + 8 to 795 + 8.
    EXPECT_EQ(t.lineTwips(PictureButtonBar::BottomLine), QRect(QPoint(428, 375), QPoint(803, 375)));
    EXPECT_EQ(t.log, QStringList{"help Help 1"});
    ASSERT_EQ(hovered.size(), 1);
    EXPECT_EQ(hovered[0][0].toInt(), 1);

    // One frame per bar: it moves to the next icon.
    t.hover(3);
    EXPECT_EQ(t.bar.frameIndex(), 3);
    EXPECT_EQ(t.lineTwips(PictureButtonBar::TopLine).left(), 1260); // icon 3 lies at 1275 twips
    EXPECT_EQ(t.log.last(), "help Help 3");
    t.bar.hideFrame();
    EXPECT_FALSE(t.bar.frameVisible());
}

TEST(PictureButtonBar, AWindowsOwnFrameRuleMovesTheLines)
{
    Toolbar t;
    // The first four numbers are distances from the icon and the last is the shift of the bottom
    // line. For icon 0 the near sides are 15 - 12 = 3, the far sides 360 + 13 = 373, and the
    // bottom line runs from 3 + 8 = 11 to 373 + 8 = 381.
    t.bar.setFrameRule({12, 12, 13, 13, 8}); // the explorer's toolbar rule
    t.hover(0);                              // icon 0: twips 15..360 both ways
    EXPECT_EQ(t.lineTwips(PictureButtonBar::TopLine), QRect(QPoint(3, 3), QPoint(373, 3)));
    EXPECT_EQ(t.lineTwips(PictureButtonBar::BottomLine), QRect(QPoint(11, 373), QPoint(381, 373)));
}

TEST(PictureButtonBar, PressAndReleaseGiveThePressedLookAndAClick)
{
    Toolbar t;
    t.hover(2);
    QTest::mousePress(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    // The frame and the pressed border take turns: the press hides the frame and the release, with
    // the pointer still on the icon, shows it again.
    EXPECT_FALSE(t.bar.frameVisible());
    EXPECT_TRUE(t.icon(2)->border());
    QTest::mouseRelease(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(t.bar.frameVisible());
    EXPECT_FALSE(t.icon(2)->border());
    // The click comes after the release, and the frame's return does not relay the quick help a
    // second time.
    EXPECT_EQ(t.log, (QStringList{"help Help 2", "down 2 1", "up 2 1", "click 2"}));

    // Released outside: the look comes back, no click.
    t.log.clear();
    QTest::mousePress(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    // The icon is 23 pixels wide, so x = 200 is well outside it. The release still goes to the
    // icon, which must drop its border and report the button going up even without a click.
    QTest::mouseRelease(t.icon(2), Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_FALSE(t.icon(2)->border());
    EXPECT_EQ(t.log, (QStringList{"down 2 1", "up 2 1"}));

    // The right button gives the same look; VB clicks only on the left button.
    t.log.clear();
    QTest::mousePress(t.icon(2), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(t.icon(2)->border());
    QTest::mouseRelease(t.icon(2), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(t.log, (QStringList{"down 2 2", "up 2 2"}));
}

// Windows lay out their icons after adding them (the explorer adds its toolbar at the corner):
// a press at the icon's place must leave it there, so the release at the same window point
// falls inside it and clicks.
TEST(PictureButtonBar, AnIconTheWindowPlacedStaysThereWhilePressedAndTheReleaseClicksIt)
{
    const struct
    {
        const char* how;
        QRect placed;
        bool moveOnly;
        // Growth in twips for each side of the icon while pressed; 0 leaves the default look in
        // place.
        int grow;
    } rows[] = {
        {"moved", {200, 20, 23, 23}, true, 0},
        {"moved, growing look", {200, 20, 23, 23}, true, 40},
        {"laid out anew", {240, 10, 30, 28}, false, 0},
        {"laid out anew, growing look", {240, 10, 30, 28}, false, 40},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        Toolbar t;
        if (r.grow)
            t.bar.setPressedLook(r.grow, r.grow, QColor(128, 128, 128));
        // Added at the corner first, then moved with plain QWidget calls, so the bar is not told
        // of the new place through its twips interface.
        PictureButton* b = t.bar.add(7, 0, 0, 350, 350);
        b->setPictures(solid(Qt::blue));
        if (r.moveOnly)
            b->move(r.placed.topLeft());
        else
            b->setGeometry(r.placed);
        // Taken before the press, in strip coordinates. The same point serves for press and
        // release, so an icon that jumped back to the corner in between would miss the release.
        const QPoint at = b->mapTo(&t.strip, b->rect().center());
        // The grown size is worked out from the size the window gave, not from the 350 twips
        // passed to add. With a growth of 40, a width of 23 pixels is 345 + 40 = 385 twips, so 26
        // pixels; one of 30 is 450 + 40 = 490 twips, so 33.
        const QSize pressed(twipsToPixels(pixelsToTwips(r.placed.width()) + r.grow),
                            twipsToPixels(pixelsToTwips(r.placed.height()) + r.grow));

        // Sent to the native window and not to the icon, so Qt itself finds the widget under the
        // point, as it does for a user's click.
        QTest::mousePress(t.strip.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(b->border());
        EXPECT_EQ(b->geometry(), QRect(r.placed.topLeft(), pressed));
        QTest::mouseRelease(t.strip.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(b->border());
        EXPECT_EQ(b->geometry(), r.placed);
        // The pointer's arrival may lay the hover frame first; what counts is the click.
        QStringList acted;
        for (const QString& line : t.log)
            if (!line.startsWith("help"))
                acted << line;
        EXPECT_EQ(acted, (QStringList{"down 7 1", "up 7 1", "click 7"}));

        // Placed again in twips, the icon takes that place from then on.
        b->setGeometryTwips(1500, 150, 350, 350);
        QTest::mousePress(b, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(b->pos(), QPoint(100, 10));
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(b->geometry(), QRect(100, 10, 23, 23));
    }
}

TEST(PictureButtonBar, AnIconThatTakesTheFocusIsPressedWithSpace)
{
    Toolbar t;
    // Without a focus policy an icon stays out of the Tab order, as the suite's toolbars are.
    EXPECT_EQ(t.icon(0)->focusPolicy(), Qt::NoFocus);
    // Only these two icons join the Tab order, which makes icon 2 the next stop after icon 1
    // further down.
    for (int i : {1, 2})
        t.icon(i)->setFocusPolicy(Qt::TabFocus);
    t.strip.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the hasFocus checks
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.strip, corvane::testing::WindowWaitMs));
    t.icon(1)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(t.icon(1)->hasFocus());
    // Reached with the keyboard: the frame and the quick help as under the pointer.
    EXPECT_EQ(t.bar.frameIndex(), 1);
    EXPECT_TRUE(t.bar.frameVisible());
    EXPECT_EQ(t.log, (QStringList{"help Help 1"}));
    t.log.clear();
    QTest::keyPress(t.icon(1), Qt::Key_Space);
    EXPECT_TRUE(t.icon(1)->border());
    QTest::keyRelease(t.icon(1), Qt::Key_Space);
    EXPECT_FALSE(t.icon(1)->border());
    // Space reports itself as button 1, the left one, and gives the same down, up and click as the
    // mouse.
    EXPECT_EQ(t.log, (QStringList{"down 1 1", "up 1 1", "click 1"}));

    // Tab moves on to the next icon that takes the focus; other keys press nothing.
    t.log.clear();
    QTest::keyClick(t.icon(1), Qt::Key_Tab);
    EXPECT_TRUE(t.icon(2)->hasFocus());
    EXPECT_EQ(t.log, (QStringList{"help Help 2"}));
    t.log.clear();
    QTest::keyClick(t.icon(2), Qt::Key_A);
    // Space with Shift held does not count as a press.
    QTest::keyClick(t.icon(2), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(t.log.isEmpty());
    // A window that takes the key's press itself gets no click from the release either.
    struct EatPress : QObject
    {
        // Returning true stops the event before the icon sees it. Only the press is held back, so
        // the icon gets a release with no press before it and must ignore that.
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::KeyPress; }
    } eat;
    t.icon(2)->installEventFilter(&eat);
    QTest::keyClick(t.icon(2), Qt::Key_Space);
    EXPECT_TRUE(t.log.isEmpty());
    t.icon(2)->removeEventFilter(&eat);
    // The focused icon shows a focus rectangle inside its edge.
    const QImage focused = t.icon(2)->grab().toImage();
    t.icon(1)->setFocus();
    const QImage unfocused = t.icon(2)->grab().toImage();
    EXPECT_NE(focused, unfocused);
}

TEST(PictureButtonBar, ABorderIsASunkenEdgeThatMovesThePictureIn)
{
    Toolbar t;
    PictureButton* icon = t.icon(1);
    icon->setPictures(solid(Qt::red, 40));
    icon->setBorder(true);
    const QImage shot = icon->grab().toImage();
    // The mask drops the alpha byte, leaving plain RRGGBB to compare.
    const auto at = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
    // The icon is square, 23 by 23, so this one value, 22, is the last column as well as the last
    // row.
    const int last = shot.width() - 1;
    // The edge is two pixels deep. At the top, row 0 is 808080 and row 1 is 404040; at the bottom,
    // row 22 is white and row 21 is D4D0C8. The picture therefore starts at column 2.
    EXPECT_EQ(at(last / 2, 0), 0x808080u);
    EXPECT_EQ(at(last / 2, last), 0xFFFFFFu);
    EXPECT_EQ(at(last / 2, 1), 0x404040u);
    EXPECT_EQ(at(last / 2, last - 1), 0xD4D0C8u);
    EXPECT_EQ(at(2, last / 2), 0xFF0000u); // the picture fills what the edge leaves
    icon->setBorder(false);
    // With the border off there is no edge left, and the picture reaches row 0.
    EXPECT_EQ(icon->grab().toImage().pixel(last / 2, 0) & 0xFFFFFF, 0xFF0000u);
}

TEST(PictureButtonBar, ADisabledIconShowsItsDisabledPictureAndDoesNothing)
{
    Toolbar t;
    t.icon(4)->setEnabled(false);
    EXPECT_EQ(t.icon(4)->shownPicture().toImage().pixel(0, 0) & 0xFFFFFF,
              QColor(Qt::gray).rgb() & 0xFFFFFF);
    const QImage shot = t.icon(4)->grab().toImage();
    // The centre of a 23-pixel icon, well within the picture; this checks what is painted, where
    // the lines above check which picture was chosen.
    EXPECT_EQ(shot.pixel(11, 11) & 0xFFFFFF, QColor(Qt::gray).rgb() & 0xFFFFFF);
    t.hover(4);
    QTest::mouseClick(t.icon(4), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(t.log.isEmpty());
    EXPECT_FALSE(t.bar.frameVisible());
    t.icon(4)->setEnabled(true);
    EXPECT_EQ(t.icon(4)->grab().toImage().pixel(11, 11) & 0xFFFFFF, 0xFF0000u);
    // Without a disabled picture a greyed form of the enabled one stands in.
    t.icon(3)->setPictures(solid(Qt::red));
    t.icon(3)->setEnabled(false);
    EXPECT_FALSE(t.icon(3)->shownPicture().isNull());
    EXPECT_NE(t.icon(3)->shownPicture().toImage().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

TEST(PictureButtonBar, APointersClickOnADisabledIconLeavesTheOthersAnswering)
{
    // Both ways of drawing the press must cope with this, since each handles a press differently.
    for (const bool autoLook : {true, false}) {
        SCOPED_TRACE(autoLook ? "automatic look" : "the window draws the press");
        Toolbar t;
        t.bar.setAutoPressLook(autoLook);
        t.icon(4)->setEnabled(false);
        const auto clickAt = [&](int i) {
            const QPoint at = t.icon(i)->mapTo(&t.strip, t.icon(i)->rect().center());
            QTest::mousePress(t.strip.windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(t.strip.windowHandle(), Qt::LeftButton, {}, at);
        };
        // The press on the disabled icon must leave nothing behind, neither a held state nor a
        // border, that would swallow the click on icon 2 right after it.
        clickAt(4);
        clickAt(2);
        QStringList acted;
        for (const QString& line : t.log)
            if (!line.startsWith("help"))
                acted << line;
        EXPECT_EQ(acted, (QStringList{"down 2 1", "up 2 1", "click 2"}));
        EXPECT_FALSE(t.icon(4)->border());
    }
}

TEST(PictureButtonBar, WithoutTheAutomaticLookTheWindowDrawsThePress)
{
    Toolbar t;
    t.bar.setAutoPressLook(false);
    QObject::connect(&t.bar, &PictureButtonBar::mouseDown, [&](int i, int, int) {
        t.icon(i)->setBorder(true); // the main toolbar: border on, command, then H0mup
        t.log << "command";
        // release() is called from inside the mouseDown handler, while the mouse button is still
        // down. It takes the border off and shows the frame without waiting for the mouse.
        t.bar.release(i);
    });
    t.hover(1);
    QTest::mousePress(t.icon(1), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(t.icon(1)->border());
    EXPECT_TRUE(t.bar.frameVisible());
    // No "up" line, as no mouse release is ever sent; "down" stands before "command" because the
    // fixture connected first.
    EXPECT_EQ(t.log, (QStringList{"help Help 1", "down 1 2", "command"}));
}

TEST(PictureButtonBar, DoubleClickIsReported)
{
    Toolbar t;
    QSignalSpy dbl(&t.bar, &PictureButtonBar::doubleClicked);
    QTest::mouseDClick(t.icon(0), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(dbl.size(), 1);
    EXPECT_EQ(dbl[0][0].toInt(), 0);
}

TEST(PictureButtonBar, TheReleaseEndingADoubleClickIsNoSecondClick)
{
    // Press, release, double click, release: one Click and one DblClick, as VB raised them.
    Toolbar t;
    QSignalSpy clicks(&t.bar, &PictureButtonBar::clicked);
    QSignalSpy dbl(&t.bar, &PictureButtonBar::doubleClicked);
    QTest::mouseClick(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    // The event is built by hand so that the sequence is exactly press, release, double click,
    // release, with the last release sent on its own.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5),
                       t.icon(1)->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(t.icon(1), &second);
    QTest::mouseRelease(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    // The first release has already clicked; the one after the double click adds nothing.
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(dbl.size(), 1);
    // The next press and release clicks again.
    QTest::mouseClick(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.size(), 2);
}

TEST(PictureButtonBar, ABoundIconFollowsItsCommand)
{
    Toolbar t;
    QAction open("&Open");
    open.setStatusTip("Opens an existing file");
    QAction grid("&Grid");
    grid.setCheckable(true);
    QIcon gridIcon(solid(Qt::blue, 32));
    grid.setIcon(gridIcon);
    // An icon's own texts win over those of its command, so the ones set by the fixture are
    // cleared to let the command's show.
    t.icon(1)->setToolTip("");
    t.icon(1)->setQuickHelp("");
    t.icon(2)->setPictures({}); // the command's picture fills an icon without one
    t.bar.bindAction(1, &open);
    t.bar.bindAction(2, &grid);
    QSignalSpy triggered(&open, &QAction::triggered);
    QSignalSpy hovered(&open, &QAction::hovered);

    // The tooltip comes from the action's text "&Open", without the mnemonic mark.
    EXPECT_EQ(t.icon(1)->toolTip(), "Open"); // the command's tooltip where the icon has none
    EXPECT_EQ(t.icon(0)->toolTip(), "Tip 0");
    t.hover(1);
    // Hovering the icon also raises the action's own hovered signal, and the action's status tip
    // takes the place of the quick help.
    EXPECT_EQ(hovered.size(), 1);
    EXPECT_EQ(t.log.last(), "help Opens an existing file");
    QTest::mouseClick(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(triggered.size(), 1);

    open.setEnabled(false);
    EXPECT_FALSE(t.icon(1)->isEnabled());
    QTest::mouseClick(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(triggered.size(), 1);
    open.setVisible(false);
    // isHidden looks at the icon's own state, not at whether its window is on screen.
    EXPECT_TRUE(t.icon(1)->isHidden());
    open.setVisible(true);
    open.setEnabled(true);
    EXPECT_TRUE(t.icon(1)->isEnabled());
    EXPECT_FALSE(t.icon(1)->isHidden());

    // A checked command latches its icon: the border stays after the release.
    EXPECT_EQ(t.icon(2)->shownPicture().toImage().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_FALSE(t.icon(2)->border());
    QTest::mouseClick(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(grid.isChecked());
    EXPECT_TRUE(t.icon(2)->border());
    // Unchecking from code must reach the icon as well, not only a click on it.
    grid.setChecked(false);
    EXPECT_FALSE(t.icon(2)->border());
    EXPECT_EQ(t.bar.boundAction(2), &grid);
    EXPECT_EQ(t.bar.boundAction(3), nullptr);
}

TEST(PictureButtonBar, IconsFollowTheWindowsCommandTable)
{
    Toolbar t;
    // The callbacks below hold references to these three variables, so they must be declared
    // before the table and outlive it.
    bool elementSelected = false;
    bool grid = false;
    int edits = 0;
    CommandTable commands(&t.strip, {{.id = "MenuElementEdit",
                                      .caption = "&Edit",
                                      .tooltip = "Edit element",
                                      .quickHelp = "Edit the current element",
                                      .enabled = [&] { return elementSelected; },
                                      .action = [&] { ++edits; }},
                                     {.id = "MenuViewGrid",
                                      .caption = "&Grid",
                                      .checked = [&] { return grid; },
                                      .action = [&] { grid = !grid; }}});
    t.icon(4)->setToolTip("");
    t.icon(4)->setQuickHelp("");
    EXPECT_TRUE(t.bar.bindCommand(4, commands, "MenuElementEdit"));
    EXPECT_TRUE(t.bar.bindCommand(3, commands, "MenuViewGrid"));
    // An unknown command id and an unknown icon index both return false, and the icon stays
    // unbound.
    EXPECT_FALSE(t.bar.bindCommand(2, commands, "MenuNoSuchCommand"));
    EXPECT_FALSE(t.bar.bindCommand(8, commands, "MenuViewGrid"));
    EXPECT_EQ(t.bar.boundAction(2), nullptr);
    QSignalSpy help(&commands, &CommandTable::quickHelp);
    commands.refresh();
    EXPECT_FALSE(t.icon(4)->isEnabled());
    EXPECT_EQ(t.icon(4)->toolTip(), "Edit element");
    elementSelected = true;
    // The enabled callback is asked again on refresh, which carries the changed flag through to
    // the icon.
    commands.refresh();
    EXPECT_TRUE(t.icon(4)->isEnabled());
    t.hover(4);
    // ASSERT, because last() on an empty spy would be invalid.
    ASSERT_GE(help.size(), 1);
    EXPECT_EQ(help.last()[0].toString(), "Edit the current element");
    EXPECT_EQ(t.log.last(), "help Edit the current element");
    QTest::mouseClick(t.icon(4), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(edits, 1);

    // A checked command keeps its icon latched after the click that checked it.
    QTest::mouseClick(t.icon(3), Qt::LeftButton, {}, QPoint(5, 5));
    // No refresh is called here: running the command through the icon is enough to bring the
    // border in line with the new checked state.
    EXPECT_TRUE(grid);
    EXPECT_TRUE(t.icon(3)->border());
    QTest::mouseClick(t.icon(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(grid);
    EXPECT_FALSE(t.icon(3)->border());
}

TEST(PictureButtonBar, AMainToolbarRunsItsBoundCommandOnThePressOfAnyButton)
{
    Toolbar t;
    t.bar.setTriggerOnPress(true);
    QAction open("&Open");
    QAction points("&Points");
    points.setCheckable(true);
    t.bar.bindAction(1, &open);
    t.bar.bindAction(2, &points);
    QSignalSpy opened(&open, &QAction::triggered);
    bool borderWhileRunning = false;
    // Records the border at the moment the command runs, which cannot be seen from outside, as
    // press, command and return to the released look all happen within one mousePress call.
    QObject::connect(&open, &QAction::triggered, [&] { borderWhileRunning = t.icon(1)->border(); });
    t.hover(1);

    // The press runs it once, with the pressed look; after it the released look, frame shown.
    QTest::mousePress(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(borderWhileRunning);
    EXPECT_FALSE(t.icon(1)->border());
    EXPECT_TRUE(t.bar.frameVisible());
    QTest::mouseRelease(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 1); // the click runs nothing more
    // The right button raises no click, so the count can only go up through the press.
    QTest::mouseClick(t.icon(1), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 2);

    // A toggle keeps the look of its new state.
    QTest::mouseClick(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(points.isChecked());
    EXPECT_TRUE(t.icon(2)->border());
    QTest::mouseClick(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(points.isChecked());
    EXPECT_FALSE(t.icon(2)->border());

    // A disabled command's icon runs nothing.
    open.setEnabled(false);
    QTest::mousePress(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(t.icon(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 2);
}

TEST(PictureButtonBar, APressedLookGrowsTheIconOnItsOwnColourWhileTheBorderIsOn)
{
    Toolbar t;
    const QColor shadow(128, 128, 128);
    t.bar.setPressedLook(40, 40, shadow);
    QAction points("&Points");
    points.setCheckable(true);
    t.bar.bindAction(2, &points);
    // 350 twips are 23 pixels, and 350 + 40 = 390 are 26.
    const QSize released(twipsToPixels(350), twipsToPixels(350));
    const QSize pressed(twipsToPixels(390), twipsToPixels(390));
    const QPoint place = t.icon(2)->pos();
    // Inside the border, outside the 16-pixel picture: the icon's back colour.
    const auto back = [&](int i) { return t.icon(i)->grab().toImage().pixelColor(3, 3); };
    EXPECT_EQ(t.icon(2)->size(), released);
    EXPECT_NE(back(2), shadow);

    // Held: bigger, left and top where they were, on the shadow colour; released: as before.
    QTest::mousePress(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(t.icon(2)->size(), pressed);
    EXPECT_EQ(t.icon(2)->pos(), place);
    EXPECT_EQ(back(2), shadow);
    QTest::mouseRelease(t.icon(2), Qt::LeftButton, {}, QPoint(5, 5));
    // The release completes the click that checks the action, so from here on the border stays
    // because of the command and not because of the mouse.
    EXPECT_TRUE(points.isChecked());
    // Latched by its command it keeps the pressed look, until the command is off again.
    EXPECT_EQ(t.icon(2)->size(), pressed);
    EXPECT_EQ(back(2), shadow);
    points.setChecked(false);
    EXPECT_EQ(t.icon(2)->size(), released);
    EXPECT_NE(back(2), shadow);

    // An icon added later takes the look too.
    PictureButton* late = t.bar.add(7, 12, 400, 350, 310);
    QTest::mousePress(late, Qt::RightButton, {}, QPoint(5, 5));
    // Growth is added to the icon's own size, side by side: 350 + 40 = 390 gives 26 pixels, 310 +
    // 40 = 350 gives 23. The release brings back 23 by 21.
    EXPECT_EQ(late->size(), QSize(twipsToPixels(390), twipsToPixels(350)));
    QTest::mouseRelease(late, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(late->size(), QSize(twipsToPixels(350), twipsToPixels(310)));
}

TEST(PictureButtonBar, StripLinesRunAlongTheStripWithAGripAtItsStart)
{
    struct Row
    {
        Qt::Orientation orientation;
        QSize strip;
    };
    // Both strips are 29 pixels thick, and the window is big enough to lengthen either one to 600
    // later.
    for (const Row& row : {Row{Qt::Horizontal, {400, 29}}, Row{Qt::Vertical, {29, 300}}}) {
        QWidget window;
        window.resize(700, 700);
        // The window owns the strip and deletes it. The bar is declared after the window, so it is
        // gone before that happens.
        auto* strip = new QWidget(&window);
        strip->resize(row.strip);
        PictureButtonBar bar(strip);
        bar.add(0, 170, 60, 350, 310);
        bar.setStripLines(row.orientation);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
        const bool across = row.orientation == Qt::Horizontal;
        // The grip and the edges share the colours of the hover frame, light from its left line
        // and dark from its right, so no colour is written out here.
        const QColor light = bar.frameLine(PictureButtonBar::LeftLine)->borderColor();
        const QColor dark = bar.frameLine(PictureButtonBar::RightLine)->borderColor();
        const auto lines = bar.gripLines();
        // The count is asserted before the loop, which expects the lines in order from pixel 3 to
        // pixel 6, starting with a light one.
        ASSERT_EQ(lines.size(), 4u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QRect g = lines[i]->geometry();
            // Short lines across the strip, side by side in its first pixels, light and dark.
            EXPECT_EQ(across ? g.width() : g.height(), 1) << i;
            EXPECT_GT(across ? g.height() : g.width(), 15) << i;
            EXPECT_LT(across ? g.height() : g.width(), 29) << i;
            EXPECT_EQ(across ? g.x() : g.y(), 3 + static_cast<int>(i)) << i;
            EXPECT_EQ(lines[i]->borderColor(), i % 2 == 0 ? light : dark) << i;
        }
        // The long edges, light on the top (left) and dark on the bottom (right), follow the
        // strip's length.
        const auto at = [&](int along, int edge) {
            return strip->grab().toImage().pixelColor(across ? QPoint(along, edge)
                                                             : QPoint(edge, along));
        };
        EXPECT_EQ(at(200, 0), light);
        // 28 is the last pixel row or column of a strip 29 pixels thick; 200 lies within both
        // starting lengths, 400 and 300.
        EXPECT_EQ(at(200, 28), dark);
        strip->resize(across ? QSize(600, 29) : QSize(29, 600));
        // 580 is beyond either starting length, so the edges show here only if they grew with the
        // strip.
        EXPECT_EQ(at(580, 0), light);
        EXPECT_EQ(at(580, 28), dark);
    }
}
