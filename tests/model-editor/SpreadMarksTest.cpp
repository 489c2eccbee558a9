// A save refused for polygons spread across submodels marks exactly those polygons, and the
// mark commands that follow decide from that true count.
#include "ModelTestSupport.h"

#include "corvane/model/Marking.h"
#include "corvane/model/PolFile.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

using namespace corvane::model;
using namespace corvane::model::test;

TEST(SpreadMarks, MarkAllAfterARefusedSaveUnmarksTheSpreadPolygons)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0, 1);
    f.point(0, 1, 0);
    f.point(1, 1, 0);
    f.submodels(2, {0});
    f.polygon({0, 1, 2}); // spread: point 1 lies in submodel 1
    f.polygon({0, 2, 3}); // whole in submodel 0
    ASSERT_EQ(f.m.MarkedPolygonCount, 0);
    EXPECT_EQ(WritePolFile(f.m, (corvane::testing::sandboxRoot() / "spread.pol").string()).error(),
              CheckFailedError);
    EXPECT_EQ(f.m.MarkedPolygonCount, 1);

    // With the count true, Mark All takes the marks away instead of marking everything.
    MarkAllPolygons(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Unmarked all polygons");
    EXPECT_EQ(f.m.MarkedPolygonCount, 0);
    EXPECT_EQ(f.m.PolygonMarked[0], 0);
    EXPECT_EQ(f.m.PolygonMarked[1], 0);
}
