/*
 * Checks the POL file format from both sides: model tables are compiled to bytes, bytes are read
 * back into tables, and the byte code between is decoded record by record. Tests of the writer
 * build tables with the fixture, while tests of the reader mostly assemble a header and code by
 * hand, so that damaged or unusual files can be made. Compiling also changes the tables it is
 * given: points are regrouped by submodel, emptied submodels are dropped and offsets are
 * recalculated. A test that compares with the state before a save must therefore copy the tables
 * first. The last test hands written files to the preview's own reader.
 */
#include "ModelTestSupport.h"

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

namespace {

std::string sandboxPath(const std::string& name)
{
    return (testing_::sandboxRoot() / name).string();
}

// Converts to 16.16 fixed point, rounding to the nearest step: 1.5 gives 98304. There is no range
// check, so the value must lie within what 16.16 can hold.
std::int32_t fixOf(double v)
{
    return static_cast<std::int32_t>(std::nearbyint(v * 65536.0));
}

// The worked example: three points and one flat triangle in one submodel.
void triangle(Fixture& f)
{
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    // Texture -1 makes the polygon flat with colour 0x1234. Going round the corners 0, 1, 2 gives
    // a normal along +z.
    f.polygon({0, 1, 2}, -1, 0x1234);
}

// Uses EXPECT because an ASSERT cannot return from a function with a result. After a failed
// compile the test goes on with whatever bytes were produced, and the tables in m may have been
// reordered.
std::string compiled(ModelTables& m)
{
    std::string bytes;
    EXPECT_EQ(CompilePol(m, bytes), "");
    return bytes;
}

} // namespace

TEST(PolWriter, WritesTheTriangleFileByteForByte)
{
    Fixture f;
    triangle(f);
    f.m.ElementNumber = 77;
    const std::string path = sandboxPath("triangle.pol");
    ASSERT_EQ(WritePolFile(f.m, path), "");
    const std::string file = testing_::readFile(path);

    // The expected file is put together piece by piece, independently of the compiler under test,
    // with the code first because its length goes into the header.
    std::string code;
    const std::vector<FixVector> pts{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}};
    fmt::putModelDefPStart(code, 0, pts);
    const std::vector<std::uint16_t> tri{0, 1, 2};
    fmt::putModelFlatPoly(code, {0, 0, 0}, {0, 0, 65536}, 0x1234, tri);
    fmt::putModelEof(code);
    fmt::putModelEof(code);

    // The radius is 0.4 times the diagonal of the box from (0, 0, 0) to (1, 1, 0), about 0.5657,
    // taken through float and then stored as 37073. The same value stands for the submodel and for
    // the whole model.
    const std::int32_t rad = fixOf(static_cast<float>(0.4 * std::sqrt(2.0)));
    std::string expected = "HMEL";
    fmt::putI32(expected, 1);
    fmt::putI32(expected, 77);
    fmt::putI32(expected, 1);
    // The length of the code: 8 + 3 × 12 = 44 for the point block, 36 for the triangle and 2 for
    // each of the two end records.
    fmt::putI32(expected, 84);
    fmt::putI32(expected, 0);
    expected.append(40, '\0');      // submodel_ptrs: the one point block is at 0
    expected.append(120 * 3, '\0'); // offsets, norms, pnts
    fmt::putI32(expected, rad);
    expected.append(36, '\0');
    fmt::putU8(expected, 255);
    expected.append(9, '\0');
    expected.append(120, '\0'); // submodel mins
    fmt::putFixVector(expected, {65536, 65536, 0});
    expected.append(108, '\0'); // submodel maxs
    expected.append(12, '\0');  // mins
    fmt::putFixVector(expected, {65536, 65536, 0});
    fmt::putI32(expected, rad);
    fmt::putU8(expected, 5);
    fmt::putU16(expected, 0);
    fmt::putU8(expected, 0);
    expected += code;
    // The two values after the code are what the reader returns as DyingModel and DeadModel.
    fmt::putI32(expected, -1);
    fmt::putI32(expected, -1);

    // The size is 746 bytes before the code, 84 of code and 8 after it. Checking it first gives a
    // readable failure before the whole contents are compared.
    ASSERT_EQ(file.size(), 838u);
    EXPECT_EQ(file, expected);
}

TEST(PolWriter, CallsAChildSubmodelThroughASortBlock)
{
    Fixture f;
    triangle(f);
    // The child's points lie at x = 2 and x = 4, so its offset is their middle, 3, stored as
    // 196608.
    f.point(2, 0, 0, 1);
    f.point(4, 0, 0, 1);
    f.submodels(2, {0});
    const std::string file = compiled(f.m);
    const ByteReader r(file);
    EXPECT_EQ(r.u32At(24), 56u); // submodel 0's points follow the one call block
    // submodel_offsets of submodel 1
    EXPECT_EQ(r.i32At(64 + 12), 196608);
    const auto code = polByteCode(bytesOf(file));
    const auto sort = fmt::decodeModelRecord(code, 0);
    ASSERT_EQ(sort.error, fmt::ModelCodeError::None);
    EXPECT_EQ(sort.record.code, fmt::ModelOp::SortNorm);
    // Both targets count from the start of the sort record: 34 is the call of the child, 56 the
    // parent's own points and polygon.
    EXPECT_EQ(sort.record.front, 56);
    EXPECT_EQ(sort.record.back, 34);
    const auto call = fmt::decodeModelRecord(code, 34);
    ASSERT_EQ(call.record.code, fmt::ModelOp::SubCall);
    EXPECT_EQ(call.record.word, 1);
    EXPECT_EQ(call.record.callOffset, (FixVector{196608, 0, 0}));
    const auto childPoints = fmt::decodeModelRecord(code, call.record.targetAt());
    ASSERT_EQ(childPoints.record.code, fmt::ModelOp::DefPStart);
    EXPECT_EQ(childPoints.record.firstPoint, 3);
    // A child's points are stored relative to its offset: 2 - 3 = -1 and 4 - 3 = 1. Their numbers
    // still run on through the model, so the block starts at point 3.
    EXPECT_EQ(childPoints.record.pointAt(0), (FixVector{-65536, 0, 0}));
    EXPECT_EQ(childPoints.record.pointAt(1), (FixVector{65536, 0, 0}));
    // The header's pointer for submodel 1 must name the same place as the call's target, since a
    // reader may find the block either way.
    EXPECT_EQ(r.u32At(24 + 4), childPoints.record.offset);
    EXPECT_TRUE(fmt::checkModelByteCode(code).ok());
}

