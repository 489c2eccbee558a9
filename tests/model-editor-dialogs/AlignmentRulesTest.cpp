// The alignment window's tile coordinates, corner pick, drag modes and stored position.
#include "corvane/modeldialogs/AlignmentRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::modeldialogs {
namespace {

// Checks the alignment window's rules without opening a window: case tables drive the free
// functions for tile coordinates, corner picking and position text, and scripted mouse calls drive
// AlignmentDrag. A drag object keeps the picked corner and the drag mode between calls, while the
// corners stay in the test's own vector, which mouseMove rewrites in place. The order of presses,
// moves and releases is therefore part of what each drag test checks.
TEST(AlignmentTiles, TileToUvAddsTheTileOffset)
{
    struct Case
    {
        int tile;
        double x, y, u, v;
    } cases[] = {{0, 0, 0, -1, -1},       {4, 0, 0, 0, 0},       {4, 2040, 1020, 1, 0.5},
                 {8, 1020, 2040, 1.5, 2}, {2, 510, 0, 1.25, -1}, {6, 0, 2040, -1, 2},
                 {3, 2040, 0, 0, 0}};
    for (const auto& c : cases) {
        // The tiles run row by row, three to a row, each 2040 units wide and high, with tile 4
        // starting at (0, 0). Tile 8 is column 2, row 2, so x 1020 gives 2 - 1 + 1020 / 2040 = 1.5
        // and y 2040 gives 2 - 1 + 1 = 2.
        const auto p = tileToUv(c.tile, c.x, c.y);
        EXPECT_DOUBLE_EQ(p.u, c.u) << c.tile;
        EXPECT_DOUBLE_EQ(p.v, c.v) << c.tile;
    }
    // Crossing from tile 3's right edge into tile 4's left edge keeps u continuous.
    EXPECT_DOUBLE_EQ(tileToUv(3, 2040, 100).u, tileToUv(4, 0, 100).u);
}

TEST(AlignmentTiles, PickRule)
{
    const std::vector<model::TexCoord> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case
    {
        double u, v;
        int corner;
        bool close;
    } cases[] = {{0.1, 0.1, 0, true},  {0.9, 0.05, 1, true},  {0.5, 0, 0, true}, // tie: lower
                 {1.2, 1.2, 2, true},  {-0.5, 1.4, 3, false},                    // 0.41: far
                 {0.5, 0.5, 0, false}, {3, 3, 2, false}};
    for (const auto& c : cases) {
        // The nearest corner comes back even when it is out of reach; close tells the two apart.
        // (0.5, 0) has squared distance 0.25 from corner 0 and is close, (-0.5, 1.4) has 0.25 +
        // 0.16 = 0.41 from corner 3 and is not.
        const auto p = pickCorner(corners, {c.u, c.v});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->corner, c.corner) << c.u << "," << c.v;
        EXPECT_EQ(p->close, c.close) << c.u << "," << c.v;
    }
    EXPECT_FALSE(pickCorner({}, {0, 0}));
}

TEST(AlignmentDrag, AFarClickStillPicksTheCornerForTheNextShiftDrag)
{
    std::vector<model::TexCoord> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    AlignmentDrag d;
    const auto down = d.mouseDown(corners, AlignButton::Left, false, false, false, {2, 2});
    EXPECT_FALSE(down.selectCorner);
    EXPECT_TRUE(down.captionsChanged);
    EXPECT_EQ(d.pickedCorner(), 2);
    EXPECT_FALSE(d.mouseUp().dragEnded);

    // A shift press picks nothing new: it starts mode 1 on the corner remembered from the plain
    // click, so the captions stay as they are.
    EXPECT_FALSE(
        d.mouseDown(corners, AlignButton::Left, true, false, false, {2, 2}).captionsChanged);
    EXPECT_EQ(d.dragMode(), 1);
    const auto move = d.mouseMove(corners, {1.5, -0.25});
    EXPECT_TRUE(move.modified); // at once
    EXPECT_FLOAT_EQ(corners[2].U, 1.5f);
    EXPECT_FLOAT_EQ(corners[2].V, -0.25f);
    const auto up = d.mouseUp();
    EXPECT_TRUE(up.dragEnded);
    EXPECT_TRUE(up.modified);
    EXPECT_EQ(d.dragMode(), 0);
}

TEST(AlignmentDrag, ARightShiftDragShiftsEveryCornerByTheMovement)
{
    std::vector<model::TexCoord> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    AlignmentDrag d;
    d.mouseDown(corners, AlignButton::Right, true, false, false, {0.5, 0.5});
    EXPECT_EQ(d.dragMode(), 2);
    d.mouseMove(corners, {0.75, 0.5});
    d.mouseMove(corners, {1.0, 0.0});
    // Each move adds the step since the previous mouse point: (0.25, 0) and then (0.25, -0.5),
    // together (0.5, -0.5) for every corner.
    EXPECT_FLOAT_EQ(corners[0].U, 0.5f);
    EXPECT_FLOAT_EQ(corners[0].V, -0.5f);
    EXPECT_FLOAT_EQ(corners[2].U, 1.5f);
    EXPECT_FLOAT_EQ(corners[2].V, 0.5f);
}

TEST(AlignmentDrag, AShiftClickReleasedWithoutMovingKeepsFloatingUntilTheNextPress)
{
    std::vector<model::TexCoord> corners = {{0, 0, 0}, {1, 0, 0}};
    AlignmentDrag d;
    d.mouseDown(corners, AlignButton::Left, false, false, false, {1, 0}); // picks corner 1
    d.mouseUp();
    d.mouseDown(corners, AlignButton::Left, true, false, false, {1, 0});
    const auto up = d.mouseUp();
    // Only a release after a movement ends the drag, so this one leaves mode 1 on.
    EXPECT_FALSE(up.dragEnded);
    EXPECT_FALSE(up.modified);
    EXPECT_EQ(d.dragMode(), 1);                         // floating
    const auto move = d.mouseMove(corners, {0.5, 0.5}); // no button held
    EXPECT_TRUE(move.modified);
    EXPECT_FLOAT_EQ(corners[1].U, 0.5f);
    EXPECT_TRUE(d.mouseUp().dragEnded);
    // Other combinations start nothing.
    d.mouseDown(corners, AlignButton::Left, true, true, false, {0, 0});
    EXPECT_EQ(d.dragMode(), 0);
    EXPECT_FALSE(d.mouseMove(corners, {3, 3}).modified);
    EXPECT_FLOAT_EQ(corners[0].U, 0.f);
}

TEST(AlignmentPosition, StoredPositions)
{
    const WindowPosition fallback{0, 1750, 5400, 5000};
    struct Case
    {
        const char* stored;
        WindowPosition p;
    } cases[] = {{"100,200,300,400", {100, 200, 300, 400}},
                 {"", {0, 1750, 5400, 5000}},
                 {"100,n/a", {100, 1750, 5400, 5000}},
                 {"1.5e3,abc,300,400", {0, 1750, 300, 400}},
                 {" 12 , -30 ,,", {12, -30, 5400, 5000}}};
    for (const auto& c : cases) {
        // Each part falls back on its own, so a bad one does not spoil its neighbours. Spaces
        // around a number are accepted, but 1.5e3 is not a whole number and takes the fallback 0.
        const auto p = parseWindowPosition(c.stored, fallback);
        EXPECT_EQ(formatWindowPosition(p), formatWindowPosition(c.p)) << c.stored;
    }
    EXPECT_EQ(formatWindowPosition({-5, 1750, 6195, 6495}), "-5,1750,6195,6495");
}

} // namespace
} // namespace corvane::modeldialogs
