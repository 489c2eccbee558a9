/*
 * Decides whether the sizes and sort values read with a model still fit its geometry.
 * noteReadValues stores the header's values in the tables beside hashes of the geometry as it then
 * stands. valuesAsRead later hashes the tables again through the same shapesOf and reports, per
 * submodel and for the model as a whole, which hashes still match. The tables must therefore be
 * filled before noteReadValues runs, as any later change to hashed geometry counts as an edit.
 */
#include "ReadValues.h"

#include "corvane/platform/Checks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace corvane::model {

using platform::checkedAt;

namespace {

// An FNV-1a hash taken a byte at a time, low byte first, so the order of the add calls matters.
// value() can be read midway and adding can go on after it.
class Fingerprint
{
public:
    void add(std::uint64_t word)
    {
        for (int b = 0; b < 8; ++b) {
            hash_ ^= (word >> (8 * b)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    // -0.0 compares equal to 0, so both zeros hash alike; other numbers must match bit for bit.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    void add(const ModelPoint& p)
    {
        add(p.X);
        add(p.Y);
        add(p.Z);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// A point by its bits (a zero of either sign as one), for ordering points whatever their
// numbers.
using PointKey = std::array<std::uint64_t, 3>;
PointKey keyOf(const ModelPoint& p)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); };
    return {bits(p.X), bits(p.Y), bits(p.Z)};
}

// The points of a set by where they are, not by their numbers: the save's check renumbers
// points without moving them, and the sizes that rest on them still hold.
void addPointSet(Fingerprint& f, std::vector<PointKey>& points)
{
    std::sort(points.begin(), points.end());
    // The count goes in first, and coincident points stay as separate entries, so adding a
    // duplicate point changes the hash.
    f.add(static_cast<std::uint64_t>(points.size()));
    for (const auto& k : points)
        for (const auto word : k)
            f.add(word);
}

// Every submodel's fingerprints in one walk of the tables (a read or save of the largest model
// sorts each submodel's points once and looks at each corner once): the joint and points, then
// the same with the polygons.
struct Shapes
{
    std::array<std::uint64_t, MaxSubmodels> sizes{};
    std::array<std::uint64_t, MaxSubmodels> sort{};
    std::uint64_t points = 0; // every point
};

Shapes shapesOf(const ModelTables& m)
{
    std::array<Fingerprint, MaxSubmodels> f{};
    for (int s = 0; s < MaxSubmodels; ++s) {
        const auto& sub = checkedAt(m.Submodels, s);
        // The first submodel gets a constant, so its own offset never affects its hash.
        if (s == 0)
            f[0].add(std::uint64_t{0});
        else if (sub.PositionRead)
            checkedAt(f, s).add(ModelPoint{sub.OffsetX, sub.OffsetY, sub.OffsetZ});
        else
            checkedAt(f, s).add(std::uint64_t{1}); // placed at its points' mean
    }
    std::vector<PointKey> all;
    std::array<std::vector<PointKey>, MaxSubmodels> own{};
    const int pointCount = std::clamp<int>(m.PointCount, 0, MaxPoints);
    all.reserve(static_cast<std::size_t>(pointCount));
    for (int p = 0; p < pointCount; ++p) {
        const auto key = keyOf(checkedAt(m.ModelPoints, p));
        all.push_back(key);
        const int s = checkedAt(m.PointSubmodel, p);
        // A point with no submodel in range still counts in the whole-model hash.
        if (s < MaxSubmodels)
            checkedAt(own, s).push_back(key);
    }
    Fingerprint whole;
    addPointSet(whole, all);
    for (int s = 0; s < MaxSubmodels; ++s)
        addPointSet(checkedAt(f, s), checkedAt(own, s));
    // The sizes are taken here, before any polygon is added. The same hashers then run on, so sort
    // covers joint, points and polygons; moving this below the polygon loop would make sizes
    // depend on polygons too.
    Shapes shapes;
    shapes.points = whole.value();
    for (int s = 0; s < MaxSubmodels; ++s)
        checkedAt(shapes.sizes, s) = checkedAt(f, s).value();
    const int polygonCount = std::clamp<int>(m.PolygonCount, 0, MaxPolygons);
    for (int q = 0; q < polygonCount; ++q) {
        const auto& poly = checkedAt(m.ModelPolygons, q);
        const int n = std::clamp<int>(poly.VertexCount, 0, MaxCorners);
        if (n == 0 || !isPoint(m, poly.Vertex[0]))
            continue;
        // A polygon belongs to the submodel of its first corner, even if other corners lie
        // elsewhere.
        const int s = checkedAt(m.PointSubmodel, poly.Vertex[0]);
        if (s >= MaxSubmodels)
            continue;
        auto& fs = checkedAt(f, s);
        // The corner count marks where each polygon starts: a triangle adds 0x9003, a quad 0x9004.
        // Polygons go in by table order and corners by position, so reordering either changes sort
        // but not sizes.
        fs.add(std::uint64_t{0x9000} + static_cast<std::uint64_t>(n));
        for (int k = 0; k < n; ++k) {
            const int v = checkedAt(poly.Vertex, k);
            // A corner that names no point adds a fixed placeholder, so the polygon still counts
            // without an invalid lookup.
            fs.add(isPoint(m, v) ? checkedAt(m.ModelPoints, v) : ModelPoint{-1e300, 0, 0});
        }
    }
    for (int s = 0; s < MaxSubmodels; ++s)
        checkedAt(shapes.sort, s) = checkedAt(f, s).value();
    return shapes;
}

} // namespace

void noteReadValues(ModelTables& m, const formats::PolModelHeader& h)
{
    const Shapes shapes = shapesOf(m);
    for (int s = 0; s < MaxSubmodels; ++s) {
        auto& read = checkedAt(m.Submodels, s).Read;
        // Clearing comes before the count test, so slots past SubmodelCount keep nothing from an
        // earlier read.
        read = {};
        if (s >= m.SubmodelCount)
            continue;
        read.Kept = true;
        // The first submodel never keeps a sort value, and valuesAsRead tests s > 0 as well.
        read.SortKept = s > 0;
        read.Shape = checkedAt(shapes.sizes, s);
        read.SortShape = checkedAt(shapes.sort, s);
        read.Radius = checkedAt(h.submodelRads, s);
        read.Mins = checkedAt(h.submodelMins, s);
        read.Maxs = checkedAt(h.submodelMaxs, s);
        read.Normal = checkedAt(h.submodelNorms, s);
        read.Point = checkedAt(h.submodelPnts, s);
    }
    m.Read = {};
    m.Read.Kept = true;
    m.Read.Shape = shapes.points;
    m.Read.Radius = h.rad;
    m.Read.Mins = h.mins;
    m.Read.Maxs = h.maxs;
    m.Read.TextureCount = h.nTextures;
}

ValuesAsRead valuesAsRead(const ModelTables& m)
{
    const Shapes shapes = shapesOf(m);
    ValuesAsRead v;
    for (int s = 0; s < m.SubmodelCount && s < MaxSubmodels; ++s) {
        const auto& sub = checkedAt(m.Submodels, s);
        checkedAt(v.sizes, s) = sub.Read.Kept && sub.Read.Shape == checkedAt(shapes.sizes, s);
        // A nonzero SortPolygon rules out the read sort value even when the geometry is unchanged.
        checkedAt(v.sort, s) = s > 0 && sub.Read.Kept && sub.Read.SortKept &&
                               sub.SortPolygon == 0 &&
                               sub.Read.SortShape == checkedAt(shapes.sort, s);
    }
    // Rests on point positions alone: reassigning a point from submodel 1 to 2 changes both their
    // sizes hashes but leaves this one matching.
    v.model = m.Read.Kept && m.Read.Shape == shapes.points;
    return v;
}

} // namespace corvane::model
