/*
 * Computes texture coordinates for the marked polygons by projecting their points. mapPoint blends
 * up to three projections of one point, then rotates and scales the result, and reports failure
 * when a value does not fit. ApplyMapping first collects the results for all marked corners and
 * writes them afterwards, so a failure halfway leaves the model unchanged.
 */
#include "corvane/modeldialogs/MappingRules.h"

#include "corvane/model/FileRange.h"
#include "corvane/model/UvOps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace corvane::modeldialogs {

namespace {

constexpr double Pi = model::EditorPi;

// A value formed as a 32-bit float; false when it does not fit.
bool single(double x, float& out)
{
    // The range is tested before the cast because converting a double beyond the float range is
    // undefined in C++.
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(x);
    return true;
}

bool counts(double factor)
{
    return std::fabs(factor) > 0.001;
}

} // namespace

// Returns false on a value out of range, and outU may have been written by then, so callers must
// drop both outputs. If no projection counts, the result is 0, 0.
bool mapPoint(const MappingEntries& e, const model::ModelPoint& q, float& outU, float& outV)
{
    float pu = 0, pv = 0, su = 0, sv = 0, cu = 0, cv = 0;
    const auto& p = e.types[0];
    if (counts(p.factor)) {
        const auto& c = p.centre;
        double a = 0, b = 0;
        switch (p.axis) {
        case 1:
            a = q.Z - c.Z, b = q.Y - c.Y;
            break;
        case 2:
            a = q.X - c.X, b = q.Z - c.Z;
            break;
        default:
            a = q.X - c.X, b = q.Y - c.Y;
            break;
        }
        if (!single(a * p.uScale, pu) || !single(b * p.vScale, pv))
            return false;
    }
    const auto& s = e.types[1];
    if (counts(s.factor)) {
        double dx = q.X - s.centre.X, dy = q.Y - s.centre.Y, dz = q.Z - s.centre.Z;
        // A point on the centre has no direction, so it is moved slightly along Y before the
        // angles are taken.
        if (dx == 0 && dy == 0 && dz == 0)
            dy = 0.001;
        double a = 0, b = 0;
        switch (s.axis) {
        case 1:
            a = model::Atan2(dz, dy), b = model::Atan2(std::sqrt(dz * dz + dy * dy), dx);
            break;
        case 2:
            a = model::Atan2(dx, dz), b = model::Atan2(std::sqrt(dx * dx + dz * dz), dy);
            break;
        default:
            a = model::Atan2(dx, dy), b = model::Atan2(std::sqrt(dx * dx + dy * dy), dz);
            break;
        }
        // An angle of Pi becomes 1 before the scale is applied, so a half turn covers uScale
        // units.
        if (!single(a / Pi * s.uScale, su) || !single(b / Pi * s.vScale, sv))
            return false;
    }
    const auto& y = e.types[2];
    if (counts(y.factor)) {
        double dx = q.X - y.centre.X, dy = q.Y - y.centre.Y, dz = q.Z - y.centre.Z;
        // Each axis takes its angle from a pair that holds dy or dz, so nudging both leaves no
        // pair at 0, 0. The height h is taken from the point itself and stays 0.
        if (dx == 0 && dy == 0 && dz == 0)
            dy = dz = 0.001;
        double a = 0, h = 0;
        switch (y.axis) {
        case 1:
            a = model::Atan2(dz, dy), h = q.X - y.centre.X;
            break;
        case 2:
            a = model::Atan2(dx, dz), h = q.Y - y.centre.Y;
            break;
        default:
            a = model::Atan2(dx, dy), h = q.Z - y.centre.Z;
            break;
        }
        if (!single(a / Pi * y.uScale, cu) || !single(h * y.vScale, cv))
            return false;
    }
    const double f0 = counts(p.factor) ? p.factor : 0;
    const double f1 = counts(s.factor) ? s.factor : 0;
    const double f2 = counts(y.factor) ? y.factor : 0;
    float u = 0, v = 0;
    // The factors are plain weights and are not brought to a sum of 1: 0.4 and 0.2 with factors of
    // 0.5 give 0.3, but with factors of 1 they give 0.6.
    if (!single(pu * f0 + su * f1 + cu * f2, u) || !single(pv * f0 + sv * f1 + cv * f2, v))
        return false;
    // The rotation is in degrees and turns about the origin of the texture plane. At 90 degrees
    // the pair 1, 0 becomes 0, 1, and the scale follows.
    const double r = e.rotation * Pi / 180;
    // What is stored must also be what the file can hold.
    return single((u * std::cos(r) - v * std::sin(r)) * e.scale, outU) &&
           single((v * std::cos(r) + u * std::sin(r)) * e.scale, outV) && model::fitsFile(outU) &&
           model::fitsFile(outV);
}

// Texture coordinates belong to a polygon's corner and not to the point, so a point shared by two
// marked polygons is computed and written once for each.
platform::Status ApplyMapping(model::ModelTables& m, const MappingEntries& e)
{
    struct Write
    {
        int polygon, corner;
        float u, v;
    };
    std::vector<Write> writes;
    const int polygons = std::clamp<int>(m.PolygonCount, 0, model::MaxPolygons);
    for (int p = 0; p < polygons; ++p) {
        if (m.PolygonMarked[static_cast<std::size_t>(p)] != 1)
            continue;
        const auto& poly = m.ModelPolygons[static_cast<std::size_t>(p)];
        const int corners = std::clamp<int>(poly.VertexCount, 0, model::MaxCorners);
        for (int k = 0; k < corners; ++k) {
            const int point = poly.Vertex[static_cast<std::size_t>(k)];
            if (point < 0 || point >= model::MaxPoints)
                return platform::Status::failure(
                    "A marked polygon names a point that does not exist.");
            Write w{p, k, 0, 0};
            if (!mapPoint(e, m.ModelPoints[static_cast<std::size_t>(point)], w.u, w.v))
                return platform::Status::failure(std::string(model::OutOfFileRange));
            writes.push_back(w);
        }
    }
    // Nothing marked is nothing to map: the model is not changed.
    if (writes.empty())
        return platform::Status::failure("Mark at least 1 polygon first.");
    for (const auto& w : writes) {
        auto& uv = m.ModelPolygons[static_cast<std::size_t>(w.polygon)]
                       .UV[static_cast<std::size_t>(w.corner)];
        uv.U = w.u;
        uv.V = w.v;
    }
    m.Modified = true;
    return {};
}

} // namespace corvane::modeldialogs