TEST(PolWriter, SavingTwiceGivesIdenticalFiles)
{
    demo::PolDescription d = demo::demoRobotModel();
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(d)), "robot.pol"), "");
    // The first save may regroup points and recalculate offsets in the tables; the second must
    // find nothing left to change.
    const std::string first = compiled(f.m);
    const std::string second = compiled(f.m);
    EXPECT_EQ(first, second);
}

TEST(PolWriter, PadsEvenCornerCountsWithAZeroWord)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(1, 1, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2, 3});
    f.polygon({0, 1, 2});
    const std::string file = compiled(f.m);
    const auto code = polByteCode(bytesOf(file));
    // The code starts with the point block, 8 bytes and 4 × 12 for its points, so the first
    // polygon is at 56.
    const auto quad = fmt::decodeModelRecord(code, 8 + 48);
    ASSERT_EQ(quad.error, fmt::ModelCodeError::None);
    // A flat record has 30 bytes before its corner numbers. Four corners make 38, and the zero
    // word brings that to 40; three corners make 36 and need none.
    EXPECT_EQ(quad.record.length, 40u);
    EXPECT_EQ(quad.record.pad, 0);
    const auto tri = fmt::decodeModelRecord(code, 8 + 48 + 40);
    EXPECT_EQ(tri.record.length, 36u);
}

TEST(PolWriter, KeepsTextureCoordinatesAndDropsLight)
{
    Fixture f;
    triangle(f);
    auto& poly = f.m.ModelPolygons[0];
    poly.Texture = 2;
    // The U and V values are exact in 16.16, so they come back unchanged. The light values 0.7 and
    // 0.1 are there to show that the writer stores 0 in their place.
    poly.UV[0] = {0.25f, 0.5f, 0.7f};
    poly.UV[1] = {1.0f, -2.0f, 0.1f};
    poly.UV[2] = {3.5f, 0.0f, 0.0f};
    const std::string file = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(file), "x.pol"), "");
    const auto& back = g.m.ModelPolygons[0];
    EXPECT_EQ(back.Texture, 2);
    EXPECT_EQ(back.Color, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(back.UV[static_cast<std::size_t>(k)].U,
                        poly.UV[static_cast<std::size_t>(k)].U)
            << k;
        EXPECT_FLOAT_EQ(back.UV[static_cast<std::size_t>(k)].V,
                        poly.UV[static_cast<std::size_t>(k)].V)
            << k;
        EXPECT_EQ(back.UV[static_cast<std::size_t>(k)].L, 0.0f) << k;
    }
}

// Each row breaks one rule of the writer and must get that rule's message. WritePolFile has to
// find the fault before it touches the target, because the file already there must survive a
// refused save.
TEST(PolWriter, RefusesModelsItCannotWriteAndKeepsThePreviousFile)
{
    struct Row
    {
        const char* name;
        std::function<void(Fixture&)> build;
        std::string error;
    };
    const Row rows[] = {
        {"parent above its own number",
         [](Fixture& f) {
             // Submodel 1 gets parent 2, and a parent must have the lower number. Both submodels
             // are given a point, or they would be dropped as empty before the parents are judged.
             triangle(f);
             f.point(5, 0, 0, 1);
             f.point(6, 0, 0, 2);
             f.submodels(3, {2, 0});
         },
         std::string(SizeMismatchError)},
        {"root as parent 255",
         [](Fixture& f) {
             triangle(f);
             f.point(5, 0, 0, 1);
             f.submodels(2, {255});
         },
         std::string(SizeMismatchError)},
        {"coordinate outside 16.16",
         [](Fixture& f) {
             triangle(f);
             f.m.ModelPoints[1].X = 40000.0;
         },
         std::string(GeneralWriteError)},
        {"a point far past any float in a model without polygons",
         [](Fixture& f) { f.point(1e300, 0, 0); }, std::string(GeneralWriteError)},
        {"coordinate not a number",
         [](Fixture& f) {
             triangle(f);
             f.m.ModelPoints[1].Y = std::nan("");
         },
         std::string(GeneralWriteError)},
        {"byte code over 32767 bytes",
         [](Fixture& f) {
             // 500 points take 8 + 500 × 12 = 6008 bytes and 500 triangles at 36 bytes another
             // 18000. The texture coordinates, which flat polygons do not have, take the total
             // past 32767; with texture -1 this row would not reach the limit.
             for (int i = 0; i < 500; ++i)
                 f.point(i % 7, i % 5, i % 3);
             for (int i = 0; i < 500; ++i)
                 f.polygon({i, (i + 1) % 500, (i + 2) % 500}, 0);
         },
         std::string(GeneralWriteError)},
        {"a polygon spread over two submodels",
         [](Fixture& f) {
             f.point(0, 0, 0);
             f.point(1, 0, 0);
             f.point(0, 1, 0, 1);
             f.submodels(2, {0});
             f.polygon({0, 1, 2});
         },
         std::string(CheckFailedError)},
        {"corner naming no point",
         [](Fixture& f) {
             triangle(f);
             // The triangle has points 0 to 2, so 3 is the first number that names no point.
             f.m.ModelPolygons[0].Vertex[2] = 3;
         },
         std::string(GeneralWriteError)},
    };
    for (const auto& row : rows) {
        const std::string path = sandboxPath("keep.pol");
        testing_::writeFile(path, "previous contents");
        // A new fixture for each row, since even a refused write can leave the tables reordered.
        Fixture f;
        row.build(f);
        EXPECT_EQ(WritePolFile(f.m, path), row.error) << row.name;
        EXPECT_EQ(testing_::readFile(path), "previous contents") << row.name;
    }
}

// With no path there is no target, and the result is the same empty text as for a finished save; a
// caller cannot tell the two apart from it.
TEST(PolWriter, EmptyPathWritesNothingAndSucceeds)
{
    Fixture f;
    triangle(f);
    EXPECT_EQ(WritePolFile(f.m, ""), "");
}

