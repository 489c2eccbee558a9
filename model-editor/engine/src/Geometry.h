#pragma once
// Vector arithmetic shared by the writer and the tools.
#include "corvane/model/ModelTables.h"
#include "corvane/platform/Checks.h"

#include <cmath>

namespace corvane::model::geometry {

struct Vec
{
    double x = 0, y = 0, z = 0;
};

inline Vec toVec(const ModelPoint& p)
{
    return {p.X, p.Y, p.Z};
}
inline Vec operator-(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator+(const Vec& a, const Vec& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A corner's point; a corner or point number outside the tables is a programming error.
inline Vec cornerPoint(const ModelTables& m, const ModelPolygon& poly, int k)
{
    return toVec(platform::checkedAt(m.ModelPoints, platform::checkedAt(poly.Vertex, k)));
}

// Unit normal of polygon q from its corners 0, 1 and n-1; zero when degenerate. zero is set
// when the cross product has length 0.
inline Vec polygonNormal(const ModelTables& m, const ModelPolygon& poly, bool* zero = nullptr)
{
    const int n = poly.VertexCount;
    if (n < 1) {
        if (zero)
            *zero = true;
        return {};
    }
    auto point = [&](int k) { return cornerPoint(m, poly, k); };
    const Vec p0 = point(0);
    const Vec a = p0 - point(n > 1 ? 1 : 0);
    const Vec b = p0 - point(n - 1);
    const Vec c = cross(a, b);
    const double len = length(c);
    if (zero)
        *zero = len == 0;
    if (len == 0)
        return {};
    return {c.x / len, c.y / len, c.z / len};
}

} // namespace corvane::model::geometry
