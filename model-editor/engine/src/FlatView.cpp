// The flat views: drawing, the mouse and the snap.
#include "corvane/model/FileRange.h"
#include "corvane/model/Marking.h"
#include "corvane/model/ModelViews.h"
#include "corvane/platform/Checks.h"

#include <cmath>
#include <limits>

namespace corvane::model {

using platform::checkedAt;

using platform::DrawSurface;
using platform::Rgb;

namespace {

Rgb colour(const ModelTables& m, int index)
{
    return Rgb::fromVb(checkedAt(m.ViewColors, index));
}

const ModelPoint& corner(const ModelTables& m, const ModelPolygon& p, int k)
{
    const int i = checkedAt(p.Vertex, k);
    // A corner that names no table slot (a table filled by hand) draws at slot 0.
    return checkedAt(m.ModelPoints, i >= 0 && i < MaxPoints ? i : 0);
}

// Clamps the stored count to 0..MaxCorners, so that loops over k stay inside the Vertex table even
// when the count in the polygon is bad.
int cornerCount(const ModelPolygon& p)
{
    return p.VertexCount < 0 ? 0 : (p.VertexCount > MaxCorners ? MaxCorners : p.VertexCount);
}

// The modulo joins the last corner back to corner 0, and with no corners the loop never reaches
// it. Vertical values are negated on the way to the surface; the mouse code negates y to come
// back.
void outline(const ModelTables& m, DrawSurface& s, const ModelPolygon& p, int h, int v, Rgb c)
{
    const int n = cornerCount(p);
    for (int k = 0; k < n; ++k) {
        const auto& a = corner(m, p, k);
        const auto& b = corner(m, p, (k + 1) % n);
        s.drawLine(axisValue(a, h), -axisValue(a, v), axisValue(b, h), -axisValue(b, v), c);
    }
}

struct Centre
{
    double h = 0, v = 0;
};

// Averages the corners on the two shown axes and keeps the model's sign, so callers negate v
// themselves when drawing. A polygon without corners gives 0, 0 instead of a division by zero.
Centre polygonCentre(const ModelTables& m, const ModelPolygon& p, int h, int v)
{
    const int n = cornerCount(p);
    Centre c;
    for (int k = 0; k < n; ++k) {
        c.h += axisValue(corner(m, p, k), h);
        c.v += axisValue(corner(m, p, k), v);
    }
    if (n > 0) {
        c.h /= n;
        c.v /= n;
    }
    return c;
}

// Maps an index outside the table to 0, so that a stale current point or polygon number still
// reads a valid entry.
std::size_t slot(int i, int size)
{
    return static_cast<std::size_t>(i >= 0 && i < size ? i : 0);
}

// Grid lines from the step's multiple at or below `from` to the one at or below `to`; capped so
// that a fine grid over a huge window cannot run away.
void gridLines(double from, double to, float g, const auto& draw)
{
    constexpr double MaxLines = 20000;
    // Counts in whole steps, which keeps rounding errors from adding up along the window. From
    // -2.5 to 2.5 with a step of 1, the lines run from -3 to 2.
    const double first = std::floor(from / g);
    const double last = std::floor(to / g);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > MaxLines)
        return;
    for (double i = first; i <= last; i += 1)
        draw(static_cast<double>(static_cast<float>(i * g)));
}

} // namespace

// Axis numbers are 1 for X, 2 for Y and 3 for Z, as axisValue reads them. Each result holds the
// horizontal axis, the vertical axis and then the one left over; a view number other than 1 or 2
// gives the XY view.
FlatAxes flatViewAxes(int view)
{
    switch (view) {
    case 1:
        return {1, 3, 2};
    case 2:
        return {3, 2, 1};
    default:
        return {1, 2, 3};
    }
}

double axisValue(const ModelPoint& p, int axis)
{
    return axis == 2 ? p.Y : (axis == 3 ? p.Z : p.X);
}

// Must keep the same mapping as axisValue, because ViewMouseMove compares through that one and
// then writes through this one.
double& axisRef(ModelPoint& p, int axis)
{
    return axis == 2 ? p.Y : (axis == 3 ? p.Z : p.X);
}

// Uses the same view numbers as flatViewAxes, with 1 for XZ, 2 for ZY and the rest for XY, so the
// two switches have to change together.
FlatGridRefs flatGrid(ModelTables& m, int view)
{
    switch (view) {
    case 1:
        return {m.XZGrid, m.XZSnap, m.XZGridValue, m.XZSnapValue};
    case 2:
        return {m.ZYGrid, m.ZYSnap, m.ZYGridValue, m.ZYSnapValue};
    default:
        return {m.XYGrid, m.XYSnap, m.XYGridValue, m.XYSnapValue};
    }
}

