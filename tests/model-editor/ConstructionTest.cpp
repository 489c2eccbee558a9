/*
 * Checks the tools that add, delete and reorder a model's points and polygons, each on a small
 * model built by hand. A test fills a Fixture with points, polygons and marks, calls a tool on its
 * ModelTables, then reads back the tables and the messages the tool left. The tools take their
 * input from the marks and current indices in those tables, so these must be set before the call.
 * A refused edit is expected to leave the model as it was.
 */
#include "ModelTestSupport.h"

#include "corvane/model/Construction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace corvane::model;
using namespace corvane::model::test;

namespace {

// Only the first VertexCount entries of Vertex are corners in use, so the rest stay out of the
// comparison.
std::vector<int> corners(const ModelTables& m, int q)
{
    const auto& poly = m.ModelPolygons[static_cast<std::size_t>(q)];
    return {poly.Vertex.begin(), poly.Vertex.begin() + poly.VertexCount};
}

} // namespace

// With two submodels the last is number 1: the new point and marked points 0 and 2 go there, while
// unmarked point 1 stays in 0. The new point is marked too, raising the count from 2 to 3.
TEST(Construction, InsertPointJoinsTheMarkedPointsInTheLastSubmodel)
{
    Fixture f;
    f.point(1, 1, 1);
    f.point(2, 2, 2);
    f.point(3, 3, 3);
    f.submodels(2, {0});
    f.mark({0, 2});
    f.m.PointHidden[3] = 2; // left over from an earlier point
    InsertPoint(f.m);
    EXPECT_EQ(f.m.PointCount, 4);
    EXPECT_EQ(f.m.CurrentPoint, 3);
    EXPECT_EQ(f.m.MarkedPointCount, 3);
    EXPECT_EQ(f.m.ModelPoints[3].X, 0.0);
    EXPECT_EQ(f.m.PointHidden[3], 0);
    for (int p : {0, 2, 3})
        EXPECT_EQ(f.m.PointSubmodel[static_cast<std::size_t>(p)], 1) << p;
    EXPECT_EQ(f.m.PointSubmodel[1], 0);
    EXPECT_EQ(f.services.lastStatus(), "Inserted a new point in Submodel 1.");
    EXPECT_TRUE(f.m.Modified);
}

TEST(Construction, AddingToAFullTableIsRefusedBeforeAnythingChanges)
{
    Fixture f;
    for (int i = 0; i < MaxPoints; ++i)
        f.point(i, 0, 0);
    InsertPoint(f.m);
    EXPECT_EQ(f.m.PointCount, MaxPoints);
    EXPECT_EQ(f.services.lastStatus(), PointTableFull);
    EXPECT_EQ(f.services.lastKind(), StatusError);
    EXPECT_FALSE(f.m.Modified);

    Fixture g;
    g.point(0, 0, 0);
    g.point(1, 0, 0);
    g.point(0, 1, 0);
    // The same triangle repeated fills the table; with three points marked, the full table is what
    // is left to refuse the insert.
    for (int i = 0; i < MaxPolygons; ++i)
        g.polygon({0, 1, 2});
    g.mark({0, 1, 2});
    InsertPolygon(g.m);
    EXPECT_EQ(g.m.PolygonCount, MaxPolygons);
    EXPECT_EQ(g.services.lastStatus(), PolygonTableFull);
}

// Points 3 and 4 both belong to the second polygon. The message names 3 although 4 was marked
// first, and the refusal keeps the marks as well as the points.
TEST(Construction, DeletePointsRefusesPointsThatPolygonsUse)
{
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.point(i, 0, 0);
    f.polygon({0, 1, 2});
    f.polygon({2, 3, 4});
    f.mark({4, 3});
    DeletePoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Cannot delete point #3 - Remove all attached polygons.");
    EXPECT_EQ(f.m.PointCount, 5);
    EXPECT_EQ(f.m.PointMarked[3], 1);
}

