#include "corvane/glimra/ViewerTextureTools.h"

#include <gtest/gtest.h>

#include <memory>

using namespace corvane::glimra;

namespace {

std::unique_ptr<ViewerModel> triangle(int texture = 0)
{
    auto m = std::make_unique<ViewerModel>();
    m->PointCount = 3;
    m->ViewerPoints[1] = {4, 0, 0};
    m->ViewerPoints[2] = {0, 4, 0};
    auto& p = m->ViewerPolygons[0];
    p.VertexCount = 3;
    p.Vertex = {0, 1, 2};
    p.Texture = static_cast<std::int16_t>(texture);
    p.UV[0] = {0, 0, 0};
    p.UV[1] = {1, 0, 0};
    p.UV[2] = {0, 1, 0};
    m->PolygonCount = 1;
    return m;
}

} // namespace

TEST(ViewerToolBars, PointButtonsMoveTheCurrentCornerOnly)
{
    struct Row
    {
        int index;
        int corner;
        const char* step;
        int expectCorner;
        float u, v; // of the expected corner afterwards
    };
    const Row rows[] =
        {
            {0, 1, "0.100", 1, 0.9f, 0.0f},
            {1, 1, "0.25", 1, 1.25f, 0.0f}, // "right" stays on its corner
            {1, 2, "0.5", 2, 0.5f, 1.0f},
            {2, 2, "0.5", 2, 0.0f, 0.5f},
            {3, 0, "2", 0, 0.0f, 2.0f},
            {0, 3, "1", 0, -1.0f, 0.0f}, // a corner past the polygon's comes back to 0
            {0, -4, "1", 0, -1.0f, 0.0f},
            {3, 1, "abc", 1, 1.0f, 0.0f}, // a text that is no number steps by 0
        };
    for (const auto& r : rows) {
        auto m = triangle();
        m->CurrentCorner = static_cast<std::int16_t>(r.corner);
        const auto out = PointBarCommand(*m, r.index, r.step);
        EXPECT_TRUE(out.changed);
        EXPECT_EQ(m->CurrentCorner, r.expectCorner) << r.index << " " << r.corner;
        const auto& uv = m->ViewerPolygons[0].UV[static_cast<std::size_t>(r.expectCorner)];
        EXPECT_FLOAT_EQ(uv.U, r.u) << r.index << " " << r.corner;
        EXPECT_FLOAT_EQ(uv.V, r.v) << r.index << " " << r.corner;
        // The other corners stay.
        for (int k = 0; k < 3; ++k) {
            if (k != r.expectCorner) {
                EXPECT_EQ(m->ViewerPolygons[0].UV[static_cast<std::size_t>(k)].U,
                          k == 1 ? 1.0f : 0.0f);
            }
        }
        EXPECT_TRUE(m->Modified);
        EXPECT_TRUE(m->ViewerPolygons[0].Changed);
    }
}