// Paints from back to front: grid, points, polygons, marked points, marked polygons, current
// polygon, current point and last the normal. Later steps draw over earlier ones, so moving a step
// changes what stays visible.
void PaintFlatView(ModelTables& m, ViewEditState& vs, ViewHost& host, DrawSurface& s, int h, int v,
                   float g)
{
    // A paint requested while one is running is dropped. The returns below this point clear the
    // flag first; one that left it set would keep the view from painting again.
    if (vs.FlatViewPainting)
        return;
    vs.FlatViewPainting = true;
    if (!s.isVisible()) {
        vs.FlatViewPainting = false;
        return;
    }
    host.setBusyPointer(true);
    s.clear();
    // A step of 0 or less leaves out both the grid and the two thick axis lines. Multiples of the
    // step lie evenly around 0, so the horizontal lines need no change of sign.
    if (g > 0) {
        const double L = s.scaleLeft(), W = s.scaleWidth(), T = s.scaleTop(), Ht = s.scaleHeight();
        const Rgb c = colour(m, 4);
        gridLines(L, L + W, g, [&](double x) { s.drawLine(x, T, x, T + Ht, c); });
        gridLines(T, T + Ht, g, [&](double y) { s.drawLine(L, y, L + W, y, c); });
        s.setDrawWidth(2);
        s.drawLine(L, 0, L + W, 0, c);
        s.drawLine(0, T, 0, T + Ht, c);
        s.setDrawWidth(1);
    }
    const int points = std::min<int>(m.PointCount, MaxPoints);
    const int polygons = std::min<int>(m.PolygonCount, MaxPolygons);
    // With an empty model the paint ends after the grid. This keeps the current point marker below
    // from being drawn for table slot 0, which holds no point of the model then.
    if (polygons <= 0 && points <= 0) {
        vs.FlatViewPainting = false;
        host.setBusyPointer(false);
        return;
    }
    for (int i = 0; i < points; ++i) {
        const auto& p = checkedAt(m.ModelPoints, i);
        if (checkedAt(m.PointHidden, i) == 0)
            s.drawCircle(axisValue(p, h), -axisValue(p, v), PointRadius, colour(m, 1));
    }
    for (int q = 0; q < polygons; ++q) {
        const int hidden = checkedAt(m.PolygonHidden, q);
        if (hidden == 2)
            continue;
        // State 0 is drawn in colour 0 and state 2 was skipped above; other states are drawn in
        // colour 4, the one the grid uses.
        outline(m, s, checkedAt(m.ModelPolygons, q), h, v, colour(m, hidden == 0 ? 0 : 4));
    }
    // This pass looks at the mark alone, so a marked point is drawn here even when the first pass
    // left it out as hidden.
    for (int i = 0; i < points; ++i) {
        const auto& p = checkedAt(m.ModelPoints, i);
        if (checkedAt(m.PointMarked, i) != 0)
            s.drawCircle(axisValue(p, h), -axisValue(p, v), PointRadius, colour(m, 6));
    }
    for (int q = 0; q < polygons; ++q) {
        if (checkedAt(m.PolygonMarked, q) == 0)
            continue;
        const auto& poly = checkedAt(m.ModelPolygons, q);
        // Marked polygons show either as an outline, double width for the current one, or with
        // CrossMarked as spokes from the corners to the centre. The width goes back to 1 because
        // the later steps count on it.
        if (!m.CrossMarked) {
            const bool current = q == m.CurrentPolygon;
            if (current)
                s.setDrawWidth(2);
            outline(m, s, poly, h, v, colour(m, 6));
            if (current)
                s.setDrawWidth(1);
        } else {
            const Centre c = polygonCentre(m, poly, h, v);
            for (int k = 0; k < cornerCount(poly); ++k) {
                const auto& a = corner(m, poly, k);
                s.drawLine(axisValue(a, h), -axisValue(a, v), c.h, -c.v, colour(m, 6));
            }
        }
    }
    const auto& cur = m.ModelPolygons[slot(m.CurrentPolygon, MaxPolygons)];
    if (polygons > 0) {
        const int n = cornerCount(cur);
        // Colour 7 shows the direction of the corners: it is used for the circle at corner 1 and
        // for the closing edge. With four corners these are corner 1 and the line from 3 to 0; the
        // rest use colour 2.
        for (int k = 0; k < n; ++k) {
            const auto& a = corner(m, cur, k);
            const auto& b = corner(m, cur, (k + 1) % n);
            s.drawCircle(axisValue(a, h), -axisValue(a, v), CurrentRadius,
                         colour(m, k == 1 ? 7 : 2));
            s.drawLine(axisValue(a, h), -axisValue(a, v), axisValue(b, h), -axisValue(b, v),
                       colour(m, k == n - 1 ? 7 : 2));
        }
    }
    const auto& cp = m.ModelPoints[slot(m.CurrentPoint, MaxPoints)];
    s.drawCircle(axisValue(cp, h), -axisValue(cp, v), CurrentRadius, colour(m, 3));
    // Draws the normal at corner 0 as the cross product of the edges to corner 1 and to the last
    // corner. Corners (0,0,0), (1,0,0) and (0,1,0) give (0,0,1), which appears as a line of length
    // 1 in views showing Z and as a dot in the XY view.
    if (polygons > 0 && cornerCount(cur) > 0) {
        const auto& p0 = corner(m, cur, 0);
        const auto& p1 = corner(m, cur, cornerCount(cur) > 1 ? 1 : 0);
        const auto& pl = corner(m, cur, cornerCount(cur) - 1);
        const double ax = p0.X - p1.X, ay = p0.Y - p1.Y, az = p0.Z - p1.Z;
        const double bx = p0.X - pl.X, by = p0.Y - pl.Y, bz = p0.Z - pl.Z;
        ModelPoint n{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
        const double len = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
        // For a degenerate polygon the vector is zero, so the factor 100 has no effect on it and
        // only avoids dividing by zero. The line then shrinks to the corner itself.
        const double f = len == 0 ? 100 : 1 / len;
        n = {n.X * f, n.Y * f, n.Z * f};
        s.drawLine(axisValue(p0, h), -axisValue(p0, v), axisValue(p0, h) + axisValue(n, h),
                   -axisValue(p0, v) - axisValue(n, v), colour(m, 5));
    }
    vs.FlatViewPainting = false;
    host.setBusyPointer(false);
}

// Divides the scale in place, so it must run once per setup: a width of 8000 becomes 8, and a
// second call would make it 0.008. Left and top are not changed.
void SetFlatViewScale(ViewHost& host, DrawSurface& box, int zoomLevel, float moveFactor,
                      float gridStep, float snapStep)
{
    box.setScaleWidth(box.scaleWidth() / 1000);
    box.setScaleHeight(box.scaleHeight() / 1000);
    host.UpdateItsStatusBar2(zoomLevel, moveFactor);
    host.UpdateItsStatusBar(gridStep, snapStep);
}

void SaveScale(ViewEditState& vs, DrawSurface& s)
{
    // The first save wins until RestoreScale clears the flag, so a repeated call cannot replace
    // the original scale with a temporary one.
    if (vs.ScaleSaved)
        return;
    vs.SavedScaleMode = s.scaleMode();
    vs.SavedScaleHeight = s.scaleHeight();
    vs.SavedScaleLeft = s.scaleLeft();
    vs.SavedScaleWidth = s.scaleWidth();
    vs.SavedScaleTop = s.scaleTop();
    vs.ScaleSaved = true;
}

// Writes back the stored values without testing ScaleSaved, so a SaveScale has to come before it.
void RestoreScale(ViewEditState& vs, DrawSurface& s)
{
    s.setScaleMode(vs.SavedScaleMode);
    s.setScaleHeight(vs.SavedScaleHeight);
    s.setScaleLeft(vs.SavedScaleLeft);
    s.setScaleWidth(vs.SavedScaleWidth);
    s.setScaleTop(vs.SavedScaleTop);
    vs.ScaleSaved = false;
}

// Returns the multiple of step nearest to value, and value itself when step is 0, which also
// avoids the division.
double SnapToGrid(float value, float step)
{
    if (step == 0)
        return value;
    const double q = static_cast<double>(value) / step;
    // A wider quotient than the 16 bits the steps were sized for gives the same answers.
    const double n = std::nearbyint(q);
    const double lo = static_cast<double>(static_cast<float>(n) * step);
    const double hi = static_cast<double>(static_cast<float>(n + 1) * step);
    // The rounded multiple is compared with the one above it, and a tie takes the higher. For 2.5
    // with step 1, n is 2 and both 2 and 3 are 0.5 away, giving 3; for 2.6, n is 3 and 3 beats 4.
    return (hi - value) * (hi - value) <= (lo - value) * (lo - value) ? hi : lo;
}

namespace {

// The pick rule shared by points and polygons: the item at `current` takes part only when it
// is not item 0, a hidden first candidate counts as far away, ties keep the lower index.
template <typename Distance, typename Hidden>
int pickNearest(int count, int current, Distance distance, Hidden hidden)
{
    const int first = current > 0 ? 0 : 1;
    // When item 0 is current, the scan starts at 1; with a single item nothing is left to pick.
    if (first >= count)
        return -1;
    double best = hidden(first) ? 1000 : distance(first);
    int found = first;
    for (int i = first + 1; i < count; ++i) {
        const double d = distance(i);
        if (d < best && !hidden(i)) {
            best = d;
            found = i;
        }
    }
    // The distances are squared, so the limit is compared without taking a root. The result is -1
    // when nothing lies close enough.
    return best < PickDistance2 ? found : -1;
}

void afterMouseDown(ModelTables& m, ViewHost& host)
{
    m.ui().ModelChanged(1);
    host.InitPolygonToolbar();
    host.RefreshAlignment();
}

} // namespace

// Button 1 picks a point and button 2 a polygon. With shift 1, button 1 grabs the current point
// (mode 1); with shift 2, a box starts for points (mode 3) or polygons (mode 4). ViewMouseMove and
// FlatViewMouseUp act on that mode.
void FlatViewMouseDown(ModelTables& m, ViewEditState& vs, ViewHost& host, int button, int shift,
                       float x, float y, DrawSurface&, int h, int v)
{
    const int points = std::min<int>(m.PointCount, MaxPoints);
    const int polygons = std::min<int>(m.PolygonCount, MaxPolygons);
    if (button == 1 && shift == 0) {
        const int found = pickNearest(
            points, m.CurrentPoint,
            [&](int i) {
                const auto& p = checkedAt(m.ModelPoints, i);
                // The mouse y has the opposite sign to model values, so adding it gives the
                // difference: a point at height 3 is drawn at -3, and a click there yields 0.
                const double dh = axisValue(p, h) - x, dv = axisValue(p, v) + y;
                return dh * dh + dv * dv;
            },
            [&](int i) { return checkedAt(m.PointHidden, i) != 0; });
        if (found >= 0 && found != m.CurrentPoint && points > 1)
            m.CurrentPoint = static_cast<std::int16_t>(found);
    } else if (button == 1 && shift == 1) {
        const auto& p = m.ModelPoints[slot(m.CurrentPoint, MaxPoints)];
        const double dh = axisValue(p, h) - x, dv = axisValue(p, v) + y;
        if (std::sqrt(dh * dh + dv * dv) < DragGrabDistance) {
            vs.DragStartX = x;
            vs.DragStartY = -y;
            m.DragMode = 1;
        }
    } else if ((button == 1 || button == 2) && shift == 2) {
        // The last corner starts equal to the first, so the first erasing box in ViewMouseMove has
        // no size.
        vs.DragLastX = vs.DragStartX = x;
        vs.DragLastY = vs.DragStartY = -y;
        m.DragMode = button == 1 ? 3 : 4;
    } else if (button == 2 && shift == 0) {
        const int found = pickNearest(
            polygons, m.CurrentPolygon,
            [&](int q) {
                const Centre c = polygonCentre(m, checkedAt(m.ModelPolygons, q), h, v);
                const double dh = c.h - x, dv = c.v + y;
                return dh * dh + dv * dv;
            },
            [&](int q) { return checkedAt(m.PolygonHidden, q) != 0; });
        if (found >= 0 && found != m.CurrentPolygon)
            m.CurrentPolygon = static_cast<std::int16_t>(found);
    }
    afterMouseDown(m, host);
}

// Returns y in the model's sign, whichever mode is active. A point drag changes the table at once,
// while a box drag only draws on the surface.
float ViewMouseMove(ModelTables& m, ViewEditState& vs, ViewHost& host, int, int, float x, float y,
                    DrawSurface& box, int h, int v, float, float snapStep)
{
    host.ResetIconHighlights();
    y = -y;
    if (m.DragMode == 1 && isPoint(m, m.CurrentPoint)) {
        const double sh = SnapToGrid(x, snapStep), sv = SnapToGrid(y, snapStep);
        // A view panned far enough shows places the file cannot hold: the point stays at its
        // last place there, as a tool step would be refused.
        if (!fitsFile(sh) || !fitsFile(sv)) {
            ShowOutOfFileRange(m);
            return y;
        }
        auto& p = checkedAt(m.ModelPoints, m.CurrentPoint);
        // Modified is set before the write, while the old place can still be compared. A drag that
        // stays on the same grid position leaves the model unmodified.
        if (axisValue(p, h) != sh || axisValue(p, v) != sv)
            m.Modified = true;
        axisRef(p, h) = sh;
        axisRef(p, v) = sv;
        // Repaints only when the snapped place changes, so small moves within one grid step cost
        // no painting.
        if (static_cast<float>(sh) != vs.DragLastX || static_cast<float>(sv) != vs.DragLastY) {
            vs.DragLastX = static_cast<float>(sh);
            vs.DragLastY = static_cast<float>(sv);
            host.Paintviews();
        }
    } else if (m.DragMode == 3 || m.DragMode == 4) {
        // Inverting the same pixels twice restores them: the first box removes the previous frame
        // and the second draws the new one. The normal draw mode must return afterwards, or later
        // painting would invert as well.
        box.setDrawMode(platform::DrawMode::Invert);
        box.drawBox(vs.DragStartX, -vs.DragStartY, vs.DragLastX, -vs.DragLastY, Rgb{255, 255, 255});
        box.drawBox(vs.DragStartX, -vs.DragStartY, x, -y, Rgb{255, 255, 255});
        box.setDrawMode(platform::DrawMode::CopyPen);
        vs.DragLastX = x;
        vs.DragLastY = y;
    }
    return y;
}

void FlatViewMouseUp(ModelTables& m, ViewEditState& vs, int, int, float x, float y, int h, int v)
{
    y = -y;
    if (m.DragMode == 1) {
        m.ui().ModelChanged(2);
    } else if (m.DragMode == 3 || m.DragMode == 4) {
        float x0 = vs.DragStartX, y0 = vs.DragStartY;
        // Sorts the box corners so that a drag in any direction works: from 5 to 2, x0 becomes 2
        // and x becomes 5.
        if (x < x0)
            std::swap(x, x0);
        if (y < y0)
            std::swap(y, y0);
        const auto inside = [&](double ph, double pv) {
            // Narrows to float to match the mouse values, so a point lying exactly on the edge of
            // the box counts as inside.
            const float fh = static_cast<float>(ph), fv = static_cast<float>(pv);
            return fh >= x0 && fh <= x && fv >= y0 && fv <= y;
        };
        if (m.DragMode == 3) {
            // The box only adds marks and leaves existing ones alone. The recount must follow the
            // loop, since the marks are written straight into the table.
            for (int i = 0; i < std::min<int>(m.PointCount, MaxPoints); ++i) {
                const auto& p = checkedAt(m.ModelPoints, i);
                if (checkedAt(m.PointHidden, i) == 0 && inside(axisValue(p, h), axisValue(p, v)))
                    checkedAt(m.PointMarked, i) = 1;
            }
            CountMarkedPoints(m);
        } else {
            for (int q = 0; q < std::min<int>(m.PolygonCount, MaxPolygons); ++q) {
                const Centre c = polygonCentre(m, checkedAt(m.ModelPolygons, q), h, v);
                if (checkedAt(m.PolygonHidden, q) == 0 && inside(c.h, c.v))
                    checkedAt(m.PolygonMarked, q) = 1;
            }
            CountMarkedPolygons(m);
        }
        m.ui().ModelChanged(1);
    }
    // Ends the drag in every mode; otherwise later mouse moves would go on dragging.
    m.DragMode = 0;
}

void ShowMarkedCentre(ModelTables& m, ViewHost& host)
{
    double x = 0, y = 0, z = 0;
    int n = 0;
    for (int i = 0; i < std::min<int>(m.PointCount, MaxPoints); ++i) {
        if (checkedAt(m.PointMarked, i) == 0)
            continue;
        const auto& p = checkedAt(m.ModelPoints, i);
        x += p.X;
        y += p.Y;
        z += p.Z;
        ++n;
    }
    // Leaves before the division when nothing is marked. Hidden points that carry a mark do count
    // towards the centre.
    if (n == 0) {
        ShowNoMarkedPoints(m);
        return;
    }
    host.setCentreBoxes(x / n, y / n, z / n);
}

} // namespace corvane::model
