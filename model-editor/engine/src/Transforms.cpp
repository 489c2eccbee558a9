/*
 * Rotates, scales and centres the model's points. Each tool works on a copy of the whole point
 * table and hands it to takeIfItFits, which replaces the table only if the file can hold the
 * result, so a refused operation leaves the points as they were. Rotation and scaling about a
 * centre touch marked points only and refuse when none is marked; the fixed scalings and the
 * centring move every point in use. The views are refreshed and Modified is set only after the
 * copy was taken.
 */
#include "corvane/model/Transforms.h"
#include "corvane/model/FileRange.h"
#include "corvane/model/TextureTools.h"

#include <algorithm>
#include <cmath>

namespace corvane::model {

namespace {

std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

double& axis(ModelPoint& p, int a)
{
    // Axes count from 1, and whatever is neither 1 nor 2 gives Z, so callers check the range
    // first.
    return a == 1 ? p.X : a == 2 ? p.Y : p.Z;
}

bool finite(const ModelPoint& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

bool refuseWithoutMarks(ModelTables& m)
{
    if (m.MarkedPointCount != 0)
        return false;
    // The two preview calls bracket the message, so the preview's topmost state is brought up to
    // date again once the message has been shown.
    m.ui().PreviewNotTopmost();
    ShowNoMarkedPoints(m);
    m.ui().UpdatePreviewTopmost();
    return true;
}

// Takes the tool's result when the file can hold it; otherwise says so and changes nothing.
bool takeIfItFits(ModelTables& m, const std::array<ModelPoint, MaxPoints>& points)
{
    // Only the first PointCount entries are tested, though the whole table is copied.
    if (!fitsFile(points, m.PointCount)) {
        ShowOutOfFileRange(m);
        return false;
    }
    m.ModelPoints = points;
    return true;
}

void scaleAll(ModelTables& m, double factor, const char* status)
{
    // Scales about the origin, not the model's middle: with factor 2 a point at X 3 goes to 6, so
    // a model away from the origin also moves.
    auto points = m.ModelPoints;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p) {
        auto& pt = points[at(p)];
        pt = {pt.X * factor, pt.Y * factor, pt.Z * factor};
    }
    if (!takeIfItFits(m, points))
        return;
    m.ui().ModelChanged(2);
    m.ui().ShowStatus(status, StatusOk);
    m.Modified = true;
}

} // namespace

void RotatePoints(ModelTables& m, int direction, int firstAxis, int secondAxis,
                  const std::array<double, 3>& centre, double degrees)
{
    if (refuseWithoutMarks(m))
        return;
    if (firstAxis < 1 || firstAxis > 3 || secondAxis < 1 || secondAxis > 3)
        return;
    const double theta = direction * degrees * EditorPi / 180;
    // The centre is indexed from 0 while the axes count from 1, so the range check above must come
    // before these reads.
    const double ca = centre[at(firstAxis - 1)];
    const double cb = centre[at(secondAxis - 1)];
    // Turned into a copy first: a numeric failure leaves every point as it was.
    auto points = m.ModelPoints;
    // ok also ends the loop below, so the turning stops at the first point that is not finite.
    bool ok = std::isfinite(theta) && std::isfinite(ca) && std::isfinite(cb);
    for (int i = 0; ok && i < m.PointCount && i < MaxPoints; ++i) {
        if (m.PointMarked[at(i)] == 0)
            continue;
        auto& p = points[at(i)];
        // Both offsets are read before either coordinate is written, because each new coordinate
        // needs both old ones. With axes 1 and 2, centre 0, direction 1 and 90 degrees, the point
        // (1, 0) goes to (0, 1).
        const double da = axis(p, firstAxis) - ca;
        const double db = axis(p, secondAxis) - cb;
        axis(p, firstAxis) = da * std::cos(theta) - db * std::sin(theta) + ca;
        axis(p, secondAxis) = db * std::cos(theta) + da * std::sin(theta) + cb;
        ok = finite(p);
    }
    if (!ok) {
        m.ui().ShowStatus(std::string(InvalidCenter), StatusError);
        m.ui().ModelChanged(2);
        return;
    }
    if (!takeIfItFits(m, points))
        return;
    m.ui().ModelChanged(2);
    m.Modified = true;
}

void ScalePoints(ModelTables& m, int direction, const std::array<double, 3>& centre,
                 const std::array<double, 3>& factors)
{
    if (refuseWithoutMarks(m))
        return;
    auto s = factors;
    // Zero is refused in both directions: it would flatten the points onto the centre, and
    // direction -1 divides by the factors.
    if (s[0] == 0 || s[1] == 0 || s[2] == 0) {
        ShowZeroScale(m);
        m.ui().ModelChanged(2);
        return;
    }
    // Direction -1 undoes a scaling by the same factors: 4 becomes 0.25, so a point 8 from the
    // centre comes to 2.
    if (direction == -1)
        s = {1 / s[0], 1 / s[1], 1 / s[2]};
    auto points = m.ModelPoints;
    bool ok = true;
    for (int i = 0; ok && i < m.PointCount && i < MaxPoints; ++i) {
        if (m.PointMarked[at(i)] == 0)
            continue;
        auto& p = points[at(i)];
        p = {centre[0] + (p.X - centre[0]) * s[0], centre[1] + (p.Y - centre[1]) * s[1],
             centre[2] + (p.Z - centre[2]) * s[2]};
        ok = finite(p);
    }
    if (!ok) {
        m.ui().ShowStatus(std::string(InvalidScaling), StatusError);
        m.ui().ModelChanged(2);
        return;
    }
    if (!takeIfItFits(m, points))
        return;
    m.ui().ModelChanged(2);
    m.Modified = true;
}

void HalveModel(ModelTables& m)
{
    scaleAll(m, 0.5, "Halved size");
}
void DoubleModel(ModelTables& m)
{
    scaleAll(m, 2.0, "Doubled size");
}
void TripleModel(ModelTables& m)
{
    scaleAll(m, 3.0, "Tripled size");
}

void CenterModel(ModelTables& m)
{
    // Stops before ModelPoints[0] is read when there are no points, since that entry starts both
    // bounds below.
    const int n = std::min<int>(m.PointCount, MaxPoints);
    if (n < 1)
        return;
    ModelPoint lo = m.ModelPoints[0], hi = m.ModelPoints[0];
    for (int p = 1; p < n; ++p) {
        const auto& pt = m.ModelPoints[at(p)];
        lo = {std::min(lo.X, pt.X), std::min(lo.Y, pt.Y), std::min(lo.Z, pt.Z)};
        hi = {std::max(hi.X, pt.X), std::max(hi.Y, pt.Y), std::max(hi.Z, pt.Z)};
    }
    // The middle of the bounding box, not the mean of the points: X from 2 to 10 gives 6, and the
    // model then spans -4 to 4 however its points are spread.
    const ModelPoint mid{(lo.X + hi.X) / 2, (lo.Y + hi.Y) / 2, (lo.Z + hi.Z) / 2};
    auto points = m.ModelPoints;
    for (int p = 0; p < n; ++p) {
        auto& pt = points[at(p)];
        pt = {pt.X - mid.X, pt.Y - mid.Y, pt.Z - mid.Z};
    }
    if (!takeIfItFits(m, points))
        return;
    m.ui().ModelChanged(2);
    m.Modified = true;
}

} // namespace corvane::model