// Removing points 1 and 3 slides 2 and 4 down to 1 and 2, along with their submodel and hidden
// values. Polygon corners must follow the same renumbering, so {0, 2, 4} becomes {0, 1, 2}.
TEST(Construction, DeletePointsCompactsAndRenumbers)
{
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.point(i, 0, 0, i == 4 ? 1 : 0);
    f.submodels(2, {0});
    f.m.PointHidden[2] = 2;
    f.polygon({0, 2, 4});
    f.mark({1, 3});
    f.m.CurrentPoint = 4;
    DeletePoints(f.m);
    EXPECT_EQ(f.m.PointCount, 3);
    EXPECT_EQ(f.m.ModelPoints[1].X, 2.0);
    EXPECT_EQ(f.m.ModelPoints[2].X, 4.0);
    EXPECT_EQ(f.m.PointSubmodel[2], 1);
    EXPECT_EQ(f.m.PointHidden[1], 2);
    EXPECT_EQ(f.m.PointHidden[3], 0); // freed slots start clean
    EXPECT_EQ(f.m.PointSubmodel[4], 0);
    EXPECT_EQ(corners(f.m, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.m.CurrentPoint, 0);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    EXPECT_EQ(f.services.lastStatus(), "Deleted 2 points.");

    DeletePoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "No points marked.");
    EXPECT_EQ(f.services.lastKind(), StatusError);
}

// In index order the outline would cross itself, since points 0 and 1 are opposite corners. Sorted
// around the centre (0.5, 0, 0.5), the order 3, 0, 2, 1 walks the edge of the square.
TEST(Construction, InsertPolygonOrdersASquareAroundItsCentre)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 1);
    f.point(1, 0, 0);
    f.point(0, 0, 1);
    f.mark({0, 1, 2, 3});
    InsertPolygon(f.m);
    ASSERT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(corners(f.m, 0), (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(f.m.ModelPolygons[0].Texture, 0);
    EXPECT_EQ(f.m.ModelPolygons[0].Color, DefaultPolygonColor);
    EXPECT_EQ(f.m.ModelPolygons[0].UV[0].U, 0.0f);
    EXPECT_EQ(f.m.CurrentPolygon, 0);
    EXPECT_EQ(f.m.MarkedPointCount, 4); // the points stay marked
    EXPECT_EQ(f.services.lastStatus(), "Inserted a polygon with 4 points.");
    EXPECT_EQ(f.services.refreshes.back(), 2);
    EXPECT_TRUE(f.m.Modified);
}

TEST(Construction, InsertPolygonAcceptsThreeToTwentyMarkedPoints)
{
    // Both sides of each limit are tried: 2 and 21 are refused, 3 and 20 accepted.
    for (int count : {2, 3, 7, 20, 21}) {
        Fixture f;
        for (int i = 0; i < count; ++i) {
            // Steps of 0.29 radians take even the 21st point only to 5.8, short of a full turn, so
            // no two points coincide.
            const double a = i * 0.29;
            f.point(std::cos(a) * 5, std::sin(a) * 5, 0);
            f.m.PointMarked[static_cast<std::size_t>(i)] = 1;
        }
        f.m.MarkedPointCount = static_cast<std::int16_t>(count);
        InsertPolygon(f.m);
        const bool accepted = count >= 3 && count <= 20;
        EXPECT_EQ(f.m.PolygonCount, accepted ? 1 : 0) << count;
        if (accepted)
            EXPECT_EQ(f.m.ModelPolygons[0].VertexCount, count) << count;
        else
            EXPECT_EQ(f.services.lastStatus(), "Need 3 to 6 points marked") << count;
    }
}

TEST(Construction, ThreeMarkedPointsKeepTheirIndexOrder)
{
    Fixture f;
    f.point(0, 5, 0);
    f.point(9, 0, 0);
    f.point(0, 0, 0);
    f.mark({0, 1, 2});
    InsertPolygon(f.m);
    EXPECT_EQ(corners(f.m, 0), (std::vector<int>{0, 1, 2}));
}

TEST(Construction, APointAtTheCentreSortsLast)
{
    Fixture f;
    f.point(-1, 0, 0);
    f.point(0, 1, 0);
    f.point(1, 0, 0);
    f.point(0, -1, 0);
    f.point(0, 0, 0); // the centre: bearing 0
    f.mark({0, 1, 2, 3, 4});
    InsertPolygon(f.m);
    EXPECT_EQ(corners(f.m, 0), (std::vector<int>{0, 3, 2, 1, 4}));
}

TEST(Construction, DeletePolygonsMovesTheRestWhole)
{
    Fixture f;
    for (int i = 0; i < 15; ++i)
        f.point(i, i % 2, 0);
    f.polygon({0, 1, 2});
    f.polygon({3, 4, 5});
    const int big = f.polygon({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 3);
    // The coordinate sits on the last of 15 corners, so a move that copied fewer corners would
    // show.
    f.m.ModelPolygons[static_cast<std::size_t>(big)].UV[14] = {7, 8, 0};
    // Hidden flags are stored apart from the polygons and have to move with them: the flag in slot
    // 2 goes to slot 1, and the freed slot is cleared.
    f.m.PolygonHidden[2] = 1;
    f.markPolygons({0});
    f.m.CurrentPolygon = 2;
    DeletePolygons(f.m);
    EXPECT_EQ(f.m.PolygonCount, 2);
    EXPECT_EQ(f.m.ModelPolygons[1].VertexCount, 15);
    EXPECT_EQ(f.m.ModelPolygons[1].UV[14].U, 7.0f);
    EXPECT_EQ(f.m.ModelPolygons[1].Texture, 3);
    EXPECT_EQ(f.m.PolygonHidden[1], 1);
    EXPECT_EQ(f.m.PolygonHidden[2], 0);
    EXPECT_EQ(f.m.CurrentPolygon, 0);
    EXPECT_EQ(f.m.MarkedPolygonCount, 0);
    EXPECT_EQ(f.services.lastStatus(), "Deleted 1 polygons.");
    DeletePolygons(f.m);
    EXPECT_EQ(f.services.lastStatus(), "No polygons marked.");
}

// The marked points span the plane Y = 0, so (3, 5, 7) drops straight to (3, 0, 7).
TEST(Construction, PlacePointInPlaneProjectsTheCurrentPoint)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 0, 1);
    f.point(3, 5, 7);
    f.mark({0, 1, 2});
    f.m.CurrentPoint = 3;
    PlacePointInPlane(f.m);
    EXPECT_NEAR(f.m.ModelPoints[3].X, 3, 1e-6);
    EXPECT_NEAR(f.m.ModelPoints[3].Y, 0, 1e-6);
    EXPECT_NEAR(f.m.ModelPoints[3].Z, 7, 1e-6);
    EXPECT_EQ(f.services.lastStatus(), "Placed point in plane.");
    EXPECT_TRUE(f.m.Modified);
}

