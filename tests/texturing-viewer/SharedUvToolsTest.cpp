// The texture-coordinate tools are one implementation for both programs: the same table of
// hand-computed cases runs against the polygon-model editor's tables and the viewer's.
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/model/TextureTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace corvane;
using model::TexCoord;

namespace {

struct StatusRecorder : model::ModelServices
{
    std::vector<std::string> statuses;
    void ShowStatus(const std::string& text, int) override { statuses.push_back(text); }
};

// What the cases need of a program: one polygon over given points, the five current-polygon
// tools and the mapping, and the coordinates afterwards.
struct EditorModel
{
    std::unique_ptr<model::ModelTables> m = std::make_unique<model::ModelTables>();
    StatusRecorder services;
    EditorModel() { m->services = &services; }

    void polygon(const std::vector<model::ModelPoint>& points, const std::vector<TexCoord>& uv)
    {
        m->PointCount = static_cast<std::int16_t>(points.size());
        for (std::size_t k = 0; k < points.size(); ++k)
            m->ModelPoints[k] = points[k];
        auto& poly = m->ModelPolygons[0];
        poly.VertexCount = static_cast<std::int16_t>(uv.size());
        poly.Texture = 0;
        for (std::size_t k = 0; k < uv.size(); ++k) {
            poly.Vertex[k] = static_cast<std::int16_t>(k % points.size());
            poly.UV[k] = uv[k];
        }
        m->PolygonCount = 1;
        m->CurrentPolygon = 0;
    }
    bool scale(double su, double sv) { return model::ScaleUV(*m, su, sv); }
    bool shift(int corner, double du, double dv) { return model::ShiftUV(*m, corner, du, dv); }
    bool rotate(double degrees) { return model::RotateUV(*m, degrees); }
    bool mirrorH() { return model::MirrorUVHorizontal(*m); }
    bool mirrorV() { return model::MirrorUVVertical(*m); }
    bool map() { return model::MapPolygonTexture(*m, 0); }
    TexCoord uv(std::size_t k) const { return m->ModelPolygons[0].UV[k]; }
    std::string lastStatus() const
    {
        return services.statuses.empty() ? "" : services.statuses.back();
    }
};

struct ViewerModelUnderTest
{
    std::unique_ptr<glimra::ViewerModel> m = std::make_unique<glimra::ViewerModel>();
    std::string status;

    void polygon(const std::vector<model::ModelPoint>& points, const std::vector<TexCoord>& uv)
    {
        m->PointCount = static_cast<std::int16_t>(points.size());
        for (std::size_t k = 0; k < points.size(); ++k)
            m->ViewerPoints[k] = points[k];
        auto& poly = m->ViewerPolygons[0];
        poly.VertexCount = static_cast<std::int16_t>(uv.size());
        poly.Texture = 0;
        for (std::size_t k = 0; k < uv.size(); ++k) {
            poly.Vertex[k] = static_cast<std::int16_t>(k % points.size());
            poly.UV[k] = uv[k];
        }
        m->PolygonCount = 1;
        m->CurrentPolygon = 0;
    }
    bool done(model::UvOutcome o)
    {
        status = o == model::UvOutcome::NoCorners ? std::string(model::NoPolygonsAvailable) : "";
        return o == model::UvOutcome::Done;
    }
    bool scale(double su, double sv) { return done(glimra::ViewerScaleUV(*m, su, sv)); }
    bool shift(int corner, double du, double dv)
    {
        return done(glimra::ViewerShiftUV(*m, corner, du, dv));
    }
    bool rotate(double degrees) { return done(glimra::ViewerRotateUV(*m, degrees)); }
    bool mirrorH() { return done(glimra::ViewerMirrorUVHorizontal(*m)); }
    bool mirrorV() { return done(glimra::ViewerMirrorUVVertical(*m)); }
    bool map() { return done(glimra::ViewerMapPolygonTexture(*m, 0)); }
    TexCoord uv(std::size_t k) const { return m->ViewerPolygons[0].UV[k]; }
    std::string lastStatus() const { return status; }
};

template <typename Model> class SharedUvTools : public ::testing::Test
{
};
using Models = ::testing::Types<EditorModel, ViewerModelUnderTest>;
TYPED_TEST_SUITE(SharedUvTools, Models);

const std::vector<model::ModelPoint> Plane = {{0, 0, 0}, {8, 0, 0}, {8, 4, 0}, {0, 4, 0}};
const std::vector<TexCoord> Square = {{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}};

template <typename Model> struct Case
{
    const char* name;
    std::function<bool(Model&)> tool;
    std::vector<std::pair<double, double>> expect; // U, V of each corner
};

} // namespace

