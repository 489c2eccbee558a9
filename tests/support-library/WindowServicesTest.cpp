/*
 * Tests the functions that store and restore window positions, set fonts, place frame lines and
 * icon pictures, and keep a window on top. Position tests go through the [Positions] section of
 * kobal.ini in the sandbox's C:\Suite: SavePosition writes a record in twips, and RestorePosition
 * reads it back, clamps it and moves the window. The expected numbers rest on 15 twips to the
 * pixel, and the clamping tests pass a screen size in, so the real display does not affect them.
 */
#include "corvane/support/WindowServices.h"

#include "corvane/platform/Line.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/Procedures.h"

#include "SupportFixture.h"

#include <QLabel>
#include <QPushButton>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;
using platform::twipsToPixels;

namespace {

class WindowServices : public SupportTest
{
protected:
    WindowServices()
    {
        // InitKobal is not run in these tests, so the suite folder and KobalDir are set up by
        // hand; kobal.ini does not exist until a test writes to it.
        std::filesystem::create_directories(onC("Suite"));
        ctx.lib.KobalDir = "C:\\Suite\\";
    }
    static std::string stored(const std::string& key)
    {
        return ReadIni("C:\\Suite", "kobal.ini", "Positions", key);
    }
};

} // namespace

TEST_F(WindowServices, PlacementKeepsTheWindowOnTheScreenAndAtLeast100Twips)
{
    struct Row
    {
        // Window state, left, top, width and height, the last four in twips.
        std::string record;
        WindowPlacement want;
    };
    // Screen 19200 x 14400 twips (1280 x 960 pixels).
    const std::vector<Row> rows = {
        {"0,1500,1200,6000,4500", {0, 1500, 1200, 6000, 4500}},
        {"2,1500,1200,6000,4500", {2, 1500, 1200, 6000, 4500}},
        {"0,25000,1200,6000,4500", {0, 0, 1200, 6000, 4500}}, // left beyond the screen
        {"0,1500,16000,6000,4500", {0, 1500, 0, 6000, 4500}}, // top beyond the screen
        {"0,0,0,30000,20000", {0, 0, 0, 19200, 14400}},       // larger than the screen
        {"0,15000,12000,6000,4500", {0, 15000, 12000, 4200, 2400}},
        {"0,100,100,50,20", {0, 100, 100, 100, 100}}, // too small
        {"0,19200,14400,6000,4500", {0, 19200, 14400, 100, 100}},
        {"garbage", {0, 0, 0, 100, 100}},
        {"1,10", {1, 10, 0, 100, 100}},
        {" 0 , 7.6 ,8x, -40, 300", {0, 8, 8, 100, 300}},
        {"0,99999999999999999999,1,1,1", {0, 0, 1, 100, 100}},
        {"0,1,1,99999999999999999999,1", {0, 1, 1, 19199, 100}},
    };
    // A left or top beyond the screen becomes 0, while one exactly on the edge is kept; width and
    // height are then cut to the room that is left and raised to at least 100. So left 15000 of
    // 19200 cuts a width of 6000 to 4200, and left 19200 leaves 0, raised to 100. Missing or
    // unreadable numbers count as 0, and "7.6" and "8x" both give 8.
    for (const auto& row : rows)
        EXPECT_EQ(placementFromRecord(row.record, 19200, 14400), row.want) << row.record;
}

TEST_F(WindowServices, SaveThenRestoreGivesTheSameWindowBack)
{
    QWidget window;
    window.move(40, 30);
    window.resize(300, 200);
    SavePosition(ctx, &window, "ZIVERIVE32");
    EXPECT_EQ(stored("ZIVERIVE32"), "0,600,450,4500,3000");

    QWidget other;
    RestorePosition(ctx, &other, "ZIVERIVE32", QSize(19200, 14400));
    EXPECT_EQ(other.pos(), QPoint(40, 30));
    EXPECT_EQ(other.size(), QSize(300, 200));
    EXPECT_EQ(other.windowState(), Qt::WindowNoState);
}

TEST_F(WindowServices, AMaximizedWindowComesBackMaximizedWithItsNormalSize)
{
    QWidget window;
    window.move(40, 30);
    window.resize(300, 200);
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    // The state is recorded as 2, but the numbers are those of the normal window; SavePosition
    // puts the window back to normal and leaves it so.
    SavePosition(ctx, &window, "ZIVERIVE32_Editor");
    EXPECT_EQ(window.windowState() & Qt::WindowMaximized, 0); // left normal
    EXPECT_EQ(stored("ZIVERIVE32_Editor"), "2,600,450,4500,3000");

    QWidget other;
    RestorePosition(ctx, &other, "ZIVERIVE32_Editor", QSize(19200, 14400));
    EXPECT_TRUE(other.windowState() & Qt::WindowMaximized);
    other.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(other.size(), QSize(300, 200));
    EXPECT_EQ(other.pos(), QPoint(40, 30));
}