// The plane is X + Y + Z = 1 and (2, 2, 2) sums to 6, so the excess of 5 comes off evenly: 2 - 5/3
// = 1/3 on each axis.
TEST(Construction, PlacePointInPlaneOnATiltedPlane)
{
    Fixture f;
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.point(0, 0, 1);
    f.point(2, 2, 2);
    f.mark({0, 1, 2});
    f.m.CurrentPoint = 3;
    PlacePointInPlane(f.m);
    const auto& p = f.m.ModelPoints[3];
    EXPECT_NEAR(p.X + p.Y + p.Z, 1.0, 1e-6);
    EXPECT_NEAR(p.X, 1.0 / 3, 1e-6);
}

TEST(Construction, PlacePointInPlaneRefusals)
{
    struct Row
    {
        const char* name;
        std::initializer_list<int> marks;
        int current;
        const char* status;
    };
    // The second row does mark three points, so it gets past the count and is refused because
    // current point 3 is one of them.
    const Row rows[] = {
        {"two marked", {0, 1}, 3, "Need to mark 3 points total."},
        {"current marked", {0, 1, 3}, 3, "Current point should not be marked."},
    };
    for (const auto& row : rows) {
        Fixture f;
        f.point(0, 0, 0);
        f.point(1, 0, 0);
        f.point(0, 0, 1);
        f.point(3, 5, 7);
        f.mark(row.marks);
        f.m.CurrentPoint = static_cast<std::int16_t>(row.current);
        PlacePointInPlane(f.m);
        EXPECT_EQ(f.services.lastStatus(), row.status) << row.name;
        EXPECT_EQ(f.m.ModelPoints[3].Y, 5.0) << row.name;
    }
}

// Three points on one line have a zero cross product and so give no normal. The failure is
// reported in a message box, and the point must stay put.
TEST(Construction, PlacePointInADegeneratePlaneLeavesThePoint)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(2, 0, 0);
    f.point(3, 5, 7);
    f.mark({0, 1, 2});
    f.m.CurrentPoint = 3;
    PlacePointInPlane(f.m);
    ASSERT_EQ(f.services.boxes.size(), 1u);
    EXPECT_EQ(f.services.boxes[0], "|Error while calculating normal");
    EXPECT_EQ(f.m.ModelPoints[3].Y, 5.0);
    EXPECT_FALSE(f.m.Modified);
}

