// The texture mapping's blend of planar, spherical and cylindrical projections.
#include "corvane/modeldialogs/MappingRules.h"

#include "corvane/model/FileRange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane::modeldialogs {
namespace {

struct Uv
{
    float u, v;
};
// The coordinates mapPoint gives for q. A refusal fails the test but lets it run on, and r starts
// at zero so that the comparisons after it still read defined values.
Uv map(const MappingEntries& e, model::ModelPoint q)
{
    Uv r{};
    EXPECT_TRUE(mapPoint(e, q, r.u, r.v));
    return r;
}

// The triangle (0,0,0), (4,0,0), (4,8,0) as each of count polygons, every corner at u, v 9.
void triangles(model::ModelTables& m, int count)
{
    m.PointCount = 3;
    m.ModelPoints[0] = {0, 0, 0};
    m.ModelPoints[1] = {4, 0, 0};
    m.ModelPoints[2] = {4, 8, 0};
    m.PolygonCount = static_cast<std::int16_t>(count);
    for (int p = 0; p < count; ++p) {
        auto& poly = m.ModelPolygons[static_cast<std::size_t>(p)];
        poly.VertexCount = 3;
        poly.Vertex = {0, 1, 2};
        // 9 marks an untouched corner: the default mapping gives these three corners (0, 0), (1,
        // 0) and (1, 2).
        for (auto& uv : poly.UV)
            uv = {9, 9, 0};
    }
}

TEST(TextureMapping, PlanarByPlaneWithCentreRotationAndScale)
{
    MappingEntries e; // the default entries: planar XY, scaling 0.25
    auto r = map(e, {4, 8, 3});
    EXPECT_FLOAT_EQ(r.u, 1);
    EXPECT_FLOAT_EQ(r.v, 2);
    // The axis picks the plane that is read. For (4, 8, 3) at 0.25, axis 1 takes z and y (0.75,
    // 2), axis 2 takes x and z (1, 0.75), axis 3 takes x and y (1, 2).
    struct Case
    {
        int axis;
        float u, v;
    } planes[] = {{1, 0.75f, 2}, {2, 1, 0.75f}, {3, 1, 2}};
    for (const auto& c : planes) {
        e.types[0].axis = c.axis;
        r = map(e, {4, 8, 3});
        EXPECT_FLOAT_EQ(r.u, c.u) << c.axis;
        EXPECT_FLOAT_EQ(r.v, c.v) << c.axis;
    }
    e.types[0].axis = 3;
    // The centre is subtracted before scaling: (4 - 4) * 0.25 = 0 and (8 - 4) * 0.25 = 1.
    e.types[0].centre = {4, 4, 0};
    r = map(e, {4, 8, 3});
    EXPECT_FLOAT_EQ(r.u, 0);
    EXPECT_FLOAT_EQ(r.v, 1);
    e.types[0].centre = {};
    // A quarter turn carries (1, 2) to (-2, 1). The cosine of 90 degrees is not exactly 0 in
    // floating point, hence the tolerance.
    e.rotation = 90;
    r = map(e, {4, 8, 3});
    EXPECT_NEAR(r.u, -2, 1e-6);
    EXPECT_NEAR(r.v, 1, 1e-6);
    e.scale = 0;
    r = map(e, {4, 8, 3});
    EXPECT_FLOAT_EQ(r.u, 0);
    EXPECT_FLOAT_EQ(r.v, 0);
}

TEST(TextureMapping, FactorsAtOrBelowAThousandthCountAsNothing)
{
    MappingEntries e;
    // Counted in full, a factor of 0.001 would give u 0.001, which the float comparison tells from
    // 0.
    for (double f : {0.001, -0.001}) {
        e.types[0].factor = f;
        const auto r = map(e, {4, 8, 3});
        EXPECT_FLOAT_EQ(r.u, 0) << f;
    }
    // The threshold looks at the size, not the sign, and the factor multiplies the result without
    // being normalised: -2 * 1 = -2.
    e.types[0].factor = -2;
    EXPECT_FLOAT_EQ(map(e, {4, 8, 3}).u, -2);
}

TEST(TextureMapping, SphericalAndCylindricalIncludingDegenerateDirections)
{
    MappingEntries e;
    e.types[0].factor = 0;
    e.types[1].factor = 1;      // pole on Y
    // The centre has no direction, so its fixed result is pinned here.
    auto r = map(e, {0, 0, 0}); // at the centre
    EXPECT_FLOAT_EQ(r.u, -0.5f);
    EXPECT_FLOAT_EQ(r.v, 0);
    r = map(e, {1, 0, 0}); // on the equator, a quarter turn from +Z
    EXPECT_NEAR(r.u, 0.5, 1e-6);
    EXPECT_NEAR(r.v, 0.5, 1e-6);
    // Only v is checked, because the angle around the pole is undefined on the pole itself.
    r = map(e, {0, -2, 0}); // the negative pole
    EXPECT_NEAR(r.v, 1, 1e-6);

    // The projections add up in the blend, so the spherical one is switched off before the
    // cylindrical one is read alone.
    e.types[1].factor = 0;
    e.types[2].factor = 1; // Z axis, V scaling 0.25
    r = map(e, {0, 0, 0});
    EXPECT_FLOAT_EQ(r.u, 0);
    EXPECT_FLOAT_EQ(r.v, 0);
    // Half a turn either way is the same direction, so both signs of u are accepted; v is 8 * 0.25
    // = 2.
    r = map(e, {0, -1, 8}); // behind the axis: half a turn, height 8
    EXPECT_NEAR(std::fabs(r.u), 1, 1e-6);
    EXPECT_FLOAT_EQ(r.v, 2);
    e.types[2].axis = 1; // X axis
    r = map(e, {4, 0, 1});
    EXPECT_NEAR(r.u, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(r.v, 1);
}

TEST(TextureMapping, ApplyWritesAllMarkedCornersOrNone)
{
    model::ModelTables m;
    triangles(m, 2);
    m.PolygonMarked[1] = 1;
    MappingEntries e;
    ASSERT_TRUE(ApplyMapping(m, e).ok());
    EXPECT_TRUE(m.Modified);
    EXPECT_FLOAT_EQ(m.ModelPolygons[1].UV[2].U, 1);
    EXPECT_FLOAT_EQ(m.ModelPolygons[1].UV[2].V, 2);
    EXPECT_FLOAT_EQ(m.ModelPolygons[0].UV[2].U, 9); // not marked

    // Cleared after the successful call, so that a failing call that sets it would show.
    m.Modified = false;
    // 1e38 times a U scaling of 1e10 is about 1e48, past the largest float of about 3.4e38.
    m.ModelPoints[2] = {1e38, 0, 0};
    e.types[0].uScale = 1e10;
    const auto before = m.ModelPolygons[1].UV;
    const auto failed = ApplyMapping(m, e);
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.error().empty());
    EXPECT_FALSE(m.Modified);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(m.ModelPolygons[1].UV[static_cast<std::size_t>(k)].U,
                        before[static_cast<std::size_t>(k)].U);

    model::ModelTables none;
    none.PolygonCount = 1;
    const auto refused = ApplyMapping(none, e);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Mark at least 1 polygon first.");
    EXPECT_FALSE(none.Modified) << "nothing marked changes nothing";
}

TEST(TextureMapping, AnOverallScalingBeyondWhatTheFileHoldsChangesNoCornerAndNamesTheLimit)
{
    model::ModelTables m;
    triangles(m, 1);
    const auto& poly = m.ModelPolygons[0];
    m.PolygonMarked[0] = 1;
    // The planar defaults give the corner (4, 8) u 1, v 2: scaled, v leaves the range first.
    MappingEntries e;
    // 2 * 16384 = 32768 is just too high and 2 * -16385 = -32770 too low. One model serves all
    // three scales, since a refused call must leave no trace.
    for (const double scale : {99999999.0, 16384.0, -16385.0}) {
        SCOPED_TRACE(scale);
        e.scale = scale;
        const auto refused = ApplyMapping(m, e);
        EXPECT_EQ(refused.error(), model::OutOfFileRange);
        EXPECT_FALSE(m.Modified);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(poly.UV[k].U, 9.0f) << k;
            EXPECT_EQ(poly.UV[k].V, 9.0f) << k;
        }
    }
    // The lower limit itself is allowed: 2 * -16384 = -32768, which a float holds exactly.
    e.scale = -16384;
    ASSERT_TRUE(ApplyMapping(m, e).ok());
    EXPECT_EQ(poly.UV[2].V, -32768.0f);
    EXPECT_TRUE(m.Modified);
}

} // namespace
} // namespace corvane::modeldialogs
