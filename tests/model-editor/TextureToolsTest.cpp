#include "ModelTestSupport.h"

#include "corvane/model/TextureTools.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace corvane::model;
using namespace corvane::model::test;

namespace {

void square(Fixture& f, bool reversed)
{
    f.point(0, 0, 0);
    f.point(4, 0, 0);
    f.point(4, 4, 0);
    f.point(0, 4, 0);
    if (reversed)
        f.polygon({3, 2, 1, 0}, 0);
    else
        f.polygon({0, 1, 2, 3}, 0);
}

void setUV(Fixture& f, std::initializer_list<std::pair<float, float>> uv)
{
    std::size_t k = 0;
    for (auto [u, v] : uv)
        f.m.ModelPolygons[0].UV[k++] = {u, v, 0.5f};
}

} // namespace

TEST(TextureTools, Atan2FollowsTheEditorsQuadrants)
{
    const double p = EditorPi;
    struct Row
    {
        double y, x, expect;
    };
    const Row rows[] = {
        {0, 0, -p / 2},
        {1, 0, p / 2},
        {-1, 0, -p / 2},
        {0, -1, p},
        {1, 1, std::atan(1.0)},
        {-1, -1, std::atan(1.0) - p},
        {1, -1, std::atan(-1.0) + p},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(Atan2(r.y, r.x), r.expect) << r.y << "," << r.x;
    EXPECT_NEAR(Atan2(0, 0), -1.57079635, 1e-8);
}

TEST(TextureTools, MapsASquareInItsOwnPlane)
{
    struct Row
    {
        bool reversed;
        std::array<std::pair<float, float>, 4> expect;
    };
    const Row rows[] = {
        {false, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {true, {{{0, 0}, {-1, 0}, {-1, -1}, {0, -1}}}},
    };
    for (const auto& row : rows) {
        Fixture f;
        square(f, row.reversed);
        f.m.ModelPolygons[0].UV[2].L = 9;
        ASSERT_TRUE(MapPolygonTexture(f.m, 0));
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(f.m.ModelPolygons[0].UV[k].U, row.expect[k].first, 1e-6) << k;
            EXPECT_NEAR(f.m.ModelPolygons[0].UV[k].V, row.expect[k].second, 1e-6) << k;
            EXPECT_EQ(f.m.ModelPolygons[0].UV[k].L, 0.0f) << k;
        }
    }
}

TEST(TextureTools, ResetCurrentTextureMapsTheCurrentPolygonAndModifies)
{
    Fixture f;
    square(f, false);
    setUV(f, {{5, 5}, {6, 6}, {7, 7}, {8, 8}});
    ASSERT_TRUE(MapPolygonTexture(f.m, 0));
    EXPECT_FALSE(f.m.Modified); // the callers set it
    setUV(f, {{5, 5}, {6, 6}, {7, 7}, {8, 8}});
    ASSERT_TRUE(ResetCurrentTexture(f.m));
    EXPECT_EQ(f.m.ModelPolygons[0].UV[2].U, 1.0f);
    EXPECT_TRUE(f.m.Modified);
    Fixture none;
    EXPECT_FALSE(ResetCurrentTexture(none.m));
    EXPECT_FALSE(none.m.Modified);
}

TEST(TextureTools, MapsADegeneratePolygonWithTheZeroNormalRule)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(2, 0, 0);
    f.polygon({0, 1, 2}, 0);
    ASSERT_TRUE(MapPolygonTexture(f.m, 0));
    EXPECT_EQ(f.m.ModelPolygons[0].UV[0].U, 0.0f);
    // Both angles are -P/2: x1 = -z*sin(a) ... for a point on +x, u = x*cos(-P/2)/4 ~ 0.
    EXPECT_NEAR(f.m.ModelPolygons[0].UV[2].U, 0.0, 1e-6);
}

