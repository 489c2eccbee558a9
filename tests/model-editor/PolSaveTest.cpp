// What a save does to the tables before they are written: renumbering, compression of submodels,
// sorting polygons.
#include "PolFileTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/PolFile.h"
#include "corvane/preview/PolReader.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

using namespace corvane::model;
using namespace corvane::model::test;
using corvane::formats::ByteReader;
using corvane::formats::FixUvl;
using corvane::formats::FixVector;
namespace testing_ = corvane::testing;
namespace fmt = corvane::formats;
namespace demo = corvane::demo;

TEST(PolWriter, SpreadPolygonIsTheOnlyMarkedOneAndPointsAreStillReordered)
{
    Fixture f;
    f.point(0, 0, 0, 1);
    f.point(1, 0, 0, 0);
    f.point(0, 1, 0, 0);
    f.submodels(2, {0});
    f.polygon({1, 2, 0});
    f.polygon({1, 2, 1});
    f.markPolygons({1});
    EXPECT_EQ(WritePolFile(f.m, sandboxPath("spread.pol")).error(), CheckFailedError);
    ASSERT_EQ(f.services.boxes.size(), 1u);
    EXPECT_EQ(f.services.boxes[0],
              "Submodel Checker|WARNING!  1 polygon(s) are spread across one or more submodels");
    EXPECT_EQ(f.m.PolygonMarked[0], 1);
    EXPECT_EQ(f.m.PolygonMarked[1], 0);
    EXPECT_EQ(f.m.MarkedPolygonCount, 1); // recounted
    EXPECT_EQ(f.m.ModelPoints[2].X, 0.0); // the submodel 1 point moved last
    EXPECT_EQ(f.m.ModelPoints[0].X, 1.0);
    EXPECT_EQ(f.m.ModelPolygons[0].Vertex[2], 2);
}

TEST(PolWriter, SaveRenumbersMarksAndTheCurrentPointWithTheirPoints)
{
    Fixture f;
    f.point(9, 0, 0, 1); // 0 -> 2
    f.point(0, 0, 0);    // 1 -> 0
    f.point(1, 0, 0);    // 2 -> 1
    f.point(0, 1, 0, 1); // 3 -> 3
    f.submodels(2, {0});
    f.polygon({1, 2, 1});
    f.polygon({0, 3, 0});
    f.mark({0});
    f.m.PointHidden[3] = 2;
    f.m.CurrentPoint = 0;
    std::string bytes;
    ASSERT_EQ(CompilePol(f.m, bytes).error(), "");
    EXPECT_EQ(f.m.PointMarked[2], 1);
    EXPECT_EQ(f.m.PointMarked[0], 0);
    EXPECT_EQ(f.m.CurrentPoint, 2);
    EXPECT_EQ(f.m.PointHidden[3], 2);
    EXPECT_EQ(f.m.ModelPoints[2].X, 9.0);
    EXPECT_EQ(f.m.ModelPolygons[1].Vertex[0], 2);
    EXPECT_EQ(f.m.ModelPolygons[1].Vertex[1], 3);
}

TEST(PolWriter, CompressionMovesWholeSubmodelRecordsAndRewritesParents)
{
    Fixture f;
    triangle(f);
    f.point(5, 0, 0, 2);
    f.point(6, 0, 0, 3);
    f.submodels(4, {0, 1, 2});
    f.m.Submodels[1].OffsetX = 11;
    f.m.Submodels[2].OffsetX = 22;
    f.m.Submodels[2].SortPolygon = 0;
    f.m.Submodels[3].OffsetX = 33;
    CheckSubmodelsSilent(f.m);
    EXPECT_EQ(f.m.CheckResult, 1);
    EXPECT_EQ(f.m.SubmodelCount, 3);
    // Old 2 (child of the emptied 1) is now 1, a child of 0; old 3 is now 2, a child of 1.
    EXPECT_EQ(f.m.Submodels[1].OffsetX, 22);
    EXPECT_EQ(f.m.Submodels[1].Parent, 0);
    EXPECT_EQ(f.m.Submodels[1].PointCount, 1);
    EXPECT_EQ(f.m.Submodels[2].OffsetX, 33);
    EXPECT_EQ(f.m.Submodels[2].Parent, 1);
    EXPECT_EQ(f.m.PointSubmodel[3], 1);
    EXPECT_EQ(f.m.PointSubmodel[4], 2);
    std::string bytes;
    EXPECT_EQ(CompilePol(f.m, bytes).error(), "");
}

