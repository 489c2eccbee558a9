// What a save keeps of a read model: the header values the game uses (sizes, sort planes, the
// lower-detail link, the texture count) and the glows with their polygons, as long as the edits
// leave alone what each depends on; what an edit changes is computed to enclose the model.
#include "GlowingRobot.h"
#include "ModelTestSupport.h"
#include "UngroupedModel.h"

#include "corvane/formats/PolHeader.h"
#include "corvane/model/Construction.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/model/Transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

using namespace corvane::model;
using namespace corvane::model::test;
namespace fmt = corvane::formats;
namespace demo = corvane::demo;

namespace {

constexpr double Unit = 1.0 / 65536;

fmt::PolHeaderRead headerOf(const std::string& file)
{
    const auto h = fmt::readPolHeader(bytesOf(file));
    EXPECT_TRUE(h.complete && h.codeFits);
    return h;
}

// The values a save works out from the points: kept as read while no point moved.
void expectPlacesAsRead(const fmt::PolModelHeader& saved, const fmt::PolModelHeader& read)
{
    EXPECT_EQ(saved.submodelOffsets, read.submodelOffsets);
    EXPECT_EQ(saved.submodelNorms, read.submodelNorms);
    EXPECT_EQ(saved.submodelPnts, read.submodelPnts);
    EXPECT_EQ(saved.submodelRads, read.submodelRads);
    EXPECT_EQ(saved.submodelParents, read.submodelParents);
    EXPECT_EQ(saved.submodelMins, read.submodelMins);
    EXPECT_EQ(saved.submodelMaxs, read.submodelMaxs);
    EXPECT_EQ(saved.mins, read.mins);
    EXPECT_EQ(saved.maxs, read.maxs);
    EXPECT_EQ(saved.rad, read.rad);
}

// Each glow record of the byte code with the polygon after it (its colour or texture and its
// corners), in code order.
std::vector<std::pair<int, std::vector<int>>> glowsOf(const std::string& file)
{
    const auto h = fmt::readPolHeader(bytesOf(file));
    std::vector<std::pair<int, std::vector<int>>> glows;
    int pending = -1;
    const auto walk = fmt::walkModelLinear(h.code, [&](const fmt::ModelRecord& r) {
        if (r.code == fmt::ModelOp::Glow)
            pending = r.word;
        else if (r.isPolygon()) {
            if (pending >= 0) {
                std::vector<int> polygon{r.code, r.material};
                for (std::size_t k = 0; k < r.count; ++k)
                    polygon.push_back(r.vertex(k));
                glows.emplace_back(pending, polygon);
            }
            pending = -1;
        }
        return true;
    });
    EXPECT_TRUE(walk.ok());
    return glows;
}

std::unique_ptr<Fixture> readBack(const std::string& file)
{
    auto f = std::make_unique<Fixture>();
    EXPECT_EQ(ReadPolBytes(f->m, bytesOf(file), "robot.pol").error(), "");
    return f;
}

// The farthest of submodel s's points from its joint (every point for s = -1, from the origin),
// in the model read back.
double reach(const ModelTables& m, int s)
{
    const auto& sub = m.Submodels[static_cast<std::size_t>(std::max(s, 0))];
    const double jx = s > 0 ? sub.OffsetX : 0, jy = s > 0 ? sub.OffsetY : 0,
                 jz = s > 0 ? sub.OffsetZ : 0;
    double far = 0;
    for (int p = 0; p < m.PointCount; ++p) {
        if (s >= 0 && m.PointSubmodel[static_cast<std::size_t>(p)] != s)
            continue;
        const auto& pt = m.ModelPoints[static_cast<std::size_t>(p)];
        far = std::max(far, std::hypot(pt.X - jx, pt.Y - jy, pt.Z - jz));
    }
    return far;
}

// A radius that encloses exactly: the farthest point's distance, rounded up to 16.16.
void expectEnclosing(std::int32_t radius, double far)
{
    EXPECT_GE(radius * Unit, far);
    EXPECT_LE(radius * Unit, far + Unit);
}

struct EditCase
{
    const char* name;
    std::function<void(ModelTables&)> edit;
    std::set<int> sizesKept; // submodels whose radius and box are the file's
    std::set<int> sortKept;  // submodels whose sort plane is the file's
    bool modelKept;          // the model's radius and box
    std::uint8_t nTextures;
};

} // namespace

