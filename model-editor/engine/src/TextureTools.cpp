#include "corvane/model/TextureTools.h"
#include "Geometry.h"

#include <cfloat>
#include <cmath>

namespace corvane::model {

namespace {

using geometry::Vec;

// A value that a 32-bit float can hold; the tools refuse rather than store infinities.
bool fitsFloat(double v)
{
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

bool refuseOverflow(ModelTables& m)
{
    m.ui().ShowStatus(std::string(TextureOverflow), StatusError);
    return false;
}

ModelPolygon* currentPolygonWithCorners(ModelTables& m)
{
    if (!isPolygon(m, m.CurrentPolygon))
        return nullptr;
    auto& poly = m.ModelPolygons[static_cast<std::size_t>(m.CurrentPolygon)];
    if (poly.VertexCount < 1 || poly.VertexCount > MaxCorners)
        return nullptr;
    return &poly;
}

// Shared frame of the centre-based tools: about the mean of the corners' coordinates.
template <typename Transform> bool transformAboutCentre(ModelTables& m, Transform transform)
{
    ModelPolygon* poly = currentPolygonWithCorners(m);
    if (!poly)
        return false;
    const int n = poly->VertexCount;
    double cu = 0, cv = 0;
    for (int k = 0; k < n; ++k) {
        cu += poly->UV[static_cast<std::size_t>(k)].U;
        cv += poly->UV[static_cast<std::size_t>(k)].V;
    }
    cu /= n;
    cv /= n;
    auto uv = poly->UV;
    for (int k = 0; k < n; ++k) {
        auto& c = uv[static_cast<std::size_t>(k)];
        // Stored as floats between the steps, as the tables hold them.
        const float u = static_cast<float>(c.U - cu);
        const float v = static_cast<float>(c.V - cv);
        double nu = 0, nv = 0;
        transform(static_cast<double>(u), static_cast<double>(v), nu, nv);
        const double ru = nu + cu, rv = nv + cv;
        if (!fitsFloat(ru) || !fitsFloat(rv))
            return refuseOverflow(m);
        c.U = static_cast<float>(ru);
        c.V = static_cast<float>(rv);
    }
    poly->UV = uv;
    return true;
}

} // namespace

double Atan2(double y, double x)
{
    if (x > 0)
        return std::atan(y / x);
    if (x < 0)
        return y >= 0 ? std::atan(y / x) + EditorPi : std::atan(y / x) - EditorPi;
    return y > 0 ? EditorPi / 2 : -EditorPi / 2;
}

bool MapPolygonTexture(ModelTables& m, int polygon)
{
    if (polygon < 0 || polygon >= MaxPolygons)
        return false;
    auto& poly = m.ModelPolygons[static_cast<std::size_t>(polygon)];
    const int n = poly.VertexCount;
    if (n < 1 || n > MaxCorners)
        return false;
    const Vec p0 = geometry::cornerPoint(m, poly, 0);
    const Vec normal = geometry::polygonNormal(m, poly);
    const double alpha = Atan2(normal.x, normal.z);
    const double beta = Atan2(normal.y, std::sqrt(normal.x * normal.x + normal.z * normal.z));
    auto uv = poly.UV;
    for (int i = 0; i < n; ++i) {
        const Vec d = geometry::cornerPoint(m, poly, i) - p0;
        const double x1 = d.x * std::cos(alpha) - d.z * std::sin(alpha);
        const double z1 = d.z * std::cos(alpha) + d.x * std::sin(alpha);
        const double y2 = d.y * std::cos(beta) - z1 * std::sin(beta);
        if (!fitsFloat(x1 / 4) || !fitsFloat(y2 / 4))
            return refuseOverflow(m);
        uv[static_cast<std::size_t>(i)] = {static_cast<float>(x1 / 4), static_cast<float>(y2 / 4),
                                           0.0f};
    }
    poly.UV = uv;
    return true;
}

bool ResetCurrentTexture(ModelTables& m)
{
    if (!isPolygon(m, m.CurrentPolygon) || !MapPolygonTexture(m, m.CurrentPolygon))
        return false;
    m.Modified = true;
    return true;
}

void ResetMarkedTextures(ModelTables& m)
{
    for (int q = 0; q < m.PolygonCount; ++q) {
        if (m.PolygonMarked[static_cast<std::size_t>(q)] == 0)
            continue;
        auto& poly = m.ModelPolygons[static_cast<std::size_t>(q)];
        if (!MapPolygonTexture(m, q))
            continue;
        poly.Texture = 0;
        poly.Color = DefaultPolygonColor;
        m.Modified = true;
    }
}

bool AlignUVPoint(ModelTables& m, int polygon, int corner)
{
    if (!isPolygon(m, polygon))
        return false;
    auto& poly = m.ModelPolygons[static_cast<std::size_t>(polygon)];
    const int n = poly.VertexCount;
    if (n < 1 || n > MaxCorners || corner < 0 || corner >= n)
        return false;
    const auto base = poly.UV[static_cast<std::size_t>(corner)];
    auto uv = poly.UV;
    std::array<double, MaxCorners> au{}, av{};
    for (int i = 0; i < n; ++i) {
        au[static_cast<std::size_t>(i)] =
            static_cast<double>(uv[static_cast<std::size_t>(i)].U) - base.U;
        av[static_cast<std::size_t>(i)] =
            static_cast<double>(uv[static_cast<std::size_t>(i)].V) - base.V;
    }
    const int next = corner < n - 1 ? corner + 1 : 0;
    const double theta =
        Atan2(au[static_cast<std::size_t>(next)], av[static_cast<std::size_t>(next)]);
    const double phi = 282.743343 / 180;
    for (int i = 0; i < n; ++i) {
        const double x = au[static_cast<std::size_t>(i)], y = av[static_cast<std::size_t>(i)];
        const double tu = x * std::cos(theta) - y * std::sin(theta);
        const double tv = x * std::sin(theta) + y * std::cos(theta);
        if (!fitsFloat(tu) || !fitsFloat(tv))
            return refuseOverflow(m);
        const float su = static_cast<float>(tu), sv = static_cast<float>(tv);
        const double fu = su * std::cos(phi) + sv * std::sin(phi);
        const double fv = sv * std::cos(phi) - su * std::sin(phi);
        if (!fitsFloat(fu) || !fitsFloat(fv))
            return refuseOverflow(m);
        uv[static_cast<std::size_t>(i)].U = static_cast<float>(fu);
        uv[static_cast<std::size_t>(i)].V = static_cast<float>(fv);
    }
    poly.UV = uv;
    m.Modified = true;
    return true;
}

bool ScaleUV(ModelTables& m, double su, double sv)
{
    const bool done = transformAboutCentre(m, [&](double u, double v, double& nu, double& nv) {
        nu = u * su;
        nv = v * sv;
    });
    if (done)
        m.Modified = true;
    return done;
}

bool ShiftUV(ModelTables& m, int corner, double du, double dv)
{
    ModelPolygon* poly = currentPolygonWithCorners(m);
    if (!poly || corner < -1 || corner >= poly->VertexCount)
        return false;
    auto uv = poly->UV;
    for (int k = 0; k < poly->VertexCount; ++k) {
        if (corner != -1 && k != corner)
            continue;
        auto& c = uv[static_cast<std::size_t>(k)];
        const double nu = c.U + du, nv = c.V + dv;
        if (!fitsFloat(nu) || !fitsFloat(nv))
            return refuseOverflow(m);
        c.U = static_cast<float>(nu);
        c.V = static_cast<float>(nv);
    }
    poly->UV = uv;
    m.Modified = true;
    return true;
}

bool RotateUV(ModelTables& m, double degrees)
{
    const double r = degrees * EditorPi / 180;
    const bool done = transformAboutCentre(m, [&](double u, double v, double& nu, double& nv) {
        nu = u * std::cos(r) + v * std::sin(r);
        nv = v * std::cos(r) - u * std::sin(r);
    });
    if (done)
        m.Modified = true;
    return done;
}

bool MirrorUVHorizontal(ModelTables& m)
{
    const bool done = transformAboutCentre(m, [](double u, double v, double& nu, double& nv) {
        nu = -u;
        nv = v;
    });
    if (done)
        m.Modified = true;
    return done;
}

bool MirrorUVVertical(ModelTables& m)
{
    const bool done = transformAboutCentre(m, [](double u, double v, double& nu, double& nv) {
        nu = u;
        nv = -v;
    });
    if (done)
        m.Modified = true;
    return done;
}

} // namespace corvane::model