TEST(PolWriter, AnEmptiedRootHandsItsChildrenToTheNewRoot)
{
    // Every point of the root was put into its two children: the first child becomes the root
    // and the second hangs from it, so the model is still written.
    Fixture f;
    const int a = f.point(0, 0, 0, 1), b = f.point(1, 0, 0, 1), c = f.point(0, 1, 0, 1);
    f.polygon({a, b, c});
    const int d = f.point(3, 0, 0, 2), e = f.point(4, 0, 0, 2), g = f.point(3, 1, 0, 2);
    f.polygon({d, e, g}, 1);
    f.submodels(3, {0, 0});
    f.m.Submodels[2].OffsetX = 22;
    const std::string path = sandboxPath("rerooted.pol");
    ASSERT_EQ(WritePolFile(f.m, path).error(), "");
    EXPECT_EQ(f.m.SubmodelCount, 2);
    EXPECT_EQ(f.m.Submodels[0].Parent, 255);
    EXPECT_EQ(f.m.Submodels[1].Parent, 0);
    Fixture back;
    ASSERT_EQ(ReadPolFile(back.m, path).error(), "");
    EXPECT_EQ(back.m.SubmodelCount, 2);
    EXPECT_EQ(back.m.PolygonCount, 2);
    EXPECT_EQ(back.m.Submodels[1].Parent, 0);
    EXPECT_DOUBLE_EQ(back.m.ModelPoints[3].X, 3);
}

TEST(PolWriter, AParentLeftAtNoneIsStillRefused)
{
    // Only an emptied parent is replaced: a non-root submodel whose own parent is "none" is the
    // user's to fix, and the save says so.
    Fixture f;
    triangle(f);
    f.point(5, 0, 0, 1);
    f.point(6, 0, 0, 2);
    f.submodels(3, {255, 0});
    std::string bytes;
    EXPECT_EQ(CompilePol(f.m, bytes).error(), SizeMismatchError);
}

TEST(PolWriter, ModelWithoutPolygonsKeepsItsPoints)
{
    Fixture f;
    f.point(1, 2, 3);
    f.point(4, 5, 6);
    const std::string file = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(file), "p.pol").error(), "");
    EXPECT_EQ(g.m.PointCount, 2);
    EXPECT_DOUBLE_EQ(g.m.ModelPoints[1].Z, 6.0);
}

TEST(PolWriter, PreviewCopyLeavesTheLiveTablesAlone)
{
    Fixture f;
    f.point(9, 0, 0, 1);
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.submodels(2, {0});
    f.polygon({1, 2, 3});
    f.mark({0});
    const std::string path = sandboxPath("temppol4.pol");
    ASSERT_EQ(WritePolFileFromCopy(f.m, path).error(), "");
    EXPECT_EQ(f.m.ModelPoints[0].X, 9.0);
    EXPECT_EQ(f.m.PointMarked[0], 1);
    EXPECT_EQ(f.m.ModelPolygons[0].Vertex[0], 1);
    EXPECT_FALSE(testing_::readFile(path).empty());
}

TEST(PolWriter, SortPolygonOutsideItsSubmodelFallsBackToTheFoundOne)
{
    auto build = [](Fixture& f, int sortPolygon) {
        f.point(0, 0, 0);
        f.point(1, 0, 0);
        f.point(0, 1, 0);
        f.point(0, 0, 5, 1);
        f.point(1, 0, 5, 1);
        f.point(0, 1, 5, 1);
        f.submodels(2, {0});
        f.polygon({0, 1, 2});
        f.polygon({3, 5, 4});
        f.m.Submodels[1].SortPolygon = static_cast<std::int16_t>(sortPolygon);
    };
    Fixture good;
    build(good, 1);
    Fixture stale;
    build(stale, 300);
    const auto a = compiled(good.m);
    const auto b = compiled(stale.m);
    EXPECT_EQ(a, b);
    const ByteReader r(a);
    EXPECT_EQ(r.i32At(184 + 12 + 8), -65536); // submodel 1's sort normal faces -z
}