TEST_F(WindowServices, RestoreClampsToTheScreenItIsGiven)
{
    WriteIni("C:\\Suite", "kobal.ini", "Positions", "W", "0,30000,150,45000,50");
    QWidget window;
    RestorePosition(ctx, &window, "W", QSize(19200, 14400));
    EXPECT_EQ(window.pos(), QPoint(0, 10));
    EXPECT_EQ(window.size(), QSize(1280, twipsToPixels(100)));
}

TEST_F(WindowServices, NothingStoredLeavesTheWindowAlone)
{
    WriteIni("C:\\Suite", "kobal.ini", "Positions", "Empty", "n/a");
    QWidget window;
    window.move(7, 9);
    window.resize(123, 45);
    RestorePosition(ctx, &window, "Missing", QSize(19200, 14400));
    // "n/a" must count as nothing stored: parsed as a record like "garbage" above, it would shrink
    // the window to 100 by 100 twips at the corner.
    RestorePosition(ctx, &window, "Empty", QSize(19200, 14400));
    RestorePosition(ctx, &window, "Missing"); // the real screen
    EXPECT_EQ(window.pos(), QPoint(7, 9));
    EXPECT_EQ(window.size(), QSize(123, 45));
}

TEST_F(WindowServices, ApplyFontSetsTahomaEverywhereKeepingSizesAndStyles)
{
    QWidget window;
    auto* label = new QLabel("x", &window);
    QFont big("Arial");
    big.setPointSizeF(15.75);
    big.setBold(true);
    label->setFont(big);
    auto* button = new QPushButton("b", &window);
    auto* nested = new QLabel("n", button);
    ApplyFont(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{&window, label, button, nested})
        EXPECT_EQ(w->font().family(), "Tahoma") << w->metaObject()->className();
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 15.75);
    EXPECT_TRUE(label->font().bold());
    ApplyFont(nullptr);
}

TEST_F(WindowServices, FrameLinesLieOnePixelAroundThePicture)
{
    QWidget window;
    auto* picture = new QLabel(&window);
    picture->setGeometry(20, 10, 32, 32); // 300,150 twips, 480 x 480
    platform::Line l(&window), t(&window), r(&window), b(&window);
    // Hidden first, so the check below proves that PlaceFrameLines shows them. The checks ask
    // isHidden because the window itself is never shown, which would make isVisible false for
    // every line.
    ShowFrameLines(&l, &t, &r, &b, false);
    PlaceFrameLines(picture, &l, &t, &r, &b);
    // The picture spans 300 to 780 and 150 to 630 twips; 15 twips outwards gives 285, 795, 135 and
    // 645. The bottom line is expected 8 twips further right, from 293 to 803.
    EXPECT_EQ((std::array{t.x1(), t.y1(), t.x2(), t.y2()}), (std::array{285, 135, 795, 135}));
    EXPECT_EQ((std::array{l.x1(), l.y1(), l.x2(), l.y2()}), (std::array{285, 135, 285, 645}));
    EXPECT_EQ((std::array{r.x1(), r.y1(), r.x2(), r.y2()}), (std::array{795, 135, 795, 645}));
    EXPECT_EQ((std::array{b.x1(), b.y1(), b.x2(), b.y2()}), (std::array{293, 645, 803, 645}));
    for (auto* line : {&l, &t, &r, &b})
        EXPECT_FALSE(line->isHidden());
    ShowFrameLines(&l, &t, &r, &b, false);
    for (auto* line : {&l, &t, &r, &b})
        EXPECT_TRUE(line->isHidden());
}

TEST_F(WindowServices, IconPicturesFollowEachControlsEnabledState)
{
    QWidget window;
    auto* a = new QLabel(&window);
    auto* b = new QLabel(&window);
    auto* c = new QPushButton(&window);
    b->setEnabled(false);
    std::vector<QPixmap> enabled, disabled;
    for (int i = 0; i < 3; ++i) {
        QPixmap on(4, 4), off(4, 4);
        // Each blue value tells both the set and the index: 10 is enabled picture 0, 101 is
        // disabled picture 1.
        on.fill(QColor(0, 0, 10 + i));
        off.fill(QColor(0, 0, 100 + i));
        enabled.push_back(on);
        disabled.push_back(off);
    }
    const auto colour = [](const QPixmap& p) { return p.toImage().pixelColor(0, 0).blue(); };
    SetIconPictures({a, b, c, nullptr}, disabled, enabled);
    EXPECT_EQ(colour(a->pixmap()), 10);
    EXPECT_EQ(colour(b->pixmap()), 101);
    EXPECT_FALSE(c->icon().isNull());
    b->setEnabled(true);
    // Index 1 has no enabled picture in this call, so b keeps the disabled one although it is now
    // enabled.
    SetIconPictures({a, b}, disabled, {enabled[0]}); // a shorter array: the rest is skipped
    EXPECT_EQ(colour(b->pixmap()), 101);
}

TEST_F(WindowServices, SetTopmostKeepsPlaceAndShowsTheWindow)
{
    QWidget window;
    window.move(50, 60);
    window.resize(200, 100);
    // Qt hides a window when its flags change, so it has to be shown again afterwards with its
    // place kept.
    SetTopmost(&window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    EXPECT_EQ(window.size(), QSize(200, 100));
    SetTopmost(&window, false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
}
