// Writing a model's tables as a POL file: the bytes, what is refused, what reaches the disk.
#include "PolFileTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/FileRange.h"
#include "corvane/model/PolFile.h"
#include "corvane/preview/PolReader.h"
#include "corvane/testing/FileLockWait.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>

using namespace corvane::model;
using namespace corvane::model::test;
using corvane::formats::ByteReader;
using corvane::formats::FixUvl;
using corvane::formats::FixVector;
namespace testing_ = corvane::testing;
namespace fmt = corvane::formats;
namespace demo = corvane::demo;

TEST(PolWriter, WritesTheTriangleFileByteForByte)
{
    Fixture f;
    triangle(f);
    f.m.ElementNumber = 77;
    const std::string path = sandboxPath("triangle.pol");
    ASSERT_EQ(WritePolFile(f.m, path).error(), "");
    const std::string file = testing_::readFile(path);

    std::string code;
    const std::vector<FixVector> pts{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}};
    fmt::putModelDefPStart(code, 0, pts);
    const std::vector<std::uint16_t> tri{0, 1, 2};
    fmt::putModelFlatPoly(code, {0, 0, 0}, {0, 0, 65536}, 0x1234, tri);
    fmt::putModelEof(code);
    fmt::putModelEof(code);

    // The radius reaches the farthest point, (1, 0, 0) or (0, 1, 0).
    const std::int32_t rad = 65536;
    std::string expected = "HMEL";
    fmt::putI32(expected, 1);
    fmt::putI32(expected, 77);
    fmt::putI32(expected, 1);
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
    fmt::putI32(expected, -1);
    fmt::putI32(expected, -1);

    ASSERT_EQ(file.size(), 838u);
    EXPECT_EQ(file, expected);
}

TEST(PolWriter, CallsAChildSubmodelThroughASortBlock)
{
    Fixture f;
    triangle(f);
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
    EXPECT_EQ(sort.record.front, 56);
    EXPECT_EQ(sort.record.back, 34);
    const auto call = fmt::decodeModelRecord(code, 34);
    ASSERT_EQ(call.record.code, fmt::ModelOp::SubCall);
    EXPECT_EQ(call.record.word, 1);
    EXPECT_EQ(call.record.callOffset, (FixVector{196608, 0, 0}));
    const auto childPoints = fmt::decodeModelRecord(code, call.record.targetAt());
    ASSERT_EQ(childPoints.record.code, fmt::ModelOp::DefPStart);
    EXPECT_EQ(childPoints.record.firstPoint, 3);
    EXPECT_EQ(childPoints.record.pointAt(0), (FixVector{-65536, 0, 0}));
    EXPECT_EQ(childPoints.record.pointAt(1), (FixVector{65536, 0, 0}));
    EXPECT_EQ(r.u32At(24 + 4), childPoints.record.offset);
    EXPECT_TRUE(fmt::checkModelByteCode(code).ok());
}

TEST(PolWriter, SavingTwiceGivesIdenticalFiles)
{
    demo::PolDescription d = demo::demoRobotModel();
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(d)), "robot.pol").error(), "");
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
    const auto quad = fmt::decodeModelRecord(code, 8 + 48);
    ASSERT_EQ(quad.error, fmt::ModelCodeError::None);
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
    poly.UV[0] = {0.25f, 0.5f, 0.7f};
    poly.UV[1] = {1.0f, -2.0f, 0.1f};
    poly.UV[2] = {3.5f, 0.0f, 0.0f};
    const std::string file = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(file), "x.pol").error(), "");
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
        // A value the file cannot hold names its point.
        {"coordinate outside 16.16",
         [](Fixture& f) {
             triangle(f);
             f.m.ModelPoints[1].X = 40000.0;
         },
         pointOutOfFileRange(1)},
        {"a point far past any float in a model without polygons",
         [](Fixture& f) { f.point(1e300, 0, 0); }, pointOutOfFileRange(0)},
        {"coordinate not a number",
         [](Fixture& f) {
             triangle(f);
             f.m.ModelPoints[1].Y = std::nan("");
         },
         pointOutOfFileRange(1)},
        {"byte code over 32767 bytes",
         [](Fixture& f) {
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
             f.m.ModelPolygons[0].Vertex[2] = 3;
         },
         std::string(GeneralWriteError)},
    };
    for (const auto& row : rows) {
        const std::string path = sandboxPath("keep.pol");
        testing_::writeFile(path, "previous contents");
        Fixture f;
        row.build(f);
        EXPECT_EQ(WritePolFile(f.m, path).error(), row.error) << row.name;
        EXPECT_EQ(testing_::readFile(path), "previous contents") << row.name;
    }
}