TEST(PolWriter, FindSortingPolygonChoosesASeparatingPlane)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.point(0, 0, 5, 1);
    f.point(1, 0, 5, 1);
    f.point(0, 1, 5, 1);
    f.submodels(2, {0});
    f.polygon({0, 1, 2});
    f.polygon({3, 4, 5}); // normal +z: the parent's triangle lies behind
    f.polygon({3, 5, 4}); // normal -z: the parent's triangle lies in front
    EXPECT_EQ(FindSortingPolygon(f.m, 1), 2);
    EXPECT_TRUE(f.m.Modified);
    Fixture lonely;
    lonely.point(0, 0, 0, 1);
    lonely.point(1, 0, 0, 1);
    lonely.point(0, 1, 0, 1);
    lonely.submodels(2, {0});
    lonely.polygon({0, 1, 2});
    EXPECT_EQ(FindSortingPolygon(lonely.m, 1), 0);
}

TEST(PolWriter, SaveSetsFirstPointsAndPositionsAndClearsANoneSortPolygon)
{
    Fixture f;
    triangle(f);
    f.point(2, 0, 0, 1);
    f.point(4, 2, 0, 1);
    f.submodels(2, {0});
    f.m.Submodels[1].SortPolygon = -1;
    f.m.Submodels[1].FirstPoint = 99;
    compiled(f.m);
    EXPECT_EQ(f.m.Submodels[0].FirstPoint, 0);
    EXPECT_EQ(f.m.Submodels[1].FirstPoint, 3);
    EXPECT_EQ(f.m.Submodels[1].OffsetX, 3.0);
    EXPECT_EQ(f.m.Submodels[1].OffsetY, 1.0);
    EXPECT_EQ(f.m.Submodels[0].OffsetX, 0.0);
    EXPECT_EQ(f.m.Submodels[1].SortPolygon, 0);
    EXPECT_FALSE(f.m.Modified); // the writer leaves it to the file commands
}

TEST(PolWriter, FindAllSortingPolygonsSetsEverySubmodelAndRefreshes)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.point(0, 0, 5, 1);
    f.point(1, 0, 5, 1);
    f.point(0, 1, 5, 1);
    f.point(0, 0, -5, 2);
    f.point(1, 0, -5, 2);
    f.point(0, 1, -5, 2);
    f.submodels(3, {0, 0});
    f.polygon({0, 1, 2});
    f.polygon({3, 4, 5});
    f.polygon({3, 5, 4});
    f.polygon({6, 7, 8});
    f.m.Submodels[1].SortPolygon = 7;
    FindAllSortingPolygons(f.m);
    EXPECT_EQ(f.m.Submodels[1].SortPolygon, 2);
    EXPECT_EQ(f.m.Submodels[2].SortPolygon, 3); // +z normal faces the parent at z = 0
    ASSERT_FALSE(f.services.statuses.empty());
    EXPECT_EQ(f.services.statuses.front().first, "");
    EXPECT_EQ(f.services.refreshes, std::vector<int>{0});
}

TEST(PolWriter, ZeroSidedCandidateShowsItsBoxOnlyWhenAsked)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.point(0, 0, 5, 1);
    f.point(0, 0, 5, 1);
    f.point(0, 0, 5, 1);
    f.submodels(2, {0});
    f.polygon({0, 1, 2});
    f.polygon({3, 4, 5});
    FindSortingPolygon(f.m, 1);
    ASSERT_EQ(f.services.boxes.size(), 1u);
    EXPECT_EQ(f.services.boxes[0], "|A polygon had a side of length zero!");
    f.services.boxes.clear();
    compiled(f.m); // the save's own search stays silent
    EXPECT_TRUE(f.services.boxes.empty());
}