TEST(PolWriter, SpreadPolygonIsTheOnlyMarkedOneAndPointsAreStillReordered)
{
    Fixture f;
    // Point 0 belongs to submodel 1 and comes before the root's points, so the save has to move
    // it: old 1, 2, 0 become 0, 1, 2.
    f.point(0, 0, 0, 1);
    f.point(1, 0, 0, 0);
    f.point(0, 1, 0, 0);
    f.submodels(2, {0});
    f.polygon({1, 2, 0});
    f.polygon({1, 2, 1});
    // Marks the sound polygon beforehand. The checker must replace the user's marks with its own,
    // not add to them.
    f.markPolygons({1});
    EXPECT_EQ(WritePolFile(f.m, sandboxPath("spread.pol")), CheckFailedError);
    ASSERT_EQ(f.services.boxes.size(), 1u);
    EXPECT_EQ(f.services.boxes[0],
              "Submodel Checker|WARNING!  1 polygon(s) are spread across one or more submodels");
    EXPECT_EQ(f.m.PolygonMarked[0], 1);
    EXPECT_EQ(f.m.PolygonMarked[1], 0);
    EXPECT_EQ(f.m.MarkedPolygonCount, 1); // recounted
    EXPECT_EQ(f.m.ModelPoints[2].X, 0.0); // the submodel 1 point moved last
    EXPECT_EQ(f.m.ModelPoints[0].X, 1.0);
    // The corner that named point 0 follows it to place 2, even though the save is refused
    // afterwards.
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
    // Corners are repeated so that each polygon stays within one submodel with only two points
    // there; a mixed polygon would stop the compile.
    f.polygon({1, 2, 1});
    f.polygon({0, 3, 0});
    f.mark({0});
    f.m.PointHidden[3] = 2;
    f.m.CurrentPoint = 0;
    std::string bytes;
    ASSERT_EQ(CompilePol(f.m, bytes), "");
    // Marks, hidden flags, the current point and the corners all name points by place, so they
    // have to move with them. A mark left at 0 would now belong to the old point 1.
    EXPECT_EQ(f.m.PointMarked[2], 1);
    EXPECT_EQ(f.m.PointMarked[0], 0);
    EXPECT_EQ(f.m.CurrentPoint, 2);
    // Points keep their order within a submodel, so old 0 and old 3 end at 2 and 3. This one stays
    // where it was, with its flag.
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
    // The offsets serve as labels here: after the compression they show which record ended up in
    // which place.
    f.m.Submodels[1].OffsetX = 11;
    f.m.Submodels[2].OffsetX = 22;
    f.m.Submodels[2].SortPolygon = 0;
    f.m.Submodels[3].OffsetX = 33;
    CheckSubmodelsSilent(f.m);
    EXPECT_EQ(f.m.CheckResult, 1);
    EXPECT_EQ(f.m.SubmodelCount, 3);
    // Old 2 (child of the emptied 1) is now 1, a child of 0; old 3 is now 2, a child of 1.
    EXPECT_EQ(f.m.Submodels[1].OffsetX, 22);
    // The parent, submodel 1, had no points and is gone, so its own parent 0 takes its place.
    EXPECT_EQ(f.m.Submodels[1].Parent, 0);
    EXPECT_EQ(f.m.Submodels[1].PointCount, 1);
    EXPECT_EQ(f.m.Submodels[2].OffsetX, 33);
    EXPECT_EQ(f.m.Submodels[2].Parent, 1);
    EXPECT_EQ(f.m.PointSubmodel[3], 1);
    EXPECT_EQ(f.m.PointSubmodel[4], 2);
    // The compressed tree must be one the compiler accepts, with each parent numbered below its
    // child.
    std::string bytes;
    EXPECT_EQ(CompilePol(f.m, bytes), "");
}

TEST(PolWriter, AnEmptiedRootHandsItsChildrenToTheNewRoot)
{
    // Every point of the root was put into its two children: the first child becomes the root
    // and the second hangs from it, so the model is still written.
    Fixture f;
    // All six points go to submodels 1 and 2, which leaves submodel 0 empty.
    const int a = f.point(0, 0, 0, 1), b = f.point(1, 0, 0, 1), c = f.point(0, 1, 0, 1);
    f.polygon({a, b, c});
    const int d = f.point(3, 0, 0, 2), e = f.point(4, 0, 0, 2), g = f.point(3, 1, 0, 2);
    f.polygon({d, e, g}, 1);
    f.submodels(3, {0, 0});
    f.m.Submodels[2].OffsetX = 22;
    const std::string path = sandboxPath("rerooted.pol");
    ASSERT_EQ(WritePolFile(f.m, path), "");
    EXPECT_EQ(f.m.SubmodelCount, 2);
    // Old submodel 1 is now number 0 and has no parent; its former sibling, now number 1, hangs
    // from it.
    EXPECT_EQ(f.m.Submodels[0].Parent, 255);
    EXPECT_EQ(f.m.Submodels[1].Parent, 0);
    Fixture back;
    ASSERT_EQ(ReadPolFile(back.m, path), "");
    EXPECT_EQ(back.m.SubmodelCount, 2);
    EXPECT_EQ(back.m.PolygonCount, 2);
    EXPECT_EQ(back.m.Submodels[1].Parent, 0);
    // Read back at its absolute place x = 3, although 22 was put in the offset before the save.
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
    // Submodel 1 has a point and the parent 255, so the replacement of emptied parents does not
    // apply to it.
    f.submodels(3, {255, 0});
    std::string bytes;
    EXPECT_EQ(CompilePol(f.m, bytes), SizeMismatchError);
}

TEST(PolWriter, ModelWithoutPolygonsKeepsItsPoints)
{
    Fixture f;
    f.point(1, 2, 3);
    f.point(4, 5, 6);
    // There is no corner to refer to these points, so only the point block can bring them back.
    const std::string file = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(file), "p.pol"), "");
    EXPECT_EQ(g.m.PointCount, 2);
    EXPECT_DOUBLE_EQ(g.m.ModelPoints[1].Z, 6.0);
}

TEST(PolWriter, PreviewCopyLeavesTheLiveTablesAlone)
{
    Fixture f;
    // A point of submodel 1 in front of the root's points: an ordinary save would move it to place
    // 3. That it is still at 0 afterwards, with its mark and the polygon's corners as they were,
    // shows that the reordering took place in a copy.
    f.point(9, 0, 0, 1);
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.submodels(2, {0});
    f.polygon({1, 2, 3});
    f.mark({0});
    const std::string path = sandboxPath("temppol4.pol");
    ASSERT_EQ(WritePolFileFromCopy(f.m, path), "");
    EXPECT_EQ(f.m.ModelPoints[0].X, 9.0);
    EXPECT_EQ(f.m.PointMarked[0], 1);
    EXPECT_EQ(f.m.ModelPolygons[0].Vertex[0], 1);
    EXPECT_FALSE(testing_::readFile(path).empty());
}

TEST(PolWriter, SortPolygonOutsideItsSubmodelFallsBackToTheFoundOne)
{
    // Both models are equal but for the stored sort polygon of submodel 1. Polygon 1 belongs to
    // that submodel; 300 names none of the model's two polygons, so the compiler has to search for
    // itself.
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
    // The normals start at 184, behind the pointers and the offsets. Adding 12 reaches submodel 1
    // and adding 8 its z value; polygon 1 runs 3, 5, 4 and so faces down towards the parent.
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
    // Both candidates lie in the plane z = 5 and the parent at z = 0. Only polygon 2 has the
    // parent on its front side, so it wins over the lower number.
    EXPECT_EQ(FindSortingPolygon(f.m, 1), 2);
    EXPECT_TRUE(f.m.Modified);
    Fixture lonely;
    lonely.point(0, 0, 0, 1);
    lonely.point(1, 0, 0, 1);
    lonely.point(0, 1, 0, 1);
    lonely.submodels(2, {0});
    lonely.polygon({0, 1, 2});
    // The parent has no polygon to be separated from. The result 0 is also the number of the
    // submodel's only polygon.
    EXPECT_EQ(FindSortingPolygon(lonely.m, 1), 0);
}