TEST(Construction, CornerOrderTools)
{
    struct Row
    {
        const char* name;
        void (*tool)(ModelTables&);
        std::vector<int> start;
        int currentVertex;
        std::vector<int> expect;
        int expectVertex;
        bool modified;
    };
    // Reversing three corners takes the current corner from 0 to 2, and moving up takes it from 2
    // to 1, so it follows its point. A flip leaves it at position 1, which now holds 12 instead of
    // 11. Moves at either end do nothing rather than wrap around.
    const Row rows[] = {
        {"rearrange", RearrangeQuad, {10, 11, 12, 13}, 0, {10, 12, 13, 11}, 0, true},
        {"flip", FlipPolygon, {10, 11, 12, 13}, 1, {13, 12, 11, 10}, 1, true},
        {"reverse", ReversePolygonVertices, {10, 11, 12}, 0, {12, 11, 10}, 2, true},
        {"up", MoveVertexUp, {10, 11, 12}, 2, {10, 12, 11}, 1, true},
        {"up at the first corner", MoveVertexUp, {10, 11, 12}, 0, {10, 11, 12}, 0, false},
        {"down", MoveVertexDown, {10, 11, 12}, 0, {11, 10, 12}, 1, true},
        {"down at the last corner", MoveVertexDown, {10, 11, 12}, 2, {10, 11, 12}, 2, false},
        {"down past the real corners", MoveVertexDown, {10, 11, 12}, 7, {10, 11, 12}, 7, false},
    };
    for (const auto& row : rows) {
        Fixture f;
        for (int i = 0; i < 14; ++i)
            f.point(i, 0, 0);
        const int q = f.polygon({});
        auto& poly = f.m.ModelPolygons[static_cast<std::size_t>(q)];
        poly.VertexCount = static_cast<std::int16_t>(row.start.size());
        for (std::size_t k = 0; k < row.start.size(); ++k) {
            poly.Vertex[k] = static_cast<std::int16_t>(row.start[k]);
            // Numbering U by position shows whether a tool carries the coordinates along with the
            // corners.
            poly.UV[k].U = static_cast<float>(k);
        }
        f.m.CurrentVertex = static_cast<std::int16_t>(row.currentVertex);
        row.tool(f.m);
        EXPECT_EQ(corners(f.m, q), row.expect) << row.name;
        EXPECT_EQ(f.m.CurrentVertex, row.expectVertex) << row.name;
        EXPECT_EQ(f.m.Modified, row.modified) << row.name;
        EXPECT_EQ(poly.UV[0].U, 0.0f) << row.name; // coordinates stay at their positions
    }
}

// The first corner stays and the other three rotate: {0, 1, 2, 3} becomes {0, 2, 3, 1}, then {0,
// 3, 1, 2}, then the start again.
TEST(Construction, RearrangeThreeTimesRestoresTheOrder)
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        f.point(i, 0, 0);
    f.polygon({0, 1, 2, 3});
    for (int i = 0; i < 3; ++i)
        RearrangeQuad(f.m);
    EXPECT_EQ(corners(f.m, 0), (std::vector<int>{0, 1, 2, 3}));
    f.polygon({0, 1, 2});
    f.m.CurrentPolygon = 1;
    RearrangeQuad(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Must have a 4-sided polygon for this feature.");
}

TEST(Construction, PolygonToolsWithoutPolygons)
{
    Fixture f;
    f.point(0, 0, 0);
    // Without polygons this tool returns silently, whereas the flip reports it. It has to run
    // first, while the status list is still empty.
    RearrangeQuad(f.m);
    EXPECT_TRUE(f.services.statuses.empty());
    FlipPolygon(f.m);
    EXPECT_EQ(f.services.lastStatus(), "No polygons available.");
    EXPECT_FALSE(f.m.Modified);
}

TEST(Construction, MarkedCentroidIsTheMeanOfTheMarkedPoints)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(2, 4, 6);
    f.point(4, 0, 0);
    // Starting values of -1 show that a failed call leaves the outputs alone.
    double x = -1, y = -1, z = -1;
    EXPECT_FALSE(MarkedCentroid(f.m, x, y, z));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(f.services.lastStatus(), "Mark at least 1 point first.");
    // Point 0 is unmarked and does not count: X is (2 + 4) / 2 = 3, Y is (4 + 0) / 2 = 2 and Z is
    // (6 + 0) / 2 = 3.
    f.mark({1, 2});
    EXPECT_TRUE(MarkedCentroid(f.m, x, y, z));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
}
