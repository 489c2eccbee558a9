/*
 * Exercises the tools that mark points and polygons, checking the mark tables, the mark counts and
 * the status messages they leave behind. The tests share a small two-quad model, apart from one
 * that needs a model without polygons; each builds its own fixture, so no marks carry over. A test
 * sets the current item or some starting marks, runs a tool on the tables, then reads the marks
 * and the count separately, because the tools keep both and they must agree. Several tests run
 * tools in sequence, where each call starts from the marks the previous one left.
 */
#include "ModelTestSupport.h"

#include "corvane/model/Marking.h"

#include <gtest/gtest.h>

using namespace corvane::model;
using namespace corvane::model::test;

namespace {

// Two quads sharing the edge 1-2, in submodels 0 and 1.
void twoQuads(Fixture& f)
{
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(1, 1, 0);
    f.point(0, 1, 0);
    // Points 4 and 5 alone lie in submodel 1, so the second quad has two corners in each submodel
    // while the first lies wholly in submodel 0. The submodel test depends on this split.
    f.point(2, 0, 0, 1);
    f.point(2, 1, 0, 1);
    f.submodels(2, {0});
    f.polygon({0, 1, 2, 3});
    f.polygon({1, 4, 5, 2});
}

} // namespace

// One marked corner out of four is enough for the first call to clear the group; only the second,
// finding none marked, marks all four. Point 4 belongs to the other quad and must stay unmarked.
TEST(Marking, GroupToggleUnmarksAPartlyMarkedGroupThenMarksItWhole)
{
    Fixture f;
    twoQuads(f);
    f.mark({2});
    f.m.CurrentPolygon = 0;
    MarkCurrentPolygonPoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Unmarked current polygon's points");
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    MarkCurrentPolygonPoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Marked current polygon's points");
    EXPECT_EQ(f.services.lastKind(), StatusOk);
    EXPECT_EQ(f.m.MarkedPointCount, 4);
    EXPECT_EQ(f.m.PointMarked[4], 0);
    EXPECT_EQ(f.services.refreshes.back(), 1);
}

TEST(Marking, GroupOperationsPickTheirMembers)
{
    struct Row
    {
        const char* name;
        void (*operation)(ModelTables&);
        std::initializer_list<int> pointMarks;
        std::initializer_list<int> polygonMarks;
        int currentPoint;
        // Listed in ascending order, as the loops below collect them: quad {1, 4, 5, 2} is
        // expected as {1, 2, 4, 5}.
        std::vector<int> expectPoints;   // marked afterwards
        std::vector<int> expectPolygons; // marked afterwards
        const char* status;
    };
    const Row rows[] = {
        {"marked polygons' points",
         MarkMarkedPolygonsPoints,
         {},
         {1},
         0,
         {1, 2, 4, 5},
         {1},
         "Marked marked-polygons' points"},
        {"current point's polygons",
         MarkCurrentPointPolygons,
         {},
         {},
         2,
         {},
         {0, 1},
         "Marked current point's polygons"},
        {"current point's polygons, one marked",
         MarkCurrentPointPolygons,
         {},
         {1},
         1,
         {},
         {},
         "Unmarked current point's polygons"},
        {"marked points' polygons, one corner",
         MarkMarkedPointsPolygons,
         {4},
         {},
         0,
         {4},
         {1},
         "Marked marked-points' polygons"},
        {"marked points' polygons, none",
         MarkMarkedPointsPolygons,
         {},
         {},
         0,
         {},
         {},
         "Marked marked-points' polygons"},
    };
    // A fresh model for each row keeps one row's marks from deciding whether the next one marks or
    // unmarks.
    for (const auto& row : rows) {
        Fixture f;
        twoQuads(f);
        f.mark(row.pointMarks);
        f.markPolygons(row.polygonMarks);
        f.m.CurrentPoint = static_cast<std::int16_t>(row.currentPoint);
        row.operation(f.m);
        std::vector<int> points, polygons;
        for (int p = 0; p < f.m.PointCount; ++p)
            if (f.m.PointMarked[static_cast<std::size_t>(p)])
                points.push_back(p);
        for (int q = 0; q < f.m.PolygonCount; ++q)
            if (f.m.PolygonMarked[static_cast<std::size_t>(q)])
                polygons.push_back(q);
        EXPECT_EQ(points, row.expectPoints) << row.name;
        EXPECT_EQ(polygons, row.expectPolygons) << row.name;
        // Compared with the marks just collected, so a tool that changes marks without updating
        // the count fails here.
        EXPECT_EQ(f.m.MarkedPointCount, static_cast<int>(points.size())) << row.name;
        EXPECT_EQ(f.m.MarkedPolygonCount, static_cast<int>(polygons.size())) << row.name;
        EXPECT_EQ(f.services.lastStatus(), row.status) << row.name;
    }
}