TEST(PolReader, ReadsBackWhatTheWriterWrote)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol"), "");
    // Copied before the compile, which works on f.m itself. Comparing by index below then also
    // shows that this save leaves the robot's points and polygons in their order.
    const auto before = std::make_unique<ModelTables>(f.m);
    const std::string written = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(written), "again.pol"), "");
    ASSERT_EQ(g.m.PointCount, before->PointCount);
    ASSERT_EQ(g.m.PolygonCount, before->PolygonCount);
    EXPECT_EQ(g.m.SubmodelCount, before->SubmodelCount);
    for (int p = 0; p < g.m.PointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Coordinates pass through 16.16 fixed point, so they may differ by up to one step.
        EXPECT_NEAR(g.m.ModelPoints[i].X, before->ModelPoints[i].X, 1.0 / 65536) << p;
        EXPECT_NEAR(g.m.ModelPoints[i].Y, before->ModelPoints[i].Y, 1.0 / 65536) << p;
        EXPECT_NEAR(g.m.ModelPoints[i].Z, before->ModelPoints[i].Z, 1.0 / 65536) << p;
        EXPECT_EQ(g.m.PointSubmodel[i], before->PointSubmodel[i]) << p;
    }
    for (int q = 0; q < g.m.PolygonCount; ++q) {
        const auto& a = g.m.ModelPolygons[static_cast<std::size_t>(q)];
        const auto& b = before->ModelPolygons[static_cast<std::size_t>(q)];
        EXPECT_EQ(a.VertexCount, b.VertexCount) << q;
        EXPECT_EQ(a.Texture, b.Texture) << q;
        EXPECT_EQ(a.Color, b.Color) << q;
        for (int k = 0; k < a.VertexCount; ++k)
            EXPECT_EQ(a.Vertex[static_cast<std::size_t>(k)], b.Vertex[static_cast<std::size_t>(k)])
                << q;
    }
    // Starts at 1 because the root has no parent to compare.
    for (int s = 1; s < g.m.SubmodelCount; ++s)
        EXPECT_EQ(g.m.Submodels[static_cast<std::size_t>(s)].Parent,
                  before->Submodels[static_cast<std::size_t>(s)].Parent);
    EXPECT_EQ(g.m.DyingModel, -1);
    EXPECT_EQ(g.m.DeadModel, -1);
}

TEST(PolReader, AddsTheOffsetsOfEveryAncestor)
{
    demo::PolHeader h;
    h.nModels = 3;
    // Submodel 2 hangs from 1, and 1 from the root. The point at (1, 0, 0) gets (0, 1, 0) from its
    // own submodel and (0, 0, 1) from the parent, which makes (1, 1, 1).
    h.parents = {255, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    h.offsets[1] = {0, 0, 65536};
    h.offsets[2] = {0, 65536, 0};
    std::string code;
    // Only the order of these pointers matters to the reader: the blocks begin at 0, 12 and 24,
    // and rising pointers give them to submodels 0, 1 and 2.
    h.submodelPtrs = {0, 16, 32};
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{});
    // End records do not stop the reader. The blocks behind them are still read, or the only point
    // of this model would be missing.
    fmt::putModelEof(code);
    fmt::putModelEof(code);
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{});
    fmt::putModelEof(code);
    fmt::putModelEof(code);
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{{65536, 0, 0}});
    fmt::putModelEof(code);
    fmt::putModelEof(code);
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "a.pol"), "");
    EXPECT_EQ(f.m.ModelPoints[0].X, 1.0);
    EXPECT_EQ(f.m.ModelPoints[0].Y, 1.0);
    EXPECT_EQ(f.m.ModelPoints[0].Z, 1.0);
    EXPECT_EQ(f.m.PointSubmodel[0], 2);
}

// A parent may be any lower submodel, so a chain can run through all ten submodels; every
// ancestor's offset counts, or the deep submodels move on reading and the next save keeps them
// moved.
TEST(PolReader, FollowsAParentChainThroughAllTenSubmodels)
{
    Fixture f;
    triangle(f);
    for (int s = 1; s < MaxSubmodels; ++s) {
        // Two points for each submodel, with y growing as the square of its number, so the step
        // from parent to child differs at each level in y. Leaving out an ancestor would therefore
        // move the points visibly.
        f.point(s, s * s, 1, s);
        f.point(s + 0.5, s * s, 2, s);
    }
    f.submodels(MaxSubmodels, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const auto before = std::make_unique<ModelTables>(f.m);
    const std::string written = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(written), "deep.pol"), "");
    ASSERT_EQ(g.m.PointCount, before->PointCount);
    for (int p = 0; p < g.m.PointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        EXPECT_NEAR(g.m.ModelPoints[i].X, before->ModelPoints[i].X, 1.0 / 65536) << p;
        EXPECT_NEAR(g.m.ModelPoints[i].Y, before->ModelPoints[i].Y, 1.0 / 65536) << p;
        EXPECT_NEAR(g.m.ModelPoints[i].Z, before->ModelPoints[i].Z, 1.0 / 65536) << p;
        EXPECT_EQ(g.m.PointSubmodel[i], before->PointSubmodel[i]) << p;
    }
    // Reading and saving again must give the same bytes, or a model would drift a little with each
    // save.
    EXPECT_EQ(compiled(g.m), written);
}

TEST(PolReader, GivesPointBlocksToSubmodelsInCodeOrderWithTiesByNumber)
{
    struct Row
    {
        // Each block takes 20 bytes, 8 and one point. With {20, 0} the first block in the code
        // therefore belongs to submodel 1, whose pointer is the lower one.
        std::array<std::uint32_t, 10> ptrs;
        int firstBlockOwner;
        int secondBlockOwner;
    };
    const Row rows[] = {
        {{0, 20}, 0, 1},
        {{20, 0}, 1, 0},
        {{5, 5}, 0, 1}, // equal pointers: each rank still has its own submodel
    };
    for (const auto& row : rows) {
        demo::PolHeader h;
        h.nModels = 2;
        h.submodelPtrs = row.ptrs;
        std::string code;
        fmt::putModelDefPStart(code, 0, std::vector<FixVector>{{0, 0, 0}});
        fmt::putModelDefPStart(code, 1, std::vector<FixVector>{{0, 0, 0}});
        fmt::putModelEof(code);
        Fixture f;
        ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "a.pol"), "");
        EXPECT_EQ(f.m.PointSubmodel[0], row.firstBlockOwner) << row.ptrs[0] << "," << row.ptrs[1];
        EXPECT_EQ(f.m.PointSubmodel[1], row.secondBlockOwner) << row.ptrs[0] << "," << row.ptrs[1];
    }
}

