/*
 * Computes new texture coordinates for the corners of one polygon, by moving the present ones or
 * by projecting the corners' points onto their plane. Each operation fills a local array and
 * copies it back only at the end, so a refused operation leaves the caller's coordinates
 * untouched. Computed values pass through stored, which turns a number the file can't hold into an
 * Overflow outcome. Scaling, rotating and mirroring share transformAboutCentre and differ only in
 * the function they give it.
 */
#include "corvane/model/UvOps.h"
#include "Geometry.h"
#include "corvane/model/FileRange.h"
#include "corvane/platform/Checks.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace corvane::model {

using platform::checkedAt;

namespace {

using geometry::Vec;

// A result as the tables hold it (a 32-bit float), and whether the file can hold that: the
// operations refuse rather than store what no save can write.
bool stored(double v, float& out)
{
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined. When false is returned, out may already be written, so callers drop their result.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    out = static_cast<float>(v);
    return fitsFile(out);
}

bool usable(std::span<TexCoord> uv)
{
    // The upper limit protects the local arrays of MaxCorners entries, and the empty case would
    // otherwise divide by zero in the mean.
    return !uv.empty() && uv.size() <= static_cast<std::size_t>(MaxCorners);
}

// Shared frame of the centre-based operations: about the mean of the corners' coordinates.
template <typename Transform> UvOutcome transformAboutCentre(std::span<TexCoord> uv, Transform t)
{
    if (!usable(uv))
        return UvOutcome::NoCorners;
    const std::size_t n = uv.size();
    // Summed in double over all corners. Corners at U 0 and 4 have their centre at 2, so scaling U
    // by 2 gives -2 and 6.
    double cu = 0, cv = 0;
    for (const auto& c : uv) {
        cu += c.U;
        cv += c.V;
    }
    cu /= static_cast<double>(n);
    cv /= static_cast<double>(n);
    std::array<TexCoord, MaxCorners> result{};
    for (std::size_t k = 0; k < n; ++k) {
        const TexCoord& c = uv[k];
        // Stored as floats between the steps, as the tables hold them.
        const float u = static_cast<float>(c.U - cu);
        const float v = static_cast<float>(c.V - cv);
        double nu = 0, nv = 0;
        t(static_cast<double>(u), static_cast<double>(v), nu, nv);
        // L is not part of the transform and is carried over as it was.
        result[k].L = c.L;
        if (!stored(nu + cu, result[k].U) || !stored(nv + cv, result[k].V))
            return UvOutcome::Overflow;
    }
    std::copy(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(n), uv.begin());
    return UvOutcome::Done;
}

Vec vec(const ModelPoint& p)
{
    return {p.X, p.Y, p.Z};
}

} // namespace

double Atan2(double y, double x)
{
    // Angles of y over x in radians, with the quadrant taken from the signs. An x of 0 is handled
    // apart to avoid the division, and there a y of 0 gives minus a quarter turn.
    if (x > 0)
        return std::atan(y / x);
    if (x < 0)
        return y >= 0 ? std::atan(y / x) + EditorPi : std::atan(y / x) - EditorPi;
    return y > 0 ? EditorPi / 2 : -EditorPi / 2;
}

UvOutcome shiftCorners(std::span<TexCoord> uv, int corner, double du, double dv)
{
    // A corner of -1 means all corners, so it passes this check while lower values are refused.
    if (!usable(uv) || corner < -1 || corner >= static_cast<int>(uv.size()))
        return UvOutcome::NoCorners;
    std::array<TexCoord, MaxCorners> result{};
    for (std::size_t k = 0; k < uv.size(); ++k) {
        result[k] = uv[k];
        if (corner != -1 && static_cast<int>(k) != corner)
            continue;
        if (!stored(uv[k].U + du, result[k].U) || !stored(uv[k].V + dv, result[k].V))
            return UvOutcome::Overflow;
    }
    std::copy(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(uv.size()), uv.begin());
    return UvOutcome::Done;
}

UvOutcome scaleCorners(std::span<TexCoord> uv, double su, double sv)
{
    return transformAboutCentre(uv, [&](double u, double v, double& nu, double& nv) {
        nu = u * su;
        nv = v * sv;
    });
}

UvOutcome rotateCorners(std::span<TexCoord> uv, double degrees)
{
    const double r = degrees * EditorPi / 180;
    return transformAboutCentre(uv, [&](double u, double v, double& nu, double& nv) {
        // Positive degrees turn from V towards U: at 90 degrees the offset (0, 1) becomes (1, 0).
        nu = u * std::cos(r) + v * std::sin(r);
        nv = v * std::cos(r) - u * std::sin(r);
    });
}

