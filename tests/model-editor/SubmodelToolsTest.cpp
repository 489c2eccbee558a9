#include "ModelTestSupport.h"

#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"

#include <gtest/gtest.h>

using namespace corvane::model;
using namespace corvane::model::test;

TEST(SubmodelTools, PutPointsInSubmodelMovesTheMarkedPoints)
{
    Fixture f;
    for (int i = 0; i < 6; ++i)
        f.point(i, 0, 0);
    f.mark({3, 5});
    PutPointsInSubmodel(f.m, 1);
    EXPECT_EQ(f.m.PointSubmodel[3], 1);
    EXPECT_EQ(f.m.PointSubmodel[5], 1);
    EXPECT_EQ(f.m.PointSubmodel[4], 0);
    EXPECT_EQ(f.services.lastStatus(), "Marked points put into submodel 1.");
    EXPECT_TRUE(f.m.Modified);
}

TEST(SubmodelTools, CheckGroupsPointsAndPolygonsFollow)
{
    Fixture f;
    for (int i = 0; i < 6; ++i)
        f.point(i, 0, 0);
    f.polygon({3, 4, 5});
    f.polygon({0, 1, 2});
    f.mark({3, 5});
    PutPointsInSubmodel(f.m, 1);
    f.m.SubmodelCount = 2;
    f.m.PointSubmodel[4] = 1;
    f.m.CurrentPoint = 2;
    CheckSubmodels(f.m);
    // Points 3, 4, 5 are submodel 1 and already last: nothing moves.
    EXPECT_EQ(f.m.ModelPoints[3].X, 3);
    EXPECT_EQ(f.m.SubmodelCount, 2);
    EXPECT_EQ(f.m.Submodels[0].PointCount, 3);
    EXPECT_EQ(f.m.Submodels[1].PointCount, 3);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    EXPECT_EQ(f.m.PointMarked[3], 0);
    EXPECT_EQ(f.m.CurrentPoint, 2);
    EXPECT_EQ(f.services.lastStatus(), "Rearranged, compressed, and checked points of submodels.");
    EXPECT_EQ(f.services.refreshes.back(), 1);
}

TEST(SubmodelTools, CheckMovesASubmodelsPointsTogether)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(10, 0, 0, 1);
    f.point(1, 0, 0);
    f.point(11, 0, 0, 1);
    f.point(0, 1, 0);
    f.point(12, 0, 0, 1);
    f.submodels(2, {0});
    f.polygon({0, 2, 4});
    f.polygon({1, 3, 5});
    CheckSubmodels(f.m);
    for (int p = 0; p < 3; ++p)
        EXPECT_LT(f.m.ModelPoints[static_cast<std::size_t>(p)].X, 10) << p;
    EXPECT_EQ(f.m.ModelPoints[3].X, 10);
    EXPECT_EQ(f.m.ModelPoints[5].X, 12);
    const auto& second = f.m.ModelPolygons[1];
    EXPECT_EQ(second.Vertex[0], 3);
    EXPECT_EQ(second.Vertex[1], 4);
    EXPECT_EQ(second.Vertex[2], 5);
}

TEST(SubmodelTools, CheckClosesGapsAndTheRecordFollowsThePoints)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.point(5, 0, 0, 2);
    f.submodels(3, {0, 0});
    f.m.Submodels[1].OffsetX = 1;
    f.m.Submodels[2].OffsetX = 2;
    f.polygon({0, 1, 2});
    CheckSubmodels(f.m);
    EXPECT_EQ(f.m.SubmodelCount, 2);
    EXPECT_EQ(f.m.PointSubmodel[3], 1);
    EXPECT_EQ(f.m.Submodels[1].OffsetX, 2);
    EXPECT_EQ(f.m.Submodels[1].PointCount, 1);
}

TEST(SubmodelTools, CheckWarnsAboutSpreadPolygonsThroughThePausedBox)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0, 1);
    f.point(0, 1, 0);
    f.submodels(2, {0});
    f.polygon({0, 1, 2});
    CheckSubmodels(f.m);
    ASSERT_EQ(f.services.pausedErrors.size(), 1u);
    EXPECT_EQ(f.services.pausedErrors[0],
              "Submodel Checker||WARNING!  1 polygon(s) are spread across one or more submodels");
    EXPECT_EQ(f.m.PolygonMarked[0], 1);
    EXPECT_EQ(f.m.MarkedPolygonCount, 1);
    EXPECT_EQ(f.m.ModelPoints[2].X, 1); // reordered all the same
    EXPECT_TRUE(f.services.boxes.empty());
}

TEST(SubmodelTools, CheckWithoutPolygonsDoesNothing)
{
    Fixture f;
    f.point(5, 0, 0, 1);
    f.point(1, 0, 0);
    f.submodels(2, {0});
    CheckSubmodels(f.m);
    EXPECT_EQ(f.m.ModelPoints[0].X, 5);
    ASSERT_EQ(f.services.statuses.size(), 1u);
    EXPECT_EQ(f.services.lastStatus(), "");
}

TEST(SubmodelTools, PointsPutPastTheTenRecordsAreRefusedAtSaveNotLost)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2});
    for (int s = 1; s <= 10; ++s) {
        const int p = f.point(s, s, s);
        f.m.PointSubmodel[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(s);
    }
    f.submodels(10, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::string bytes;
    EXPECT_EQ(CompilePol(f.m, bytes).error(), CheckFailedError);
    EXPECT_EQ(f.m.PointCount, 13);
}

TEST(SubmodelTools, CheckOverTenSubmodelsReportsItInsteadOfSuccess)
{
    // Eleven submodels hold points: the check groups them but cannot number them, and says so.
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2});
    for (int s = 1; s <= 10; ++s)
        f.point(s, s, s, s);
    f.m.PointMarked[3] = 1;
    f.m.MarkedPointCount = 1;
    f.submodels(10, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    CheckSubmodels(f.m);
    EXPECT_EQ(f.services.lastStatus(), TooManySubmodels);
    EXPECT_EQ(f.services.lastKind(), StatusError);
    EXPECT_EQ(f.m.SubmodelCount, 10);
    EXPECT_EQ(f.m.PointCount, 13);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    EXPECT_EQ(f.m.PointSubmodel[12], 10); // kept, not cut to a record that does not exist
}