TEST(KeptValues, AnUneditedSaveKeepsTheHeaderTheGlowsAndEveryPoint)
{
    const std::string original = demo::writePol(glowingRobot());
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(original), "robot.pol").error(), "");
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");

    const auto a = headerOf(original).header;
    const auto b = headerOf(saved).header;
    EXPECT_EQ(b.nModels, 5);
    EXPECT_EQ(b.modelDataSize, a.modelDataSize);
    EXPECT_EQ(b.submodelPtrs, a.submodelPtrs);
    expectPlacesAsRead(b, a);
    EXPECT_EQ(b.nTextures, 0);
    EXPECT_EQ(b.firstTexture, 217);
    EXPECT_EQ(b.simplerModel, 43);
    // Nothing else of the 734 bytes differs either.
    EXPECT_EQ(b.raw, a.raw);

    const auto glows = glowsOf(saved);
    EXPECT_EQ(glows, glowsOf(original));
    ASSERT_EQ(glows.size(), 3u);
    EXPECT_EQ(glows[0].first, 0);
    EXPECT_EQ(glows[0].second[1], 0x0100); // the body's first face
    EXPECT_EQ(glows[2].first, 2);
    EXPECT_EQ(glows[2].second[1], 0x0202); // the arm's third face

    const auto before = readBack(original);
    const auto after = readBack(saved);
    ASSERT_EQ(after->m.PointCount, 40);
    ASSERT_EQ(after->m.PolygonCount, 30);
    for (std::size_t p = 0; p < 40; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(after->m.ModelPoints[p].X, before->m.ModelPoints[p].X);
        EXPECT_EQ(after->m.ModelPoints[p].Y, before->m.ModelPoints[p].Y);
        EXPECT_EQ(after->m.ModelPoints[p].Z, before->m.ModelPoints[p].Z);
        EXPECT_EQ(after->m.PointSubmodel[p], before->m.PointSubmodel[p]);
    }
    for (std::size_t q = 0; q < 30; ++q) {
        SCOPED_TRACE(q);
        const auto& x = before->m.ModelPolygons[q];
        const auto& y = after->m.ModelPolygons[q];
        EXPECT_EQ(y.VertexCount, x.VertexCount);
        EXPECT_EQ(y.Vertex, x.Vertex);
        EXPECT_EQ(y.Color, x.Color);
        EXPECT_EQ(y.Texture, x.Texture);
        EXPECT_EQ(y.Glow, x.Glow);
    }
    EXPECT_EQ(after->m.ModelPolygons[3].Glow, 1);
    EXPECT_EQ(after->m.ElementNumber, 12);
    EXPECT_EQ(after->m.DyingModel, 44);
    EXPECT_EQ(after->m.DeadModel, -1);
}