TYPED_TEST(SharedUvTools, WorkOnTheSquareAsComputedByHand)
{
    using M = TypeParam;
    const double w = 0.5 / 1.1;
    const std::vector<Case<M>> cases = {
        {"wider 1.1",
         [](M& x) { return x.scale(1.1, 1); },
         {{-0.05, 0}, {1.05, 0}, {1.05, 1}, {-0.05, 1}}},
        {"thinner 1.1",
         [](M& x) { return x.scale(1 / 1.1, 1); },
         {{0.5 - w, 0}, {0.5 + w, 0}, {0.5 + w, 1}, {0.5 - w, 1}}},
        {"taller 2",
         [](M& x) { return x.scale(1, 2); },
         {{0, -0.5}, {1, -0.5}, {1, 1.5}, {0, 1.5}}},
        {"rotate 90", [](M& x) { return x.rotate(90); }, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {"rotate -90", [](M& x) { return x.rotate(-90); }, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"mirror left/right", [](M& x) { return x.mirrorH(); }, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
        {"mirror up/down", [](M& x) { return x.mirrorV(); }, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"shift corner 1",
         [](M& x) { return x.shift(1, 0.25, -0.5); },
         {{0, 0}, {1.25, -0.5}, {1, 1}, {0, 1}}},
        {"shift every corner",
         [](M& x) { return x.shift(-1, -0.5, 0.5); },
         {{-0.5, 0.5}, {0.5, 0.5}, {0.5, 1.5}, {-0.5, 1.5}}},
        {"map the 8 by 4 rectangle",
         [](M& x) { return x.map(); },
         {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
    };
    for (const auto& c : cases) {
        M x;
        x.polygon(Plane, Square);
        ASSERT_TRUE(c.tool(x)) << c.name;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(x.uv(k).U, c.expect[k].first, 1e-6) << c.name << " corner " << k;
            EXPECT_NEAR(x.uv(k).V, c.expect[k].second, 1e-6) << c.name << " corner " << k;
        }
        // Only the mapping touches the light values.
        EXPECT_EQ(x.uv(0).L, std::string(c.name).rfind("map", 0) == 0 ? 0.0f : 0.5f) << c.name;
    }
}

TYPED_TEST(SharedUvTools, TreatEveryCornerOfATwentyCornerPolygon)
{
    std::vector<TexCoord> uv;
    for (int k = 0; k < 20; ++k)
        uv.push_back({static_cast<float>(k), static_cast<float>(-k), 0});
    TypeParam x;
    x.polygon(Plane, uv);
    ASSERT_TRUE(x.scale(2, 2));
    // About the centre (9.5, -9.5).
    EXPECT_NEAR(x.uv(0).U, -9.5, 1e-5);
    EXPECT_NEAR(x.uv(19).U, 28.5, 1e-5);
    EXPECT_NEAR(x.uv(19).V, -28.5, 1e-5);
    ASSERT_TRUE(x.mirrorH());
    EXPECT_NEAR(x.uv(19).U, -9.5, 1e-5);
}

TYPED_TEST(SharedUvTools, RefuseAPolygonWithoutCorners)
{
    TypeParam x;
    x.polygon(Plane, {});
    EXPECT_FALSE(x.scale(2, 2));
    EXPECT_EQ(x.lastStatus(), "No polygons available.");
    EXPECT_FALSE(x.rotate(5));
    EXPECT_FALSE(x.mirrorV());
    EXPECT_FALSE(x.shift(-1, 1, 1));
    EXPECT_EQ(x.lastStatus(), "No polygons available.");
    EXPECT_FALSE(x.map());
    EXPECT_FALSE(x.m->Modified);
}

TYPED_TEST(SharedUvTools, RefuseResultsThatDoNotFitAFloat)
{
    TypeParam x;
    x.polygon(Plane, {{0, 0, 0}, {3e38f, 0, 0}, {0, 1, 0}});
    EXPECT_FALSE(x.scale(10, 1));
    EXPECT_EQ(x.uv(1).U, 3e38f);
}