TEST(PolReader, APointBlockOfLowerNumbersLaterInTheCodeKeepsTheEarlierPoints)
{
    demo::PolHeader h;
    h.nModels = 2;
    h.submodelPtrs = {20, 0};
    std::string code;
    // This block holds point 2 and the next one points 0 and 1. The count must remain at the
    // highest number reached, 3; taking it from the last block would give 2 and lose this point.
    fmt::putModelDefPStart(code, 2, std::vector<FixVector>{{65536, 0, 0}}); // submodel 1
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{{0, 0, 0}, {0, 65536, 0}});
    fmt::putModelEof(code);
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "a.pol"), "");
    EXPECT_EQ(f.m.PointCount, 3);
    EXPECT_EQ(f.m.ModelPoints[2].X, 1.0);
    EXPECT_EQ(f.m.PointSubmodel[2], 1);
}

TEST(PolReader, SkipsRecordsItDoesNotKeepAndReadsTheTrailingValues)
{
    demo::PolHeader h;
    // The header announces no textures, yet the reader is expected to come out with a count of 1.
    h.nTextures = 0;
    h.firstTexture = 12;
    h.dyingModel = 41;
    h.deadModel = 42;
    std::string code;
    fmt::putModelDefPStart(code, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    // These records leave nothing in the tables. The reader must still know the length of each, or
    // the polygon behind them would be read from the wrong place.
    fmt::putModelDefPoints(code, std::vector<FixVector>{{1, 2, 3}, {4, 5, 6}});
    fmt::putModelGlow(code, 1);
    fmt::putModelRodBm(code, 3, {}, 0, {}, 0);
    const std::vector<std::uint16_t> tri{0, 1, 2};
    const std::vector<FixUvl> uv{{0, 0, 65536}, {65536, 0, 0}, {0, 32768, 0}};
    fmt::putModelTmapPoly(code, {}, {0, 0, 65536}, 4, tri, uv);
    fmt::putModelEof(code);
    Fixture f;
    // Leftovers of an earlier model: reading has to clear the mark and the sort polygon, not only
    // overwrite the points.
    f.m.PointMarked[0] = 1;
    f.m.Submodels[0].SortPolygon = 7;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "g.pol"), "");
    EXPECT_EQ(f.m.TextureCount, 1);
    EXPECT_EQ(f.m.FirstTexture, 12);
    EXPECT_EQ(f.m.DyingModel, 41);
    EXPECT_EQ(f.m.DeadModel, 42);
    EXPECT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(f.m.ModelPolygons[0].Texture, 4);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].V, 0.5f);
    // The reader keeps the light value, 65536 as 1.0, although the writer stores 0 for it.
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[0].L, 1.0f);
    EXPECT_EQ(f.m.PointCount, 3);
    EXPECT_EQ(f.m.PointMarked[0], 0);
    EXPECT_EQ(f.m.Submodels[0].SortPolygon, 0);
    EXPECT_EQ(f.m.ModelFileName, "g.pol");
    EXPECT_FALSE(f.m.Modified);
}