TEST(KeptValues, EditsRecomputeOnlyWhatTheyTouch)
{
    const std::vector<EditCase> cases = {
        {"nothing", [](ModelTables&) {}, {0, 1, 2, 3, 4}, {1, 2, 3, 4}, true, 0},
        {"a polygon recoloured",
         [](ModelTables& m) { m.ModelPolygons[7].Color = 0x7C00; },
         {0, 1, 2, 3, 4},
         {1, 2, 3, 4},
         true,
         0},
        {"a corner of the hand moved out",
         [](ModelTables& m) {
             m.ModelPoints[16].X -= 1.5;
             m.ModelPoints[16].Y -= 1.25;
         },
         {0, 1, 3, 4},
         {1, 3, 4},
         false,
         0},
        {"the arm's sorting polygon found anew",
         [](ModelTables& m) { m.Submodels[1].SortPolygon = FindSortingPolygon(m, 1); },
         {0, 1, 2, 3, 4},
         {2, 3, 4},
         true,
         0},
        {"the arm's sorting polygon chosen",
         [](ModelTables& m) { m.Submodels[1].SortPolygon = 8; },
         {0, 1, 2, 3, 4},
         {2, 3, 4},
         true,
         0},
        {"a textured polygon added to the head",
         [](ModelTables& m) {
             for (int p : {24, 25, 27})
                 m.PointMarked[static_cast<std::size_t>(p)] = 1;
             m.MarkedPointCount = 3;
             InsertPolygon(m);
         },
         {0, 1, 2, 3, 4},
         {1, 2, 4},
         true,
         1},
        {"the texture count set to 3",
         [](ModelTables& m) { m.TextureCount = 3; },
         {0, 1, 2, 3, 4},
         {1, 2, 3, 4},
         true,
         3},
        {"the model doubled", [](ModelTables& m) { DoubleModel(m); }, {}, {}, false, 0},
    };
    const std::string original = demo::writePol(glowingRobot());
    const auto a = headerOf(original).header;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_EQ(ReadPolBytes(f.m, bytesOf(original), "robot.pol").error(), "");
        c.edit(f.m);
        std::string saved;
        ASSERT_EQ(CompilePol(f.m, saved).error(), "");
        const auto b = headerOf(saved).header;
        const auto back = readBack(saved);
        ASSERT_EQ(b.nModels, 5);
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(s);
            const auto i = static_cast<std::size_t>(s);
            if (c.sizesKept.contains(s)) {
                EXPECT_EQ(b.submodelRads[i], a.submodelRads[i]);
                EXPECT_EQ(b.submodelMins[i], a.submodelMins[i]);
                EXPECT_EQ(b.submodelMaxs[i], a.submodelMaxs[i]);
            } else {
                expectEnclosing(b.submodelRads[i], reach(back->m, s));
                EXPECT_NE(b.submodelRads[i], a.submodelRads[i]);
            }
            if (s == 0)
                continue;
            const bool planeAsRead =
                b.submodelNorms[i] == a.submodelNorms[i] && b.submodelPnts[i] == a.submodelPnts[i];
            EXPECT_EQ(planeAsRead, c.sortKept.contains(s));
        }
        if (c.modelKept) {
            EXPECT_EQ(b.rad, a.rad);
            EXPECT_EQ(b.mins, a.mins);
            EXPECT_EQ(b.maxs, a.maxs);
        } else {
            expectEnclosing(b.rad, reach(back->m, -1));
            EXPECT_NE(b.mins, a.mins);
        }
        EXPECT_EQ(b.nTextures, c.nTextures);
        EXPECT_EQ(b.firstTexture, 217);
        EXPECT_EQ(b.simplerModel, 43);
        EXPECT_EQ(glowsOf(saved).size(), 3u);
    }
}

TEST(KeptValues, AModelMadeHereHasAnEnclosingRadius)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(3, 0, 0);
    f.point(0, 4, 0);
    f.point(1, 1, 1);
    f.polygon({0, 1, 2});
    f.point(5, 5, 5, 1);
    f.point(6, 5, 5, 1);
    f.point(5, 7, 5, 1);
    f.polygon({4, 5, 6});
    f.submodels(2, {0});
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");
    const auto h = headerOf(saved).header;
    // The farthest point (5, 7, 5) from the origin; the box diagonal's 0.4 would leave it out.
    expectEnclosing(h.rad, std::sqrt(99.0));
    EXPECT_EQ(h.rad, static_cast<std::int32_t>(std::ceil(std::sqrt(99.0) * 65536)));
    expectEnclosing(h.submodelRads[0], 4);
    EXPECT_EQ(h.submodelRads[0], 4 * 65536);
    // Submodel 1 sits at its points' mean (16/3, 17/3, 5): its farthest point is (5, 7, 5).
    expectEnclosing(h.submodelRads[1], std::hypot(1.0 / 3, 4.0 / 3));
    EXPECT_EQ(h.simplerModel, 0);
    EXPECT_EQ(h.nTextures, 5);
}