TEST(ViewerToolBars, WholeTextureButtonsReadTheirStepBoxes)
{
    struct Row
    {
        int index;
        float u1, v1, u2, v2; // corners 1 and 2 afterwards
    };
    const WholeTextureSteps steps{"0.5", "90", "2"};
    // Centre of the triangle (1/3, 1/3).
    const float c = 1.0f / 3;
    const Row rows[] = {
        {0, 0.5f, 0, -0.5f, 1},
        {1, 1.5f, 0, 0.5f, 1},
        {2, 1, -0.5f, 0, 0.5f},
        {3, 1, 0.5f, 0, 1.5f},
        {4, c + 2 * (1 - c), 0, c - 2 * c, 1},
        {5, c + (1 - c) / 2, 0, c - c / 2, 1},
        {6, 1, c - 2 * c, 0, c + 2 * (1 - c)},
        {7, 1, c - c / 2, 0, c + (1 - c) / 2},
        {8, c + 2 * (1 - c), c - 2 * c, c - 2 * c, c + 2 * (1 - c)},
        {9, c + (1 - c) / 2, c - c / 2, c - c / 2, c + (1 - c) / 2},
        {10, c - c, c - (1 - c), c + (1 - c), c + c}, // u' = v, v' = -u about the centre
        {11, c + c, c + (1 - c), c - (1 - c), c - c},
        {15, 2 * c - 1, 0, 2 * c, 1},
        {16, 1, 2 * c, 0, 2 * c - 1},
        {17, 1, 0, 0, 1}, // the 4-unit triangle in z = 0 maps to (0,0), (1,0), (0,1)
    };
    for (const auto& r : rows) {
        auto m = triangle();
        m->ViewerPolygons[0].UV[1] = {1, 0, 0};
        const auto out = WholeTextureCommand(*m, r.index, steps);
        EXPECT_TRUE(out.changed) << r.index;
        const auto& p = m->ViewerPolygons[0];
        EXPECT_NEAR(p.UV[1].U, r.u1, 1e-6) << r.index;
        EXPECT_NEAR(p.UV[1].V, r.v1, 1e-6) << r.index;
        EXPECT_NEAR(p.UV[2].U, r.u2, 1e-6) << r.index;
        EXPECT_NEAR(p.UV[2].V, r.v2, 1e-6) << r.index;
        EXPECT_TRUE(m->Modified) << r.index;
        EXPECT_TRUE(p.Changed) << r.index;
    }
}

TEST(ViewerToolBars, RefusalsChangeNothingAndSaySo)
{
    struct Row
    {
        const char* name;
        int polygonCorners;
        int index;
        WholeTextureSteps steps;
        std::string status;
    };
    const Row rows[] = {
        {"no corners", 0, 1, {}, "No polygons available."},
        {"thinner by 0", 3, 5, {"0.1", "5", "0"}, "The scaling values mustn't be 0"},
        {"shorter by text", 3, 7, {"0.1", "5", "x"}, "The scaling values mustn't be 0"},
        {"smaller by 0", 3, 9, {"0.1", "5", "0.0"}, "The scaling values mustn't be 0"},
    };
    for (const auto& r : rows) {
        auto m = triangle();
        m->ViewerPolygons[0].VertexCount = static_cast<std::int16_t>(r.polygonCorners);
        const auto before = m->ViewerPolygons[0].UV;
        const auto out = WholeTextureCommand(*m, r.index, r.steps);
        EXPECT_FALSE(out.changed) << r.name;
        EXPECT_EQ(out.status, r.status) << r.name;
        EXPECT_EQ(out.kind, -1) << r.name;
        EXPECT_FALSE(m->Modified) << r.name;
        EXPECT_FALSE(m->ViewerPolygons[0].Changed) << r.name;
        EXPECT_EQ(m->ViewerPolygons[0].UV[1].U, before[1].U) << r.name;
    }
    ViewerModel empty;
    EXPECT_EQ(PointBarCommand(empty, 0, "1").status, "No polygons available.");
    EXPECT_FALSE(empty.Modified);
    // Indexes without a command do nothing at all.
    auto m = triangle();
    for (int index : {-1, 12, 13, 14, 18})
        EXPECT_FALSE(WholeTextureCommand(*m, index, {}).changed) << index;
    EXPECT_FALSE(PointBarCommand(*m, 4, "1").changed);
    EXPECT_FALSE(m->Modified);
}

TEST(ViewerToolBars, AFlatPolygonChangesInTheTablesButIsNoUnsavedChange)
{
    auto m = triangle(-1);
    const auto out = WholeTextureCommand(*m, 1, {"0.5", "5", "1.1"});
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.status, "Flat polygons keep no texture coordinates in the file.");
    EXPECT_FLOAT_EQ(m->ViewerPolygons[0].UV[1].U, 1.5f);
    EXPECT_TRUE(m->ViewerPolygons[0].Changed);
    EXPECT_FALSE(m->Modified);
}