// Each row changes one thing in a file that is otherwise valid and names the message it must give.
// A failure past the opening of the file is expected to leave the model of a new document, not the
// half-read one and not the one before.
TEST(PolReader, MalformedFilesGiveTheirMessageAndLeaveACleanModelWithoutFileName)
{
    // A valid base: one submodel, three points, a flat triangle and a quad.
    demo::PolHeader base;
    std::string baseCode;
    fmt::putModelDefPStart(baseCode, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    const std::vector<std::uint16_t> tri{0, 1, 2};
    fmt::putModelFlatPoly(baseCode, {}, {}, 1, tri);
    fmt::putModelEof(baseCode);
    // The triangle begins after the point block: 8 bytes and 3 × 12 for the points. Within it the
    // corner count is at 2 and the first corner number at 30.
    const std::size_t polyAt = 8 + 36;
    const std::string valid = demo::assemblePol(base, baseCode);
    {
        // The unchanged file must be read without error; otherwise a row could fail for a reason
        // other than its own change.
        Fixture ok;
        ASSERT_EQ(ReadPolBytes(ok.m, bytesOf(valid), "ok.pol"), "");
    }
    // Writes the low byte first, as the file stores its words: 512 becomes 00 02.
    auto poke16 = [](std::string& s, std::size_t at, std::uint16_t v) {
        s[at] = static_cast<char>(v & 0xff);
        s[at + 1] = static_cast<char>(v >> 8);
    };
    auto poke32 = [](std::string& s, std::size_t at, std::uint32_t v) { fmt::pokeU32(s, at, v); };
    const std::string general(GeneralReadError);
    struct Row
    {
        const char* name;
        std::function<std::string()> file;
        std::string error;
    };
    const Row rows[] = {
        {"not HMEL",
         [&] {
             auto s = valid;
             s[0] = 'X';
             return s;
         },
         "Not a HMEL .POL file"},
        {"three bytes", [&] { return valid.substr(0, 3); }, "Not a HMEL .POL file"},
        {"version 2",
         [&] {
             auto s = valid;
             poke32(s, 4, 2);
             return s;
         },
         "Unknown POL file version"},
        {"cut in the header", [&] { return valid.substr(0, 400); }, general},
        {"cut in the code", [&] { return valid.substr(0, PolCodeOffset + 20); }, general},
        {"cut in the trailing values", [&] { return valid.substr(0, valid.size() - 2); }, general},
        {"model_data_size past the file",
         [&] {
             auto s = valid;
             poke32(s, 16, 5000);
             return s;
         },
         general},
        {"model_data_size inside a record",
         [&] {
             auto s = valid;
             // The triangle runs from byte 44 to 80, so a size of 50 ends the code in the middle
             // of it.
             poke32(s, 16, 50);
             return s;
         },
         general},
        {"eleven submodels",
         [&] {
             auto s = valid;
             poke32(s, 12, 11);
             return s;
         },
         general},
        {"no submodels",
         [&] {
             auto s = valid;
             poke32(s, 12, 0);
             return s;
         },
         general},
        {"operation code 9",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt, 9);
             return s;
         },
         general},
        {"21 corners",
         [&] {
             std::string code = baseCode.substr(0, polyAt);
             std::vector<std::uint16_t> many(21, 0);
             fmt::putModelFlatPoly(code, {}, {}, 1, many);
             fmt::putModelEof(code);
             return demo::assemblePol(base, code);
         },
         "Cannot handle more than 20 sided polygons (is 21)"},
        // The count is judged as it is read, before the record it announces is looked for.
        {"triangle's corner count raised to 21 in place",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt + 2, 21);
             return s;
         },
         "Cannot handle more than 20 sided polygons (is 21)"},
        {"corner count 65535",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt + 2, 65535);
             return s;
         },
         "Cannot handle more than 20 sided polygons (is 65535)"},
        {"corner count 300 in a textured record cut after its count",
         [&] {
             std::string code = baseCode.substr(0, polyAt);
             fmt::putU16(code, fmt::ModelOp::TmapPoly);
             fmt::putU16(code, 300);
             return demo::assemblePol(base, code);
         },
         "Cannot handle more than 20 sided polygons (is 300)"},
        {"corner past the point table",
         [&] {
             auto s = valid;
             // The table has places 0 to 511, so 512 is the first corner number outside it.
             poke16(s, PolCodeOffset + polyAt + 30, 512);
             return s;
         },
         general},
        {"points past the table",
         [&] {
             auto s = valid;
             // Three points from number 510 on would need places 510 to 512, one more than there
             // are.
             poke16(s, PolCodeOffset + 4, 510);
             return s;
         },
         general},
        {"non-zero word after the first point number",
         [&] {
             auto s = valid;
             // This word is the upper half of the first point number, so the 1 makes it 65536.
             poke16(s, PolCodeOffset + 6, 1);
             return s;
         },
         general},
        // Found by fuzzing: the 32-bit first point number plus the count wrapped round to a
        // small number and the points were stored far outside the table.
        {"first point number just below 2^32",
         [&] {
             auto s = valid;
             // Both halves at 0xFFFF make 4294967295; in 32 bits, adding the three points wraps
             // round to 2, which would pass a simple test against 512.
             poke16(s, PolCodeOffset + 4, 0xFFFF);
             poke16(s, PolCodeOffset + 6, 0xFFFF);
             return s;
         },
         general},
        {"more point blocks than submodels",
         [&] {
             std::string code = baseCode;
             fmt::putModelDefPStart(code, 3, std::vector<FixVector>{{0, 0, 0}});
             return demo::assemblePol(base, code);
         },
         general},
        {"parent number outside the table",
         [&] {
             demo::PolHeader h = base;
             h.nModels = 2;
             // There are ten places for submodels, so 20 must be refused before it is used to look
             // up an ancestor's offset.
             h.parents[1] = 20;
             h.submodelPtrs = {0, 100};
             std::string code = baseCode;
             fmt::putModelDefPStart(code, 3, std::vector<FixVector>{{0, 0, 0}});
             return demo::assemblePol(h, code);
         },
         general},
        {"513 polygons",
         [&] {
             std::string code = baseCode.substr(0, polyAt);
             // The code comes to 44 + 513 × 36 + 2 = 18514 bytes, well under 32767, so it is the
             // table of 512 polygons that is too small and not the code that is too long.
             for (int i = 0; i < 513; ++i)
                 fmt::putModelFlatPoly(code, {}, {}, 1, tri);
             fmt::putModelEof(code);
             return demo::assemblePol(base, code);
         },
         general},
    };
    for (const auto& row : rows) {
        Fixture f;
        // The name of an earlier file is set so that its removal can be seen. If it stayed, a
        // later save could put the emptied model over that file.
        f.m.ModelFileName = "previous.pol";
        f.m.Modified = true;
        EXPECT_EQ(ReadPolBytes(f.m, bytesOf(row.file()), "bad.pol"), row.error) << row.name;
        EXPECT_EQ(f.m.ModelFileName, "") << row.name;
        // One point, no polygons and one submodel: the state of a new model.
        EXPECT_EQ(f.m.PointCount, 1) << row.name;
        EXPECT_EQ(f.m.PolygonCount, 0) << row.name;
        EXPECT_EQ(f.m.SubmodelCount, 1) << row.name;
        // The preview must be told once even on failure, because the model it was showing is gone.
        EXPECT_EQ(f.services.previewUpdates, 1) << row.name;
    }
}

TEST(PolReader, SkipsAPlainPointListWhole)
{
    // Without the skip, the list's coordinates would be taken for operation codes.
    demo::PolHeader h;
    std::string code;
    fmt::putModelDefPStart(code, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    // The coordinates are raw 16.16 units, not whole ones, so the words in the record really are 3
    // and 2, small enough to look like operation codes.
    fmt::putModelDefPoints(code, std::vector<FixVector>{{3, 0, 0}, {2, 0, 0}});
    const std::vector<std::uint16_t> tri{0, 1, 2};
    fmt::putModelFlatPoly(code, {}, {}, 9, tri);
    fmt::putModelEof(code);
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "p.pol"), "");
    EXPECT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(f.m.ModelPolygons[0].Color, 9);
    EXPECT_EQ(f.m.DyingModel, -1);
}

TEST(PolReader, MissingFileChangesNothing)
{
    Fixture f;
    triangle(f);
    f.m.ModelFileName = "kept.pol";
    const std::string path = sandboxPath("nothere.pol");
    // A missing file is noticed before the tables are cleared, unlike a malformed one, so the open
    // model and its name stay.
    EXPECT_EQ(ReadPolFile(f.m, path), "File " + path + " not found.");
    EXPECT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(f.m.ModelFileName, "kept.pol");
}

TEST(PolReader, ReadsAFileFromDisk)
{
    const std::string path = sandboxPath("robot.pol");
    testing_::writeFile(path, demo::demoRobotPol());
    Fixture f;
    ASSERT_EQ(ReadPolFile(f.m, path), "");
    EXPECT_EQ(f.m.ModelFileName, path);
    EXPECT_EQ(f.m.SubmodelCount, 6);
    EXPECT_EQ(f.m.PointCount, 51);
    EXPECT_EQ(f.m.PolygonCount, 37);
    // After reading, the current point is the first corner of the first polygon and not simply
    // point 0.
    EXPECT_EQ(f.m.CurrentPoint, f.m.ModelPolygons[0].Vertex[0]);
}

TEST(PolReader, DemoRobotWalksCleanlyAfterASave)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol"), "");
    // The demo file is checked before the save as well, so that a failure shows whether the demo
    // data or the writer is to blame.
    const auto original = fmt::checkModelByteCode(polByteCode(bytesOf(demo::demoRobotPol())));
    EXPECT_TRUE(original.ok()) << fmt::modelCodeErrorText(original.error);
    const std::string written = compiled(f.m);
    const auto again = fmt::checkModelByteCode(polByteCode(bytesOf(written)));
    EXPECT_TRUE(again.ok()) << fmt::modelCodeErrorText(again.error);
}

