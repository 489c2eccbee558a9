#include "ReadValues.h"

#include "corvane/platform/Checks.h"

#include <algorithm>
#include <bit>

namespace corvane::model {

using platform::checkedAt;

namespace {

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

} // namespace

std::uint64_t submodelShape(const ModelTables& m, int s, bool withPolygons)
{
    Fingerprint f;
    const auto& sub = checkedAt(m.Submodels, s);
    if (s == 0)
        f.add(std::uint64_t{0});
    else if (sub.PositionRead)
        f.add(ModelPoint{sub.OffsetX, sub.OffsetY, sub.OffsetZ});
    else
        f.add(std::uint64_t{1}); // placed at its points' mean
    const int pointCount = std::clamp<int>(m.PointCount, 0, MaxPoints);
    for (int p = 0; p < pointCount; ++p)
        if (checkedAt(m.PointSubmodel, p) == s)
            f.add(checkedAt(m.ModelPoints, p));
    if (!withPolygons)
        return f.value();
    const int polygonCount = std::clamp<int>(m.PolygonCount, 0, MaxPolygons);
    for (int q = 0; q < polygonCount; ++q) {
        const auto& poly = checkedAt(m.ModelPolygons, q);
        const int n = std::clamp<int>(poly.VertexCount, 0, MaxCorners);
        if (n == 0 || !isPoint(m, poly.Vertex[0]) ||
            checkedAt(m.PointSubmodel, poly.Vertex[0]) != s)
            continue;
        f.add(std::uint64_t{0x9000} + static_cast<std::uint64_t>(n));
        for (int k = 0; k < n; ++k) {
            const int v = checkedAt(poly.Vertex, k);
            f.add(isPoint(m, v) ? checkedAt(m.ModelPoints, v) : ModelPoint{-1e300, 0, 0});
        }
    }
    return f.value();
}

namespace {

std::uint64_t pointsShape(const ModelTables& m)
{
    Fingerprint f;
    const int pointCount = std::clamp<int>(m.PointCount, 0, MaxPoints);
    for (int p = 0; p < pointCount; ++p)
        f.add(checkedAt(m.ModelPoints, p));
    return f.value();
}

} // namespace

void noteReadValues(ModelTables& m, const formats::PolModelHeader& h)
{
    for (int s = 0; s < MaxSubmodels; ++s) {
        auto& read = checkedAt(m.Submodels, s).Read;
        read = {};
        if (s >= m.SubmodelCount)
            continue;
        read.Kept = true;
        read.SortKept = s > 0;
        read.Shape = submodelShape(m, s, false);
        read.SortShape = submodelShape(m, s, true);
        read.Radius = checkedAt(h.submodelRads, s);
        read.Mins = checkedAt(h.submodelMins, s);
        read.Maxs = checkedAt(h.submodelMaxs, s);
        read.Normal = checkedAt(h.submodelNorms, s);
        read.Point = checkedAt(h.submodelPnts, s);
    }
    m.Read = {};
    m.Read.Kept = true;
    m.Read.Shape = pointsShape(m);
    m.Read.Radius = h.rad;
    m.Read.Mins = h.mins;
    m.Read.Maxs = h.maxs;
    m.Read.TextureCount = h.nTextures;
}

bool submodelSizesAsRead(const ModelTables& m, int s)
{
    const auto& read = checkedAt(m.Submodels, s).Read;
    return read.Kept && read.Shape == submodelShape(m, s, false);
}

bool submodelSortAsRead(const ModelTables& m, int s)
{
    const auto& sub = checkedAt(m.Submodels, s);
    return s > 0 && sub.Read.Kept && sub.Read.SortKept && sub.SortPolygon == 0 &&
           sub.Read.SortShape == submodelShape(m, s, true);
}

bool modelSizesAsRead(const ModelTables& m)
{
    return m.Read.Kept && m.Read.Shape == pointsShape(m);
}

} // namespace corvane::model