TEST(TextureTools, ToolsOnAPolygonWithoutCornersDoNothingAndSaySo)
{
    Fixture f;
    f.point(0, 0, 0);
    f.polygon({});
    f.m.PolygonMarked[0] = 1;
    EXPECT_FALSE(MapPolygonTexture(f.m, 0));
    EXPECT_FALSE(ScaleUV(f.m, 2, 2));
    EXPECT_FALSE(RotateUV(f.m, 10));
    EXPECT_FALSE(MirrorUVHorizontal(f.m));
    EXPECT_FALSE(ShiftUV(f.m, -1, 1, 1));
    EXPECT_FALSE(AlignUVPoint(f.m, 0, 0));
    ResetMarkedTextures(f.m);
    EXPECT_EQ(f.m.ModelPolygons[0].Texture, -1);
    EXPECT_FALSE(f.m.Modified);
    // The five tools on the current polygon refuse with an error; mapping and the marked
    // polygons' reset pass over a polygon without corners quietly.
    ASSERT_EQ(f.services.statuses.size(), 5u);
    for (const auto& [text, kind] : f.services.statuses) {
        EXPECT_EQ(text, "No polygons available.");
        EXPECT_EQ(kind, StatusError);
    }
    Fixture none;
    EXPECT_FALSE(ScaleUV(none.m, 2, 2));
    EXPECT_EQ(none.services.lastStatus(), "No polygons available.");
}

TEST(TextureTools, ResetMarkedTexturesRetexturesOnlyMarkedPolygons)
{
    Fixture f;
    square(f, false);
    f.polygon({0, 1, 2}, -1, 0x1111);
    f.polygon({0, 2, 3}, -1, 0x2222);
    setUV(f, {{5, 5}, {6, 6}, {7, 7}, {8, 8}});
    ResetMarkedTextures(f.m);
    EXPECT_FALSE(f.m.Modified);
    f.markPolygons({0, 2});
    ResetMarkedTextures(f.m);
    EXPECT_EQ(f.m.ModelPolygons[0].UV[1].U, 1.0f);
    EXPECT_EQ(f.m.ModelPolygons[2].Texture, 0);
    EXPECT_EQ(f.m.ModelPolygons[2].Color, DefaultPolygonColor);
    EXPECT_EQ(f.m.ModelPolygons[1].Texture, -1);
    EXPECT_EQ(f.m.ModelPolygons[1].Color, 0x1111);
    EXPECT_TRUE(f.m.Modified);
}

TEST(TextureTools, AlignLaysTheEdgeAlongU)
{
    Fixture f;
    square(f, false);
    setUV(f, {{1, 1}, {1, 3}, {-1, 3}, {-1, 1}});
    ASSERT_TRUE(AlignUVPoint(f.m, 0, 0));
    const auto& uv = f.m.ModelPolygons[0].UV;
    EXPECT_NEAR(uv[0].U, 0, 1e-6);
    EXPECT_NEAR(uv[0].V, 0, 1e-6);
    EXPECT_NEAR(uv[1].U, 2, 1e-6);
    EXPECT_NEAR(uv[1].V, 0, 1e-6);
    EXPECT_TRUE(f.m.Modified);
    // The last corner's edge runs to corner 0.
    ASSERT_TRUE(AlignUVPoint(f.m, 0, 3));
    EXPECT_NEAR(uv[3].U, 0, 1e-6);
    EXPECT_NEAR(uv[0].U, 2, 1e-6);
    EXPECT_NEAR(uv[0].V, 0, 1e-6);
    EXPECT_FALSE(AlignUVPoint(f.m, 0, 4)); // past the real corners
}

