/*
 * Applies the texture coordinate operations to polygons in the model tables and turns their
 * outcomes into status messages. The tools for a single polygon pass its corners, or an empty
 * span, to an operation and hand the outcome to onCurrent, which reports a refusal or sets
 * Modified. The reset of the marked polygons goes through MapPolygonTexture instead, so polygons
 * without corners are passed over silently.
 */
#include "corvane/model/TextureTools.h"

#include "corvane/platform/Checks.h"

#include <array>

namespace corvane::model {

using platform::checkedAt;

namespace {

// The corners of polygon q, or an empty span when q names no polygon with corners.
std::span<TexCoord> cornersOf(ModelTables& m, int q)
{
    if (!isPolygon(m, q))
        return {};
    auto& poly = checkedAt(m.ModelPolygons, q);
    if (poly.VertexCount < 1 || poly.VertexCount > MaxCorners)
        return {};
    // The span refers to the polygon's own UV array, so an operation given it changes the model in
    // place. Its length is VertexCount, which leaves the unused entries of UV alone.
    return std::span<TexCoord>(poly.UV).first(static_cast<std::size_t>(poly.VertexCount));
}

// Reports a refusal; true when the operation was done.
bool report(ModelTables& m, UvOutcome outcome)
{
    switch (outcome) {
    case UvOutcome::Done:
        return true;
    case UvOutcome::NoCorners:
        m.ui().ShowStatus(std::string(NoPolygonsAvailable), StatusError);
        return false;
    case UvOutcome::Overflow:
        m.ui().ShowStatus(std::string(OutOfFileRange), StatusError);
        return false;
    }
    return false;
}

// A tool on the current polygon that marks the model changed when done.
bool onCurrent(ModelTables& m, UvOutcome outcome)
{
    // The operation has already run as the caller's argument, so the coordinates are in place by
    // now and only the report and the Modified flag remain.
    const bool done = report(m, outcome);
    if (done)
        m.Modified = true;
    return done;
}

// Polygon q mapped anew without a report when it has no corners (the marked-polygon loop).
UvOutcome mapQuietly(ModelTables& m, int q)
{
    if (q < 0 || q >= MaxPolygons)
        return UvOutcome::NoCorners;
    auto& poly = checkedAt(m.ModelPolygons, q);
    if (poly.VertexCount < 1 || poly.VertexCount > MaxCorners)
        return UvOutcome::NoCorners;
    const auto n = static_cast<std::size_t>(poly.VertexCount);
    // The corner positions are gathered in corner order, since mapCorners pairs point k with
    // coordinate k.
    std::array<ModelPoint, MaxCorners> points{};
    for (std::size_t k = 0; k < n; ++k)
        points[k] = platform::checkedAt(m.ModelPoints, poly.Vertex[k]);
    return mapCorners(std::span<TexCoord>(poly.UV).first(n),
                      std::span<const ModelPoint>(points).first(n));
}

} // namespace

bool MapPolygonTexture(ModelTables& m, int polygon)
{
    const UvOutcome outcome = mapQuietly(m, polygon);
    // Only an overflow is shown. A missing corner just returns false, and Modified is left to the
    // caller.
    if (outcome == UvOutcome::Overflow)
        return report(m, outcome);
    return outcome == UvOutcome::Done;
}

bool ResetCurrentTexture(ModelTables& m)
{
    if (!isPolygon(m, m.CurrentPolygon))
        return report(m, UvOutcome::NoCorners);
    return onCurrent(m, mapQuietly(m, m.CurrentPolygon));
}

void ResetMarkedTextures(ModelTables& m)
{
    for (int q = 0; q < m.PolygonCount; ++q) {
        if (checkedAt(m.PolygonMarked, q) == 0)
            continue;
        auto& poly = checkedAt(m.ModelPolygons, q);
        // Mapping comes first: a polygon that can't be mapped keeps its texture and colour as well
        // as its coordinates.
        if (!MapPolygonTexture(m, q))
            continue;
        poly.Texture = 0;
        poly.Color = DefaultPolygonColor;
        m.Modified = true;
    }
}

bool AlignUVPoint(ModelTables& m, int polygon, int corner)
{
    return onCurrent(m, alignCorners(cornersOf(m, polygon), corner));
}

bool ScaleUV(ModelTables& m, double su, double sv)
{
    return onCurrent(m, scaleCorners(cornersOf(m, m.CurrentPolygon), su, sv));
}

bool ShiftUV(ModelTables& m, int corner, double du, double dv)
{
    // A corner of -1 shifts the whole polygon, other values only the corner named.
    return onCurrent(m, shiftCorners(cornersOf(m, m.CurrentPolygon), corner, du, dv));
}

bool RotateUV(ModelTables& m, double degrees)
{
    return onCurrent(m, rotateCorners(cornersOf(m, m.CurrentPolygon), degrees));
}

bool MirrorUVHorizontal(ModelTables& m)
{
    return onCurrent(m, mirrorCornersHorizontal(cornersOf(m, m.CurrentPolygon)));
}

bool MirrorUVVertical(ModelTables& m)
{
    return onCurrent(m, mirrorCornersVertical(cornersOf(m, m.CurrentPolygon)));
}

} // namespace corvane::model