// A refusal must change nothing: the mark on point 0 stays and no refresh is asked for.
TEST(Marking, MarkedPolygonsPointsRefusesWithoutMarkedPolygons)
{
    Fixture f;
    twoQuads(f);
    f.mark({0});
    MarkMarkedPolygonsPoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "No marked polygons.");
    EXPECT_EQ(f.services.lastKind(), StatusError);
    EXPECT_TRUE(f.services.refreshes.empty());
    EXPECT_EQ(f.m.PointMarked[0], 1);
}

// One mark among six points makes the first call clear them all; from a count of zero the second
// marks all six.
TEST(Marking, MarkAllDecidesFromTheCount)
{
    Fixture f;
    twoQuads(f);
    f.mark({3});
    MarkAllPoints(f.m);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    EXPECT_EQ(f.m.PointMarked[3], 0);
    EXPECT_EQ(f.services.lastStatus(), "Unmarked all points");
    MarkAllPoints(f.m);
    EXPECT_EQ(f.m.MarkedPointCount, f.m.PointCount);
    EXPECT_EQ(f.m.PointMarked[5], 1);
    MarkAllPolygons(f.m);
    EXPECT_EQ(f.m.MarkedPolygonCount, 2);
    EXPECT_EQ(f.services.lastStatus(), "Marked all polygons");
}

// Unlike the group tools, the single toggles report no status.
TEST(Marking, TogglesFlipOneMarkAndRecount)
{
    Fixture f;
    twoQuads(f);
    f.m.CurrentPoint = 4;
    ToggleCurrentPoint(f.m);
    EXPECT_EQ(f.m.MarkedPointCount, 1);
    ToggleCurrentPoint(f.m);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    EXPECT_EQ(f.m.PointMarked[4], 0);
    f.m.CurrentPolygon = 1;
    ToggleCurrentPolygon(f.m);
    EXPECT_EQ(f.m.PolygonMarked[1], 1);
    EXPECT_EQ(f.m.MarkedPolygonCount, 1);
    EXPECT_TRUE(f.services.statuses.empty());
}

// With no polygons, slot 0 of the mark table is still there but must not be marked. The group tool
// finds no marked corner, so it takes the marking branch and reports that, with a count of zero.
TEST(Marking, CurrentPolygonToolsOnAModelWithoutPolygons)
{
    Fixture f;
    f.point(0, 0, 0);
    ToggleCurrentPolygon(f.m);
    EXPECT_EQ(f.m.MarkedPolygonCount, 0);
    EXPECT_EQ(f.m.PolygonMarked[0], 0);
    MarkCurrentPolygonPoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Marked current polygon's points");
    EXPECT_EQ(f.m.MarkedPointCount, 0);
}

TEST(Marking, SubmodelMarkingActsOnTheCurrentSubmodel)
{
    Fixture f;
    twoQuads(f);
    f.m.CurrentSubmodel = 1;
    MarkSubmodelPoints(f.m);
    EXPECT_EQ(f.m.MarkedPointCount, 2);
    EXPECT_EQ(f.m.PointMarked[4], 1);
    // The first status of the test comes from MarkSubmodelPoints, which posts an empty text.
    EXPECT_EQ(f.services.statuses.front().first, "");
    MarkSubmodelPolygons(f.m);
    EXPECT_EQ(f.m.MarkedPolygonCount, 1); // the polygon with corners in submodel 1
    UnmarkSubmodelPoints(f.m);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    UnmarkSubmodelPolygons(f.m);
    EXPECT_EQ(f.m.MarkedPolygonCount, 0);
    f.m.CurrentSubmodel = 0;
    MarkSubmodelPolygons(f.m);
    EXPECT_EQ(f.m.MarkedPolygonCount, 2); // both use a point of submodel 0
}