TEST(TextureTools, CentreBasedToolsTransformAboutTheCentre)
{
    // Corners (0, 0), (2, 0), (0, 3): the centre is (2/3, 1).
    struct Row
    {
        const char* name;
        bool (*tool)(ModelTables&);
        std::array<std::pair<double, double>, 3> expect;
    };
    const double t = 1.0 / 3;
    const Row rows[] = {
        {"scale 2, 3",
         [](ModelTables& m) { return ScaleUV(m, 2, 3); },
         {{{-2 * t, -2}, {10 * t, -2}, {-2 * t, 7}}}},
        {"rotate 90, clockwise",
         [](ModelTables& m) { return RotateUV(m, 90); },
         {{{-t, 5 * t}, {-t, -t}, {8 * t, 5 * t}}}},
        {"mirror horizontal", MirrorUVHorizontal, {{{4 * t, 0}, {-2 * t, 0}, {4 * t, 3}}}},
        {"mirror vertical", MirrorUVVertical, {{{0, 2}, {2, 2}, {0, -1}}}},
    };
    for (const auto& row : rows) {
        Fixture f;
        f.point(0, 0, 0);
        f.point(1, 0, 0);
        f.point(0, 1, 0);
        f.polygon({0, 1, 2}, 0);
        f.m.ModelPolygons[0].UV[0] = {0, 0, 0};
        f.m.ModelPolygons[0].UV[1] = {2, 0, 0};
        f.m.ModelPolygons[0].UV[2] = {0, 3, 0};
        ASSERT_TRUE(row.tool(f.m)) << row.name;
        const auto& uv = f.m.ModelPolygons[0].UV;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(uv[k].U, row.expect[k].first, 1e-5) << row.name << " corner " << k;
            EXPECT_NEAR(uv[k].V, row.expect[k].second, 1e-5) << row.name << " corner " << k;
        }
        EXPECT_TRUE(f.m.Modified) << row.name; // the file stores coordinates
    }
}

TEST(TextureTools, IdentityTransformsKeepTheCoordinates)
{
    Fixture f;
    square(f, false);
    setUV(f, {{0.1f, 0.2f}, {1.3f, 0.4f}, {1.5f, 1.6f}, {0.7f, 1.8f}});
    const auto before = f.m.ModelPolygons[0].UV;
    ScaleUV(f.m, 1, 1);
    RotateUV(f.m, 0);
    MirrorUVHorizontal(f.m);
    MirrorUVHorizontal(f.m);
    MirrorUVVertical(f.m);
    MirrorUVVertical(f.m);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(f.m.ModelPolygons[0].UV[k].U, before[k].U, 1e-6) << k;
        EXPECT_NEAR(f.m.ModelPolygons[0].UV[k].V, before[k].V, 1e-6) << k;
    }
}

TEST(TextureTools, ShiftMovesOneCornerOrAll)
{
    Fixture f;
    square(f, false);
    setUV(f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(ShiftUV(f.m, 2, 0.5, -0.25));
    EXPECT_EQ(f.m.ModelPolygons[0].UV[2].U, 1.5f);
    EXPECT_EQ(f.m.ModelPolygons[0].UV[2].V, 0.75f);
    EXPECT_EQ(f.m.ModelPolygons[0].UV[1].U, 1.0f);
    ASSERT_TRUE(ShiftUV(f.m, -1, 1, 1));
    EXPECT_EQ(f.m.ModelPolygons[0].UV[0].U, 1.0f);
    EXPECT_EQ(f.m.ModelPolygons[0].UV[3].V, 2.0f);
    EXPECT_FALSE(ShiftUV(f.m, 4, 1, 1));
}

TEST(TextureTools, ResultsThatDoNotFitAFloatChangeNothing)
{
    Fixture f;
    square(f, false);
    setUV(f, {{0, 0}, {1e38f, 0}, {1, 1}, {0, 1}});
    const auto before = f.m.ModelPolygons[0].UV;
    EXPECT_FALSE(ScaleUV(f.m, 100, 1));
    EXPECT_FALSE(ShiftUV(f.m, -1, 1e308, 0));
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(f.m.ModelPolygons[0].UV[k].U, before[k].U) << k;
    EXPECT_FALSE(f.m.Modified);
    EXPECT_EQ(f.services.lastStatus(), OutOfFileRange);
    EXPECT_EQ(f.services.lastKind(), StatusError);
}

TEST(TextureTools, TwentyCornersAreHandledInFull)
{
    Fixture f;
    for (int i = 0; i < 20; ++i)
        f.point(std::cos(i * 0.314) * 4, std::sin(i * 0.314) * 4, 0);
    f.polygon({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0);
    ASSERT_TRUE(MapPolygonTexture(f.m, 0));
    EXPECT_NE(f.m.ModelPolygons[0].UV[19].U, 0.0f);
    const float before = f.m.ModelPolygons[0].UV[19].U;
    ASSERT_TRUE(ShiftUV(f.m, -1, 1, 0));
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[19].U, before + 1);
}
