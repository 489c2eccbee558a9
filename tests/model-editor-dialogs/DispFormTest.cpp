// The shared alignment window on a test program: the picture it draws, picks and drags driven by
// mouse events on the window, and its stored position.
#include "corvane/modeldialogs/DispForm.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/UiTest.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace corvane::modeldialogs {
namespace {

using testing::alive;

constexpr const char* Dir = "C:\\CORVANE\\TESTMOD\\";
constexpr const char* Ini = "test.ini";

const AlignmentColors Colors{{255, 255, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 200}, {200, 0, 200}};

struct Recorder
{
    std::array<model::TexCoord, 4> corners{
        {{0.25f, 0.25f, 0}, {0.75f, 0.25f, 0}, {0.75f, 0.75f, 0}, {0.25f, 0.75f, 0}}};
    int polygonCount = 1;
    int texture = 2;
    int browserMode = 1;
    int browserRow = 0;
    bool open = false;
    std::vector<std::string> log;
    std::vector<int> pictureRequests;

    AlignmentProgram program()
    {
        AlignmentProgram p;
        p.moduleDir = Dir;
        p.iniFile = Ini;
        p.iniSection = "Display";
        p.fallback = {30, 45, 5400, 5000};
        p.polygon = [this] {
            return AlignedPolygon{polygonCount, std::span<model::TexCoord>(corners),
                                  texture,      10,
                                  browserMode,  browserRow};
        };
        p.colors = [] { return Colors; };
        p.picture = [this](int n) {
            pictureRequests.push_back(n);
            if (n >= 600)
                return QPixmap();
            QPixmap tile(64, 64);
            tile.fill(QColor(90, 90, 90));
            return tile;
        };
        p.setOpen = [this](bool o) { open = o; };
        p.selectCorner = [this](int c) { log.push_back("select " + std::to_string(c)); };
        p.afterClick = [this] { log.push_back("click"); };
        p.mouseMoved = [this] { log.push_back("move"); };
        p.cornersChanged = [this] { log.push_back("changed"); };
        p.dragEnded = [this] { log.push_back("ended"); };
        p.closed = [this] { log.push_back("closed"); };
        return p;
    }
    int count(const std::string& entry) const
    {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

class DispFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::createDirectories("C:\\CORVANE\\TESTMOD"));
        support::WriteIni(Dir, Ini, "Display", "AlignPosition", "");
    }
    void TearDown() override { delete window.data(); }
    DispForm& open()
    {
        window = new DispForm(rec.program());
        alive(window).showAligned();
        QApplication::processEvents();
        return alive(window);
    }
    // The surface's pixel of texture coordinates (u, v).
    QPoint at(double u, double v) const
    {
        const auto* s = alive(window).surface();
        return {static_cast<int>((u + 1) / 3 * s->width()),
                static_cast<int>((v + 1) / 3 * s->height())};
    }
    void press(Qt::MouseButton b, Qt::KeyboardModifiers k, double u, double v)
    {
        QTest::mousePress(alive(window).surface(), b, k, at(u, v));
    }
    void release(Qt::MouseButton b, Qt::KeyboardModifiers k, double u, double v)
    {
        QTest::mouseRelease(alive(window).surface(), b, k, at(u, v));
    }
    void move(double u, double v) { QTest::mouseMove(alive(window).surface(), at(u, v)); }
    QColor pixel(double u, double v) const
    {
        return QColor(alive(window).surface()->picture().pixel(at(u, v)));
    }
    // Whether a current-corner marker's colour shows within 0.05 of (u, v).
    bool markerAround(double u, double v, QColor colour = QColor(200, 0, 200)) const
    {
        const QImage image = alive(window).surface()->picture();
        const QPoint c = at(u, v);
        const QPoint r = at(u + 0.05, v + 0.05) - c;
        for (int y = c.y() - r.y(); y <= c.y() + r.y(); ++y)
            for (int x = c.x() - r.x(); x <= c.x() + r.x(); ++x)
                if (image.valid(x, y) && QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
    // The u, v the window reads at a pixel (the event position goes through TileToUV).
    float pixelU(double u) const
    {
        return static_cast<float>(
            at(u, 0).x() / static_cast<double>(alive(window).surface()->width()) * 3 - 1);
    }
    float pixelV(double v) const
    {
        return static_cast<float>(
            at(0, v).y() / static_cast<double>(alive(window).surface()->height()) * 3 - 1);
    }

    Recorder rec;
    QPointer<DispForm> window;
};

TEST_F(DispFormTest, DrawsTheTilesGridSquareAndOutlineInTheProgramsColours)
{
    open();
    EXPECT_EQ(alive(window).windowTitle(), "Alignment Display");
    EXPECT_TRUE(rec.open);
    // Absolute texture: first texture 10 + texture 2.
    ASSERT_EQ(rec.pictureRequests, std::vector<int>{12});
    EXPECT_EQ(alive(window).alignTextureShown(), 2);
    // A tile's inside, away from every line: the picture, in each of the nine tiles.
    for (double u : {-0.6, 0.5, 1.6})
        for (double v : {-0.6, 0.5, 1.6})
            EXPECT_EQ(pixel(u, v), QColor(90, 90, 90)) << u << ", " << v;
    // Grid and axes over the tiles; the polygon's edges: the closing edge (corner 3 to 0) in its
    // own colour, the others in the edge colour.
    EXPECT_EQ(pixel(-1 + 0.01, 0), QColor(255, 255, 0));
    EXPECT_EQ(pixel(1, 1.5), QColor(255, 255, 0));
    EXPECT_EQ(pixel(0.5, 0.25), QColor(0, 255, 0)); // corner 0 to 1
    EXPECT_EQ(pixel(0.25, 0.5), QColor(255, 0, 0)); // corner 3 to 0
}

TEST_F(DispFormTest, TheSameTextureIsNotLoadedAgainAndAFailedLoadKeepsTheTiles)
{
    open();
    alive(window).RefreshDisplay();
    EXPECT_EQ(rec.pictureRequests.size(), 1u);
    // A flat polygon keeps the last tiles.
    rec.texture = -1;
    alive(window).RefreshDisplay();
    EXPECT_EQ(rec.pictureRequests.size(), 1u);
    EXPECT_EQ(pixel(0.5, 0.5), QColor(90, 90, 90));
    // A picture that cannot be had: nothing shown counts, the tiles stay, the next refresh asks
    // again.
    rec.texture = 700;
    alive(window).RefreshDisplay();
    alive(window).RefreshDisplay();
    EXPECT_EQ(alive(window).alignTextureShown(), -1);
    EXPECT_EQ(rec.pictureRequests.size(), 3u);
    EXPECT_EQ(pixel(0.5, 0.5), QColor(90, 90, 90));
}

TEST_F(DispFormTest, WithoutPolygonsOnlyTheTilesAreDrawn)
{
    rec.polygonCount = 0;
    open();
    EXPECT_EQ(pixel(0.5, 0.25), QColor(90, 90, 90));
    EXPECT_EQ(pixel(1, 1.5), QColor(90, 90, 90));
}

TEST_F(DispFormTest, CurrentCornerMarkerFollowsTheBrowserInTheCornerList)
{
    rec.browserMode = 3;
    rec.browserRow = 3; // corner 2
    open();
    // The marker's circle (radius 0.025, drawn on whole pixels) lies around corner 2 only.
    EXPECT_TRUE(markerAround(0.75, 0.75));
    EXPECT_FALSE(markerAround(0.25, 0.25));
    // Outside the corner list the marker, in its own colour, shows the picked corner, 0 so far.
    rec.browserMode = 1;
    alive(window).RefreshDisplay();
    EXPECT_FALSE(markerAround(0.75, 0.75));
    EXPECT_FALSE(markerAround(0.75, 0.75, QColor(0, 0, 200)));
    EXPECT_TRUE(markerAround(0.25, 0.25, QColor(0, 0, 200)));
}

TEST_F(DispFormTest, PlainClicksPickTheNearestCorner)
{
    open();
    struct Case
    {
        double u, v;
        int picked;
        bool selects;
    } cases[] = {
        {0.7, 0.7, 2, true},   // close to corner 2
        {0.5, 0.25, 0, true},  // halfway between 0 and 1: the lower one
        {1.6, -0.4, 1, false}, // nearest is corner 1, but too far to select
        {-0.6, 1.6, 3, false}, // crossing tiles changes nothing about the rule
    };
    for (const auto& c : cases) {
        rec.log.clear();
        press(Qt::LeftButton, Qt::NoModifier, c.u, c.v);
        release(Qt::LeftButton, Qt::NoModifier, c.u, c.v);
        EXPECT_EQ(alive(window).drag().pickedCorner(), c.picked) << c.u << ", " << c.v;
        EXPECT_EQ(rec.count("select " + std::to_string(c.picked)), c.selects ? 1 : 0);
        EXPECT_EQ(rec.count("click"), 1);
        EXPECT_EQ(rec.count("ended"), 0);
        EXPECT_EQ(rec.count("changed"), 0);
    }
    // Ctrl or Alt with the left button, or a plain right button, does nothing.
    rec.log.clear();
    press(Qt::LeftButton, Qt::ControlModifier, 0.25, 0.25);
    release(Qt::LeftButton, Qt::ControlModifier, 0.25, 0.25);
    press(Qt::RightButton, Qt::NoModifier, 0.25, 0.25);
    release(Qt::RightButton, Qt::NoModifier, 0.25, 0.25);
    EXPECT_EQ(rec.count("click"), 0);
    EXPECT_EQ(alive(window).drag().pickedCorner(), 3);
}

TEST_F(DispFormTest, ShiftLeftDragPutsThePickedCornerUnderTheMouse)
{
    open();
    press(Qt::LeftButton, Qt::NoModifier, 0.75, 0.25);
    release(Qt::LeftButton, Qt::NoModifier, 0.75, 0.25);
    rec.log.clear();
    press(Qt::LeftButton, Qt::ShiftModifier, 0.75, 0.25);
    EXPECT_EQ(alive(window).drag().dragMode(), 1);
    move(1.5, -0.5); // into another tile
    EXPECT_FLOAT_EQ(rec.corners[1].U, pixelU(1.5));
    EXPECT_FLOAT_EQ(rec.corners[1].V, pixelV(-0.5));
    EXPECT_FLOAT_EQ(rec.corners[0].U, 0.25f);
    EXPECT_EQ(rec.count("changed"), 1); // counted at once, before the release
    release(Qt::LeftButton, Qt::ShiftModifier, 1.5, -0.5);
    EXPECT_EQ(rec.count("ended"), 1);
    EXPECT_EQ(alive(window).drag().dragMode(), 0);
    // The outline follows: the edge from corner 0 to the moved corner 1 is drawn.
    EXPECT_EQ(pixel(0.25 + (pixelU(1.5) - 0.25) / 2, 0.25 + (pixelV(-0.5) - 0.25) / 2),
              QColor(0, 255, 0));
}

TEST_F(DispFormTest, ShiftRightDragMovesEveryCornerByTheMouseMovement)
{
    open();
    const auto before = rec.corners;
    press(Qt::RightButton, Qt::ShiftModifier, 0, 0);
    EXPECT_EQ(alive(window).drag().dragMode(), 2);
    move(0.5, 0.25);
    move(1.0, 1.5);
    release(Qt::RightButton, Qt::ShiftModifier, 1.0, 1.5);
    const float du = pixelU(1.0) - pixelU(0), dv = pixelV(1.5) - pixelV(0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(rec.corners[i].U, before[i].U + du, 1e-5) << i;
        EXPECT_NEAR(rec.corners[i].V, before[i].V + dv, 1e-5) << i;
    }
    EXPECT_EQ(rec.count("changed"), 2);
    EXPECT_EQ(rec.count("ended"), 1);
}

TEST_F(DispFormTest, AShiftClickReleasedWithoutMovingLeavesTheCornerFollowingTheMouse)
{
    open();
    press(Qt::LeftButton, Qt::NoModifier, 0.25, 0.75);
    release(Qt::LeftButton, Qt::NoModifier, 0.25, 0.75);
    rec.log.clear();
    press(Qt::LeftButton, Qt::ShiftModifier, 0.25, 0.75);
    release(Qt::LeftButton, Qt::ShiftModifier, 0.25, 0.75);
    EXPECT_EQ(rec.count("ended"), 0);
    EXPECT_EQ(alive(window).drag().dragMode(), 1);
    // No button held: the corner still follows, and the change counts at once.
    move(-0.5, 1.5);
    EXPECT_FLOAT_EQ(rec.corners[3].U, pixelU(-0.5));
    EXPECT_FLOAT_EQ(rec.corners[3].V, pixelV(1.5));
    EXPECT_EQ(rec.count("changed"), 1);
    EXPECT_EQ(rec.count("ended"), 0);
    // The next press stops it; its release ends the drag.
    press(Qt::LeftButton, Qt::NoModifier, -0.5, 1.5);
    EXPECT_EQ(alive(window).drag().dragMode(), 0);
    release(Qt::LeftButton, Qt::NoModifier, -0.5, 1.5);
    EXPECT_EQ(rec.count("ended"), 1);
    move(0, 0);
    EXPECT_FLOAT_EQ(rec.corners[3].U, pixelU(-0.5));
    // Every movement is reported, dragging or not.
    EXPECT_EQ(rec.count("move"), 2);
}

TEST_F(DispFormTest, PositionIsReadWithFallbacksAndStoredAsWholeNumbers)
{
    struct Case
    {
        const char* stored;
        int left, top;
    } cases[] = {
        {"150,300,6195,6495", 150, 300},
        {"", 30, 45},
        {"1.5,300", 30, 300}, // not a whole number: that part's default
        {"abc,n/a,,", 30, 45},
        {"600", 600, 45},
    };
    for (const auto& c : cases) {
        support::WriteIni(Dir, Ini, "Display", "AlignPosition", c.stored);
        open();
        EXPECT_EQ(alive(window).storedPosition().left, c.left) << c.stored;
        EXPECT_EQ(alive(window).storedPosition().top, c.top) << c.stored;
        EXPECT_EQ(alive(window).pos(), QPoint(c.left / 15, c.top / 15)) << c.stored;
        rec.log.clear();
        alive(window).close();
        EXPECT_FALSE(rec.open);
        EXPECT_EQ(rec.log, std::vector<std::string>{"closed"});
        // Stored again as it stands: four whole numbers, read back to the same place.
        const auto stored = support::ReadIni(Dir, Ini, "Display", "AlignPosition");
        const auto back = parseWindowPosition(stored, {-1, -1, -1, -1});
        EXPECT_EQ(formatWindowPosition(back), stored);
        EXPECT_EQ(back.left, alive(window).frameGeometry().x() * 15);
        EXPECT_EQ(back.top, alive(window).frameGeometry().y() * 15);
        EXPECT_GT(back.width, 0);
        delete window.data();
    }
}

} // namespace
} // namespace corvane::modeldialogs