TEST(PolWriter, EmptyPathWritesNothingAndSucceeds)
{
    Fixture f;
    triangle(f);
    EXPECT_EQ(WritePolFile(f.m, "").error(), "");
}

TEST(PolWriter, AFileThatCannotBeCreatedIsAWriteError)
{
    Fixture f;
    triangle(f);
    const std::string path = sandboxPath("no-such-folder/x.pol");
    EXPECT_EQ(WritePolFile(f.m, path).error(), GeneralWriteError);
}

TEST(PolWriter, AReadOnlyFileIsRefusedAndKeptAsItWas)
{
    // The owner's missing write bit makes it read-only for every user, root included.
    Fixture f;
    triangle(f);
    const std::string path = sandboxPath("readonly.pol");
    testing_::writeFile(path, "the user's model");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(WritePolFile(f.m, path).error(), GeneralWriteError);
    EXPECT_EQ(testing_::readFile(path), "the user's model");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(PolWriter, ASaveWaitsWhileAnotherProgramHoldsTheFileLock)
{
    Fixture f;
    triangle(f);
    const std::string path = sandboxPath("locked.pol");
    testing_::writeFile(path, "the viewer is patching this");
    std::string result = "not run";
    const auto wait = testing_::writeUnderAnotherProcessesLock(
        path, [&] { result = WritePolFile(f.m, path).error(); });
    EXPECT_TRUE(wait.waited);
    EXPECT_TRUE(wait.unchangedWhile);
    EXPECT_EQ(result, "");
    EXPECT_EQ(testing_::readFile(path), compiled(f.m));
}

TEST(PolWriter, TheEmptyNewModelIsWrittenWithItsOnePoint)
{
    auto m = std::make_unique<ModelTables>();
    NewModel(*m);
    std::string file;
    ASSERT_EQ(CompilePol(*m, file).error(), "");
    const ByteReader r(file);
    EXPECT_EQ(r.u32At(16), 24u); // one point block of one point and the two ends
    EXPECT_EQ(file.size(), PolCodeOffset + 24 + 8);
    Fixture back;
    ASSERT_EQ(ReadPolBytes(back.m, bytesOf(file), "new.pol").error(), "");
    EXPECT_EQ(back.m.PointCount, 1);
    EXPECT_EQ(back.m.PolygonCount, 0);
}

namespace {

// A model at every limit: 512 points and 512 polygons over 10 submodels in a three-level tree,
// polygons of 3, 4 and 20 corners, flat and textured.
void fullModel(Fixture& f)
{
    for (int s = 0; s < MaxSubmodels; ++s)
        f.m.Submodels[static_cast<std::size_t>(s)].Parent =
            s == 0 ? 255 : static_cast<std::uint8_t>((s - 1) / 3);
    f.m.SubmodelCount = MaxSubmodels;
    const int perSubmodel = MaxPoints / MaxSubmodels; // 51; the last takes the remainder
    for (int p = 0; p < MaxPoints; ++p) {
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
        const int poly = f.polygon({first, first + 1, first + 2}, textured ? q % 20 : -1,
                                   static_cast<std::uint16_t>(q));
        auto& pg = f.m.ModelPolygons[static_cast<std::size_t>(poly)];
        pg.VertexCount = static_cast<std::int16_t>(corners);
        for (int k = 0; k < corners; ++k) {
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
             ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol").error(), "");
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
             f.polygon({d, e, h, g}, -1, 0x1f);
             f.m.SubmodelCount = 3;
         }},
        {"every table full", fullModel},
    };
    for (const auto& row : rows) {
        Fixture f;
        row.build(f);
        const std::string written = compiled(f.m);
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
            std::vector<int> corners{poly.Texture};
            for (int k = 0; k < poly.VertexCount; ++k)
                corners.push_back(poly.Vertex[static_cast<std::size_t>(k)]);
            want.insert(corners);
        }
        for (int q = 1; q <= shown.Pcount; ++q) {
            const auto& poly = shown.Poly[static_cast<std::size_t>(q)];
            std::vector<int> corners{poly.Polytype == 2 ? -1 : poly.Colors};
            for (int k = 0; k < poly.Corners; ++k)
                corners.push_back(poly.Pointindex[static_cast<std::size_t>(k)]);
            got.insert(corners);
        }
        EXPECT_EQ(got, want) << row.name;
    }
}
