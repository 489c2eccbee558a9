// Reading a POL file into the tables: offsets, point blocks, records kept and skipped.
#include "PolFileTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/PolFile.h"
#include "corvane/preview/PolReader.h"
#include "corvane/testing/ProcessReads.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(PolReader, ReadsBackWhatTheWriterWrote)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol").error(), "");
    const auto before = std::make_unique<ModelTables>(f.m);
    const std::string written = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(written), "again.pol").error(), "");
    ASSERT_EQ(g.m.PointCount, before->PointCount);
    ASSERT_EQ(g.m.PolygonCount, before->PolygonCount);
    EXPECT_EQ(g.m.SubmodelCount, before->SubmodelCount);
    for (int p = 0; p < g.m.PointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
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
    h.parents = {255, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    h.offsets[1] = {0, 0, 65536};
    h.offsets[2] = {0, 65536, 0};
    std::string code;
    h.submodelPtrs = {0, 16, 32};
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{});
    fmt::putModelEof(code);
    fmt::putModelEof(code);
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{});
    fmt::putModelEof(code);
    fmt::putModelEof(code);
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{{65536, 0, 0}});
    fmt::putModelEof(code);
    fmt::putModelEof(code);
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "a.pol").error(), "");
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
        f.point(s, s * s, 1, s);
        f.point(s + 0.5, s * s, 2, s);
    }
    f.submodels(MaxSubmodels, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const auto before = std::make_unique<ModelTables>(f.m);
    const std::string written = compiled(f.m);
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(written), "deep.pol").error(), "");
    ASSERT_EQ(g.m.PointCount, before->PointCount);
    for (int p = 0; p < g.m.PointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        EXPECT_NEAR(g.m.ModelPoints[i].X, before->ModelPoints[i].X, 1.0 / 65536) << p;
        EXPECT_NEAR(g.m.ModelPoints[i].Y, before->ModelPoints[i].Y, 1.0 / 65536) << p;
        EXPECT_NEAR(g.m.ModelPoints[i].Z, before->ModelPoints[i].Z, 1.0 / 65536) << p;
        EXPECT_EQ(g.m.PointSubmodel[i], before->PointSubmodel[i]) << p;
    }
    EXPECT_EQ(compiled(g.m), written);
}

TEST(PolReader, GivesPointBlocksToSubmodelsInCodeOrderWithTiesByNumber)
{
    struct Row
    {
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
        ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "a.pol").error(), "");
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
    fmt::putModelDefPStart(code, 2, std::vector<FixVector>{{65536, 0, 0}}); // submodel 1
    fmt::putModelDefPStart(code, 0, std::vector<FixVector>{{0, 0, 0}, {0, 65536, 0}});
    fmt::putModelEof(code);
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "a.pol").error(), "");
    EXPECT_EQ(f.m.PointCount, 3);
    EXPECT_EQ(f.m.ModelPoints[2].X, 1.0);
    EXPECT_EQ(f.m.PointSubmodel[2], 1);
}

TEST(PolReader, SkipsRecordsItDoesNotKeepAndReadsTheTrailingValues)
{
    demo::PolHeader h;
    h.nTextures = 0;
    h.firstTexture = 12;
    h.dyingModel = 41;
    h.deadModel = 42;
    std::string code;
    fmt::putModelDefPStart(code, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    fmt::putModelDefPoints(code, std::vector<FixVector>{{1, 2, 3}, {4, 5, 6}});
    fmt::putModelGlow(code, 1);
    fmt::putModelRodBm(code, 3, {}, 0, {}, 0);
    const std::vector<std::uint16_t> tri{0, 1, 2};
    const std::vector<FixUvl> uv{{0, 0, 65536}, {65536, 0, 0}, {0, 32768, 0}};
    fmt::putModelTmapPoly(code, {}, {0, 0, 65536}, 4, tri, uv);
    fmt::putModelEof(code);
    Fixture f;
    f.m.PointMarked[0] = 1;
    f.m.Submodels[0].SortPolygon = 7;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "g.pol").error(), "");
    EXPECT_EQ(f.m.TextureCount, 1);
    EXPECT_EQ(f.m.FirstTexture, 12);
    EXPECT_EQ(f.m.DyingModel, 41);
    EXPECT_EQ(f.m.DeadModel, 42);
    EXPECT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(f.m.ModelPolygons[0].Texture, 4);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].V, 0.5f);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[0].L, 1.0f);
    EXPECT_EQ(f.m.PointCount, 3);
    EXPECT_EQ(f.m.PointMarked[0], 0);
    EXPECT_EQ(f.m.Submodels[0].SortPolygon, 0);
    EXPECT_EQ(f.m.ModelFileName, "g.pol");
    EXPECT_FALSE(f.m.Modified);
}

TEST(PolReader, SkipsAPlainPointListWhole)
{
    // Without the skip, the list's coordinates would be taken for operation codes.
    demo::PolHeader h;
    std::string code;
    fmt::putModelDefPStart(code, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    fmt::putModelDefPoints(code, std::vector<FixVector>{{3, 0, 0}, {2, 0, 0}});
    const std::vector<std::uint16_t> tri{0, 1, 2};
    fmt::putModelFlatPoly(code, {}, {}, 9, tri);
    fmt::putModelEof(code);
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::assemblePol(h, code)), "p.pol").error(), "");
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
    EXPECT_EQ(ReadPolFile(f.m, path).error(), "File " + path + " not found.");
    EXPECT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(f.m.ModelFileName, "kept.pol");
}

TEST(PolReader, ReadsAFileFromDisk)
{
    const std::string path = sandboxPath("robot.pol");
    testing_::writeFile(path, demo::demoRobotPol());
    Fixture f;
    ASSERT_EQ(ReadPolFile(f.m, path).error(), "");
    EXPECT_EQ(f.m.ModelFileName, path);
    EXPECT_EQ(f.m.SubmodelCount, 6);
    EXPECT_EQ(f.m.PointCount, 51);
    EXPECT_EQ(f.m.PolygonCount, 37);
    EXPECT_EQ(f.m.CurrentPoint, f.m.ModelPolygons[0].Vertex[0]);
}

// A model followed by 3 GB: no model the tables hold comes near that size, so the file is refused
// from its size with the reader's message, before it is read (it used to be read whole first).
TEST(PolReader, AFileOfThreeGigabytesIsRefusedBeforeItIsRead)
{
    const std::string path = sandboxPath("huge.pol");
    testing_::writeFile(path, demo::demoRobotPol());
    std::filesystem::resize_file(path, 3ull << 30);
    Fixture f;
    const auto before = testing_::bytesReadSoFar();
    EXPECT_EQ(ReadPolFile(f.m, path).error(), std::string(GeneralReadError));
    EXPECT_LT(testing_::bytesReadSoFar() - before, 1u << 20);
    EXPECT_EQ(f.m.ModelFileName, "");
    std::filesystem::remove(path);
}

TEST(PolReader, DemoRobotWalksCleanlyAfterASave)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol").error(), "");
    const auto original = fmt::checkModelByteCode(polByteCode(bytesOf(demo::demoRobotPol())));
    EXPECT_TRUE(original.ok()) << fmt::modelCodeErrorText(original.error);
    const std::string written = compiled(f.m);
    const auto again = fmt::checkModelByteCode(polByteCode(bytesOf(written)));
    EXPECT_TRUE(again.ok()) << fmt::modelCodeErrorText(again.error);
}