TEST(PolReader, CorruptedFilesGiveAKnownResultAndNeverOverrun)
{
    // Seeded byte flips and cuts of a valid file; ASan guards the reads, the result must be
    // success or one of the reader's own messages, and a failure leaves the empty model.
    const std::string valid = demo::demoRobotPol();
    // The seed is constant and the standard defines the generator's sequence, so a failing round
    // number can be run again with the same file.
    std::mt19937 random(20261217);
    for (int round = 0; round < 500; ++round) {
        std::string file = valid;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = static_cast<char>(random() & 0xff);
        // About one file in five is also cut, to any length from nothing to one byte short.
        if (random() % 5 == 0)
            file.resize(random() % file.size());
        Fixture f;
        const std::string result = ReadPolBytes(f.m, bytesOf(file), "fuzz.pol");
        // The corner message ends in a number that depends on the damage, so only its beginning is
        // compared; rfind from position 0 can match nowhere but at the start.
        const bool known = result.empty() || result == GeneralReadError ||
                           result == "Not a HMEL .POL file" ||
                           result == "Unknown POL file version" ||
                           result.rfind("Cannot handle more than 20 sided polygons (is ", 0) == 0;
        ASSERT_TRUE(known) << "round " << round << ": " << result;
        // Damage can hit a byte that does no harm, a colour for instance, so success is a valid
        // result. The tables must then be within their limits.
        if (!result.empty()) {
            ASSERT_EQ(f.m.PolygonCount, 0) << round;
            ASSERT_EQ(f.m.ModelFileName, "") << round;
        } else {
            ASSERT_LE(f.m.PointCount, MaxPoints) << round;
            ASSERT_LE(f.m.PolygonCount, MaxPolygons) << round;
            std::string written;
            // A file that reads well may still hold a model the writer refuses, such as one with a
            // bad parent. An error is accepted here, but code that is written must pass the check.
            const std::string error = CompilePol(f.m, written); // must not overrun either
            if (error.empty()) {
                ASSERT_TRUE(fmt::checkModelByteCode(polByteCode(bytesOf(written))).ok()) << round;
            }
        }
    }
}

TEST(PolWriter, SaveSetsFirstPointsAndPositionsAndClearsANoneSortPolygon)
{
    Fixture f;
    triangle(f);
    f.point(2, 0, 0, 1);
    f.point(4, 2, 0, 1);
    f.submodels(2, {0});
    // Both values are stale on purpose: the save must turn -1 into 0 and work out the first point
    // anew, 3 after the three points of the root.
    f.m.Submodels[1].SortPolygon = -1;
    f.m.Submodels[1].FirstPoint = 99;
    compiled(f.m);
    EXPECT_EQ(f.m.Submodels[0].FirstPoint, 0);
    EXPECT_EQ(f.m.Submodels[1].FirstPoint, 3);
    // The offset is the middle of the points (2, 0) and (4, 2), so (3, 1).
    EXPECT_EQ(f.m.Submodels[1].OffsetX, 3.0);
    EXPECT_EQ(f.m.Submodels[1].OffsetY, 1.0);
    EXPECT_EQ(f.m.Submodels[0].OffsetX, 0.0);
    EXPECT_EQ(f.m.Submodels[1].SortPolygon, 0);
    EXPECT_FALSE(f.m.Modified); // the writer leaves it to the file commands
}

TEST(PolWriter, AFileThatCannotBeCreatedIsAWriteError)
{
    Fixture f;
    triangle(f);
    // The folder does not exist, and the writer is expected to report that, not to create it.
    const std::string path = sandboxPath("no-such-folder/x.pol");
    EXPECT_EQ(WritePolFile(f.m, path), GeneralWriteError);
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
    // Submodel 1 lies above the parent and has a polygon for each direction; submodel 2 lies below
    // it and has one. The parent has to be on the front side, which picks 2, facing down, for the
    // first and 3, facing up, for the second.
    f.polygon({3, 4, 5});
    f.polygon({3, 5, 4});
    f.polygon({6, 7, 8});
    f.m.Submodels[1].SortPolygon = 7;
    FindAllSortingPolygons(f.m);
    EXPECT_EQ(f.m.Submodels[1].SortPolygon, 2);
    EXPECT_EQ(f.m.Submodels[2].SortPolygon, 3); // +z normal faces the parent at z = 0
    ASSERT_FALSE(f.services.statuses.empty());
    EXPECT_EQ(f.services.statuses.front().first, "");
    // One refresh for the whole run, not one for each submodel.
    EXPECT_EQ(f.services.refreshes, std::vector<int>{0});
}

TEST(PolWriter, ZeroSidedCandidateShowsItsBoxOnlyWhenAsked)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    // Three points in the same place, so the sides of polygon 1 have no length and it has no
    // normal to sort by.
    f.point(0, 0, 5, 1);
    f.point(0, 0, 5, 1);
    f.point(0, 0, 5, 1);
    f.submodels(2, {0});
    f.polygon({0, 1, 2});
    f.polygon({3, 4, 5});
    FindSortingPolygon(f.m, 1);
    ASSERT_EQ(f.services.boxes.size(), 1u);
    EXPECT_EQ(f.services.boxes[0], "|A polygon had a side of length zero!");
    // Cleared so that a box raised by the compile would be the only one in the list.
    f.services.boxes.clear();
    compiled(f.m); // the save's own search stays silent
    EXPECT_TRUE(f.services.boxes.empty());
}

TEST(PolWriter, TheEmptyNewModelIsWrittenWithItsOnePoint)
{
    auto m = std::make_unique<ModelTables>();
    NewModel(*m);
    std::string file;
    ASSERT_EQ(CompilePol(*m, file), "");
    const ByteReader r(file);
    // The word at 16 is the length of the code: 8 + 12 for the point block and 2 for each end. The
    // 8 bytes added below are the two trailing values.
    EXPECT_EQ(r.u32At(16), 24u); // one point block of one point and the two ends
    EXPECT_EQ(file.size(), PolCodeOffset + 24 + 8);
    Fixture back;
    ASSERT_EQ(ReadPolBytes(back.m, bytesOf(file), "new.pol"), "");
    EXPECT_EQ(back.m.PointCount, 1);
    EXPECT_EQ(back.m.PolygonCount, 0);
}