TEST(KeptValues, GlowsStayWithTheirPolygonsThroughEdits)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(glowingRobot())), "robot.pol").error(), "");
    // The first glowing face goes; the others keep theirs when the polygons move up.
    f.markPolygons({0});
    DeletePolygons(f.m);
    ASSERT_EQ(f.m.PolygonCount, 29);
    EXPECT_EQ(f.m.ModelPolygons[2].Glow, 1);
    // A polygon made in the freed last slot does not take the glow of the one that stood there.
    f.m.ModelPolygons[29].Glow = 0;
    for (int p : {24, 25, 27})
        f.m.PointMarked[static_cast<std::size_t>(p)] = 1;
    f.m.MarkedPointCount = 3;
    InsertPolygon(f.m);
    ASSERT_EQ(f.m.PolygonCount, 30);
    EXPECT_EQ(f.m.ModelPolygons[29].Glow, -1);
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");
    const auto glows = glowsOf(saved);
    ASSERT_EQ(glows.size(), 2u);
    EXPECT_EQ(glows[0].first, 1);
    EXPECT_EQ(glows[0].second[1], 0x0103);
    EXPECT_EQ(glows[1].first, 2);
    EXPECT_EQ(glows[1].second[1], 0x0202);
    const auto back = readBack(saved);
    int glowing = 0;
    for (int q = 0; q < back->m.PolygonCount; ++q)
        glowing += back->m.ModelPolygons[static_cast<std::size_t>(q)].Glow >= 0;
    EXPECT_EQ(glowing, 2);
}

TEST(KeptValues, AFreshModelForgetsTheReadValues)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(glowingRobot())), "robot.pol").error(), "");
    NewModel(f.m);
    f.m.PointCount = 0;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2});
    f.m.TextureCount = 1;
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");
    const auto h = headerOf(saved).header;
    EXPECT_EQ(h.rad, 65536);
    EXPECT_EQ(h.nTextures, 1);
    EXPECT_EQ(h.simplerModel, 0);
    EXPECT_TRUE(glowsOf(saved).empty());
}

// A model whose point numbers are not grouped by submodel: every save renumbers its points, and
// a submodel check does so before. No point moves, so every value of its header stays the file's.
TEST(KeptValues, SavesThatMoveNoPointKeepTheHeaderWhateverThePointNumbers)
{
    const std::string original = ungroupedModelPol();
    const auto a = headerOf(original).header;
    const struct
    {
        const char* name;
        std::function<void(ModelTables&)> edit;
    } cases[] = {
        {"nothing", [](ModelTables&) {}},
        {"a texture changed", [](ModelTables& m) { m.ModelPolygons[0].Texture = 1; }},
        {"the submodels checked", [](ModelTables& m) { CheckSubmodels(m); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_EQ(ReadPolBytes(f.m, bytesOf(original), "ungrouped.pol").error(), "");
        ASSERT_EQ(f.m.PointSubmodel[0], 1); // the premise: the child's points come first
        c.edit(f.m);
        std::string saved;
        ASSERT_EQ(CompilePol(f.m, saved).error(), "");
        ASSERT_EQ(f.m.PointSubmodel[0], 0); // and the save renumbered them
        const auto b = headerOf(saved).header;
        EXPECT_EQ(b.nModels, a.nModels);
        expectPlacesAsRead(b, a);
        EXPECT_EQ(b.nTextures, a.nTextures);
        EXPECT_EQ(b.firstTexture, a.firstTexture);
        EXPECT_EQ(b.simplerModel, a.simplerModel);
    }
}