UvOutcome mirrorCornersHorizontal(std::span<TexCoord> uv)
{
    return transformAboutCentre(uv, [](double u, double v, double& nu, double& nv) {
        nu = -u;
        nv = v;
    });
}

UvOutcome mirrorCornersVertical(std::span<TexCoord> uv)
{
    return transformAboutCentre(uv, [](double u, double v, double& nu, double& nv) {
        nu = u;
        nv = -v;
    });
}

UvOutcome mapCorners(std::span<TexCoord> uv, std::span<const ModelPoint> points)
{
    if (!usable(uv) || points.size() < uv.size())
        return UvOutcome::NoCorners;
    const std::size_t n = uv.size();
    const Vec p0 = vec(points[0]);
    // The normal from corners 0, 1 and n - 1; zero when they lie in one line.
    const Vec a = p0 - vec(points[n > 1 ? 1 : 0]);
    const Vec b = p0 - vec(points[n - 1]);
    const Vec c = geometry::cross(a, b);
    const double len = geometry::length(c);
    const Vec normal = len == 0 ? Vec{} : Vec{c.x / len, c.y / len, c.z / len};
    // The two angles describe the normal: alpha its turn about Y, beta its rise above the XZ
    // plane. Undoing both lays the polygon flat, so two coordinates are enough. A normal along
    // positive Z makes both 0, leaving X and Y as they are.
    const double alpha = Atan2(normal.x, normal.z);
    const double beta = Atan2(normal.y, std::sqrt(normal.x * normal.x + normal.z * normal.z));
    std::array<TexCoord, MaxCorners> result{};
    for (std::size_t i = 0; i < n; ++i) {
        const Vec d = vec(points[i]) - p0;
        const double x1 = d.x * std::cos(alpha) - d.z * std::sin(alpha);
        const double z1 = d.z * std::cos(alpha) + d.x * std::sin(alpha);
        const double y2 = d.y * std::cos(beta) - z1 * std::sin(beta);
        // Four model units make one texture unit, counted from corner 0, which lands on 0, 0. With
        // the normal along positive Z, a corner 8 to the right and 4 up gets U 2 and V 1.
        if (!stored(x1 / 4, result[i].U) || !stored(y2 / 4, result[i].V))
            return UvOutcome::Overflow;
        result[i].L = 0.0f;
    }
    std::copy(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(n), uv.begin());
    return UvOutcome::Done;
}

UvOutcome alignCorners(std::span<TexCoord> uv, int corner)
{
    if (!usable(uv) || corner < 0 || corner >= static_cast<int>(uv.size()))
        return UvOutcome::NoCorners;
    const int n = static_cast<int>(uv.size());
    const TexCoord base = checkedAt(uv, corner);
    std::array<double, MaxCorners> au{}, av{};
    for (std::size_t i = 0; i < uv.size(); ++i) {
        // Offsets from the chosen corner. They are not added back later, so that corner ends at 0,
        // 0.
        au[i] = static_cast<double>(uv[i].U) - base.U;
        av[i] = static_cast<double>(uv[i].V) - base.V;
    }
    // The last corner's neighbour is corner 0.
    const auto next = static_cast<std::size_t>(corner < n - 1 ? corner + 1 : 0);
    // U is passed as y and V as x, so theta is measured from the V axis. Turning by it puts the
    // next corner on the positive V axis.
    const double theta = Atan2(au[next], av[next]);
    // About 1.5708 radians, a quarter turn, which takes the next corner from the V axis to the U
    // axis. With the chosen corner at (1, 1) and the next at (1, 4), the next goes to (0, 3) and
    // then to about (3, 0).
    const double phi = 282.743343 / 180;
    std::array<TexCoord, MaxCorners> result{};
    for (std::size_t i = 0; i < uv.size(); ++i) {
        const double x = au[i], y = av[i];
        const double tu = x * std::cos(theta) - y * std::sin(theta);
        const double tv = x * std::sin(theta) + y * std::cos(theta);
        float su = 0, sv = 0;
        // The first turn is rounded to float before the second uses it, and a value that doesn't
        // fit already refuses here.
        if (!stored(tu, su) || !stored(tv, sv))
            return UvOutcome::Overflow;
        const double fu = su * std::cos(phi) + sv * std::sin(phi);
        const double fv = sv * std::cos(phi) - su * std::sin(phi);
        result[i].L = uv[i].L;
        if (!stored(fu, result[i].U) || !stored(fv, result[i].V))
            return UvOutcome::Overflow;
    }
    std::copy(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(uv.size()), uv.begin());
    return UvOutcome::Done;
}

} // namespace corvane::model