namespace {

// A model at every limit: 512 points and 512 polygons over 10 submodels in a three-level tree,
// polygons of 3, 4 and 20 corners, flat and textured.
void fullModel(Fixture& f)
{
    // Parents by number: 1 to 3 hang from 0, 4 to 6 from 1 and 7 to 9 from 2, so each parent is
    // below its child as the writer demands.
    for (int s = 0; s < MaxSubmodels; ++s)
        f.m.Submodels[static_cast<std::size_t>(s)].Parent =
            s == 0 ? 255 : static_cast<std::uint8_t>((s - 1) / 3);
    f.m.SubmodelCount = MaxSubmodels;
    const int perSubmodel = MaxPoints / MaxSubmodels; // 51; the last takes the remainder
    for (int p = 0; p < MaxPoints; ++p) {
        // Without the limit, points 510 and 511 would fall to a submodel 10 that does not exist.
        // Submodel 9 starts at 459 and so has 53 points.
        const int s = std::min(p / perSubmodel, MaxSubmodels - 1);
        const double a = p * 0.37;
        f.point(std::cos(a) * 3 + s * 2, std::sin(a) * 3 - s, s * 0.5 + (p % 7) * 0.1, s);
    }
    for (int q = 0; q < MaxPolygons; ++q) {
        const int s = std::min(q / perSubmodel, MaxSubmodels - 1);
        const int first = s * perSubmodel;
        const int count = s == MaxSubmodels - 1 ? MaxPoints - first : perSubmodel;
        // Mostly triangles: the byte code must stay within its 32,767 bytes.
        const int corners = q % 50 == 0 ? MaxCorners : 3 + (q % 7 == 0);
        const bool textured = q % 4 == 1 && corners < MaxCorners;
        // Created as a triangle and then widened in place: the corner count and the corners are
        // overwritten below.
        const int poly = f.polygon({first, first + 1, first + 2}, textured ? q % 20 : -1,
                                   static_cast<std::uint16_t>(q));
        auto& pg = f.m.ModelPolygons[static_cast<std::size_t>(poly)];
        pg.VertexCount = static_cast<std::int16_t>(corners);
        for (int k = 0; k < corners; ++k) {
            // The corners are neighbours within the submodel's own points and wrap round at its
            // end, so the polygon is not spread over two submodels. For q = 50 they are 50, 0, 1
            // and so on up to 18. With at least 51 points and at most 20 corners, none repeats.
            pg.Vertex[static_cast<std::size_t>(k)] =
                static_cast<std::int16_t>(first + (q + k) % count);
            pg.UV[static_cast<std::size_t>(k)] = {k * 0.25f, q * 0.01f, 0};
        }
    }
}

} // namespace

TEST(PolWriter, WrittenFilesAreAcceptedByThePreviewReader)
{
    // What the editor writes for the embedded preview must load there with the same points and
    // polygons: every point at its absolute place, every polygon with its corners.
    struct Row
    {
        const char* name;
        std::function<void(Fixture&)> build;
    };
    const Row rows[] = {
        {"triangle", [](Fixture& f) { triangle(f); }},
        {"demo robot",
         [](Fixture& f) {
             // This ASSERT leaves only the lambda; the test itself carries on with the row.
             ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol"), "");
         }},
        {"three-level chain",
         [](Fixture& f) {
             triangle(f);
             f.m.Submodels[0].Parent = 255;
             f.m.Submodels[1].Parent = 0;
             f.m.Submodels[2].Parent = 1;
             const int a = f.point(2, 1, 0, 1), b = f.point(3, 1, 0, 1), c = f.point(2, 2, 1, 1);
             f.polygon({a, b, c}, 2);
             const int d = f.point(5, -1, 0, 2), e = f.point(6, -1, 0, 2), g = f.point(5, 0, 3, 2);
             const int h = f.point(6, 0, 3, 2);
             // The corners go round the edge, h before g; in the order d, e, g, h the sides would
             // cross.
             f.polygon({d, e, h, g}, -1, 0x1f);
             f.m.SubmodelCount = 3;
         }},
        {"every table full", fullModel},
    };
    for (const auto& row : rows) {
        Fixture f;
        row.build(f);
        const std::string written = compiled(f.m);
        // The helper that compiles only notes a failure and goes on, so the row is stopped here
        // before empty bytes are examined.
        ASSERT_FALSE(written.empty()) << row.name;
        ASSERT_TRUE(fmt::checkModelByteCode(polByteCode(bytesOf(written))).ok()) << row.name;
        corvane::preview::QuibState state;
        const auto outcome = corvane::preview::readPolBytes(state, bytesOf(written));
        ASSERT_EQ(outcome.kind, corvane::preview::ReadOutcome::Ok)
            << row.name << ": " << outcome.message;
        const auto& shown = *state.Model;
        ASSERT_EQ(shown.Vcount, f.m.PointCount) << row.name;
        ASSERT_EQ(shown.Pcount, f.m.PolygonCount) << row.name;
        for (int p = 0; p < f.m.PointCount; ++p) {
            // The tables are read after the compile on purpose: it may have regrouped the points,
            // and the numbers in the file are the regrouped ones.
            const auto& want = f.m.ModelPoints[static_cast<std::size_t>(p)];
            const auto& got = shown.Vpoint[static_cast<std::size_t>(p)];
            // Each level adds one rounded offset.
            EXPECT_NEAR(got.x, fixOf(want.X), 4) << row.name << " point " << p;
            EXPECT_NEAR(got.y, fixOf(want.Y), 4) << row.name << " point " << p;
            EXPECT_NEAR(got.z, fixOf(want.Z), 4) << row.name << " point " << p;
        }
        // The preview meets the polygons in drawing order: compare them as sets of corner lists.
        std::multiset<std::vector<int>> want, got;
        for (int q = 0; q < f.m.PolygonCount; ++q) {
            const auto& poly = f.m.ModelPolygons[static_cast<std::size_t>(q)];
            // The texture goes in front of the corners, -1 for a flat polygon, so a polygon that
            // changed its kind does not match.
            std::vector<int> corners{poly.Texture};
            for (int k = 0; k < poly.VertexCount; ++k)
                corners.push_back(poly.Vertex[static_cast<std::size_t>(k)]);
            want.insert(corners);
        }
        // The preview's polygons are numbered from 1, so the loop includes Pcount, while the
        // editor's run from 0.
        for (int q = 1; q <= shown.Pcount; ++q) {
            const auto& poly = shown.Poly[static_cast<std::size_t>(q)];
            // Polytype 2 is the flat kind here. For the others Colors holds the texture number,
            // which is what the editor's list begins with; the colour of flat polygons is not
            // compared.
            std::vector<int> corners{poly.Polytype == 2 ? -1 : poly.Colors};
            for (int k = 0; k < poly.Corners; ++k)
                corners.push_back(poly.Pointindex[static_cast<std::size_t>(k)]);
            got.insert(corners);
        }
        // A multiset counts repeats, so a polygon shown twice or left out makes a difference even
        // where another has the same corners.
        EXPECT_EQ(got, want) << row.name;
    }
}
