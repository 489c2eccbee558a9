// The wireframe isometric view: projection, drawing, keys and mouse.
#include "corvane/model/Construction.h"
#include "corvane/model/Marking.h"
#include "corvane/model/ModelViews.h"
#include "corvane/platform/Checks.h"

#include <cmath>

namespace corvane::model {

using platform::checkedAt;

using platform::DrawSurface;
using platform::Rgb;

namespace {

// The angle conversion the view has always used.
constexpr double Pi = 3.14159;

Rgb colour(const ModelTables& m, int index)
{
    return Rgb::fromVb(checkedAt(m.ViewColors, index));
}

int cornerCount(const ModelPolygon& p)
{
    return p.VertexCount < 0 ? 0 : (p.VertexCount > MaxCorners ? MaxCorners : p.VertexCount);
}

// Computes the sines and cosines once, so that a whole paint or pick can project many points with
// the same two angles.
struct Projector
{
    double ca, sa, cb, sb;
    Projector(double angleH, double angleV)
    {
        const double a = angleH * Pi / 180, b = angleV * Pi / 180;
        ca = std::cos(a);
        sa = std::sin(a);
        cb = std::cos(b);
        sb = std::sin(b);
    }
    // Turns the point about the Y axis by the first angle, then tilts it by the second and drops
    // the depth. With both angles 0 the result is X, Y; with 90 and 0 the point (1, 2, 3) lands
    // close to (3, 2).
    IsoPoint operator()(const ModelPoint& p) const
    {
        const double x1 = p.X * ca + p.Z * sa;
        const double z1 = p.Z * ca - p.X * sa;
        return {x1, p.Y * cb + z1 * sb};
    }
};

// A corner number outside the point table is projected from slot 0, so a damaged polygon still
// draws without leaving the table.
IsoPoint cornerAt(const ModelTables& m, const Projector& pr, const ModelPolygon& p, int k)
{
    const int i = checkedAt(p.Vertex, k);
    return pr(checkedAt(m.ModelPoints, i >= 0 && i < MaxPoints ? i : 0));
}

// Averages the projected corners. Projection is linear, so this equals projecting the average
// point; without corners the result stays 0, 0.
IsoPoint centre(const ModelTables& m, const Projector& pr, const ModelPolygon& p)
{
    const int n = cornerCount(p);
    IsoPoint c{0, 0};
    for (int k = 0; k < n; ++k) {
        const auto q = cornerAt(m, pr, p, k);
        c.x += q.x;
        c.y += q.y;
    }
    if (n > 0) {
        c.x /= n;
        c.y /= n;
    }
    return c;
}

// Flips the vertical sign for lines in one place, so callers pass projected points as they are.
// Circles do not go through here and negate y themselves.
void line(DrawSurface& s, IsoPoint a, IsoPoint b, Rgb c)
{
    s.drawLine(a.x, -a.y, b.x, -b.y, c);
}

// A cornerRadius of 0 leaves out the corner circles, which is how the plain polygons are drawn.
void outline(const ModelTables& m, const Projector& pr, DrawSurface& s, const ModelPolygon& p,
             Rgb c, double cornerRadius)
{
    const int n = cornerCount(p);
    for (int k = 0; k < n; ++k) {
        const auto a = cornerAt(m, pr, p, k);
        line(s, a, cornerAt(m, pr, p, (k + 1) % n), c);
        if (cornerRadius > 0)
            s.drawCircle(a.x, -a.y, cornerRadius, c);
    }
}

} // namespace

IsoPoint IsoProject(const ModelPoint& p, double angleH, double angleV)
{
    return Projector(angleH, angleV)(p);
}

// Draws plain polygons, marked polygons, marked points, the current polygon and then the current
// point, so the current items end up on top. There is no early return for an empty model: the
// current point marker is drawn anyway.
void PaintIsoView(ModelTables& m, DrawSurface& s, double angleH, double angleV)
{
    const Projector pr(angleH, angleV);
    const int points = std::min<int>(m.PointCount, MaxPoints);
    const int polygons = std::min<int>(m.PolygonCount, MaxPolygons);
    s.clear();
    // Any hidden state other than 0 removes the polygon here, while the flat views still draw
    // states other than 2.
    for (int q = 0; q < polygons; ++q)
        if (checkedAt(m.PolygonHidden, q) == 0)
            outline(m, pr, s, checkedAt(m.ModelPolygons, q), colour(m, 0), 0);
    for (int q = 0; q < polygons; ++q) {
        if (checkedAt(m.PolygonHidden, q) != 0 || checkedAt(m.PolygonMarked, q) == 0)
            continue;
        const bool current = q == m.CurrentPolygon;
        if (current)
            s.setDrawWidth(2);
        outline(m, pr, s, checkedAt(m.ModelPolygons, q), colour(m, 6), CurrentRadius);
        if (current)
            s.setDrawWidth(1);
    }
    for (int i = 0; i < points; ++i)
        if (checkedAt(m.PointMarked, i) != 0) {
            const auto p = pr(checkedAt(m.ModelPoints, i));
            s.drawCircle(p.x, -p.y, PointRadius, colour(m, 6));
        }
    if (polygons > 0) {
        // A current number outside the table falls back to polygon 0. The fixed table always has
        // that slot, and the loop below is safe for a corner count of 0.
        const auto& cur = checkedAt(
            m.ModelPolygons,
            m.CurrentPolygon >= 0 && m.CurrentPolygon < MaxPolygons ? m.CurrentPolygon : 0);
        const int n = cornerCount(cur);
        for (int k = 0; k < n; ++k) {
            // Both the closing edge and the circle at the last corner take colour 7. The flat
            // views instead give the circle at corner 1 that colour.
            const Rgb c = colour(m, k == n - 1 ? 7 : 2);
            const auto a = cornerAt(m, pr, cur, k);
            line(s, a, cornerAt(m, pr, cur, (k + 1) % n), c);
            s.drawCircle(a.x, -a.y, CurrentRadius, c);
        }
    }
    const auto cp = pr(checkedAt(
        m.ModelPoints, m.CurrentPoint >= 0 && m.CurrentPoint < MaxPoints ? m.CurrentPoint : 0));
    s.drawCircle(cp.x, -cp.y, CurrentRadius, colour(m, 3));
}

// Works on references to the host's angles and zoom level, so a change made here is kept for the
// next key and the next paint.
void IsoViewKeyDown(ModelTables& m, ViewHost& host, int key, int shift)
{
    host.viewZoomFactor() = 1.2f;
    host.viewMoveFactor() = 0.2f;
    DrawSurface* box = host.viewSurface(3);
    double& h = host.isoAngleH();
    double& v = host.isoAngleV();
    int& zoom = host.zoomLevel(3);
    // Without a surface the repaint does nothing, yet the turning keys still change the angles and
    // update the status bar.
    const auto repaint = [&] {
        if (box)
            PaintIsoView(m, *box, h, v);
    };
    const auto turned = [&] {
        repaint();
        host.UpdateItsStatusBar3(h, v);
    };
    // Uses box without a test, so callers have to check it first. The centre is read before the
    // size changes, which keeps the middle of the window in place: left -5 and width 10 with
    // factor 1.2 become left -6 and width 12.
    const auto zoomBy = [&](double factor, int by) {
        const float cx = static_cast<float>(box->scaleLeft() + box->scaleWidth() / 2);
        const float cy = static_cast<float>(box->scaleTop() + box->scaleHeight() / 2);
        const double w = box->scaleWidth() * factor, ht = box->scaleHeight() * factor;
        box->setScaleWidth(w);
        box->setScaleHeight(ht);
        box->setScaleLeft(cx - w / 2);
        box->setScaleTop(cy - ht / 2);
        zoom += by;
        repaint();
        host.UpdateItsStatusBar2(zoom, host.viewMoveFactor());
    };
    // Handled before shift is looked at, so it works with any shift value. It puts the origin in
    // the middle and keeps the zoom.
    if (key == 36) {
        if (box) {
            box->setScaleLeft(-box->scaleWidth() / 2);
            box->setScaleTop(-box->scaleHeight() / 2);
        }
        repaint();
        return;
    }
    if (shift == 0) {
        switch (key) {
        case 33:
        case 65:
            // The limit is tested before the step, so one last step may go past it. Zooming in is
            // bounded by the width and zooming out by the height.
            if (box && box->scaleWidth() > 2)
                zoomBy(1.0 / host.viewZoomFactor(), 1);
            return;
        case 34:
        case 89:
        case 90:
            if (box && box->scaleHeight() < 16384)
                zoomBy(host.viewZoomFactor(), -1);
            return;
        case 37:
            h += 5;
            // The exact comparison works because steps of 5 are exact in a double, as long as the
            // angle began as a multiple of 5. The range is then 0 to 355, and the opposite key
            // goes from 0 to 355.
            if (h == 360)
                h = 0;
            turned();
            return;
        case 39:
            h -= 5;
            if (h < 0)
                h = 355;
            turned();
            return;
        case 40:
            v += 5;
            if (v == 360)
                v = 0;
            turned();
            return;
        case 38:
            v -= 5;
            if (v < 0)
                v = 355;
            turned();
            return;
        case 32:
            ToggleCurrentPoint(m);
            return;
        default:
            break;
        }
    }
    // Reached with shift set, or with shift 0 when no key above matched. Keys 86 and 78 follow one
    // pattern for points and polygons: shift 0 toggles the current item, 1 marks all, and 2 and 3
    // mark from the current or the marked items of the other kind.
    switch (key) {
    case 86:
        switch (shift) {
        case 0:
            ToggleCurrentPoint(m);
            return;
        case 1:
            MarkAllPoints(m);
            return;
        case 2:
            MarkCurrentPolygonPoints(m);
            return;
        case 3:
            MarkMarkedPolygonsPoints(m);
            return;
        default:
            return;
        }
    case 78:
        switch (shift) {
        case 0:
            ToggleCurrentPolygon(m);
            return;
        case 1:
            MarkAllPolygons(m);
            return;
        case 2:
            MarkCurrentPointPolygons(m);
            return;
        case 3:
            MarkMarkedPointsPolygons(m);
            return;
        default:
            return;
        }
    case 45:
        if (shift == 0)
            InsertPoint(m);
        else if (shift == 1)
            InsertPolygon(m);
        return;
    case 46:
        if (shift == 0)
            DeletePoints(m);
        else if (shift == 1)
            DeletePolygons(m);
        return;
    default:
        return;
    }
}

namespace {

// Finds the nearest candidate in projected coordinates. Hidden items are skipped outright, unlike
// in pickNearest, where a hidden first item enters with a distance of 1000.
template <typename Position, typename Candidate>
int isoPick(int count, int current, Position position, Candidate candidate, float x, float y)
{
    double best = 0;
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (!candidate(i) || (i == 0 && current == 0))
            continue;
        const IsoPoint p = position(i);
        const double d = (x - p.x) * (x - p.x) + (y + p.y) * (y + p.y);
        // The test on found lets the first candidate in, since best starts at 0 and means nothing
        // until then. The strict comparison keeps the lower index on a tie.
        if (found < 0 || d < best) {
            best = d;
            found = i;
        }
    }
    // When the current item is itself the nearest, the result is -1 and the selection stays, even
    // if another item is also within reach.
    return found >= 0 && best < PickDistance2 && found != current ? found : -1;
}

} // namespace

void IsoViewMouseDown(ModelTables& m, ViewEditState& vs, ViewHost& host, int button, int shift,
                      float x, float y, double angleH, double angleV)
{
    // The angles must be those of the last paint, or clicks would be measured against places other
    // than the ones on screen.
    const Projector pr(angleH, angleV);
    const int points = std::min<int>(m.PointCount, MaxPoints);
    const int polygons = std::min<int>(m.PolygonCount, MaxPolygons);
    if (button == 1 && shift == 0) {
        const int found = isoPick(
            points, m.CurrentPoint, [&](int i) { return pr(checkedAt(m.ModelPoints, i)); },
            [&](int i) { return checkedAt(m.PointHidden, i) == 0; }, x, y);
        if (found >= 0)
            m.CurrentPoint = static_cast<std::int16_t>(found);
    } else if (button == 2 && shift == 0) {
        const int found = isoPick(
            polygons, m.CurrentPolygon,
            [&](int q) { return centre(m, pr, checkedAt(m.ModelPolygons, q)); },
            [&](int q) { return checkedAt(m.PolygonHidden, q) == 0; }, x, y);
        if (found >= 0)
            m.CurrentPolygon = static_cast<std::int16_t>(found);
    } else if (button == 1 && shift == 1) {
        if (isPoint(m, m.CurrentPoint)) {
            const auto& p = checkedAt(m.ModelPoints, m.CurrentPoint);
            if (std::sqrt((p.X - x) * (p.X - x) + (y + p.Y) * (y + p.Y)) < DragGrabDistance) {
                vs.DragStartX = x;
                vs.DragStartY = -y;
                m.DragMode = 1;
            }
        }
    } else if ((button == 1 || button == 2) && shift == 2) {
        // Stores the start in the model's sign and sets the last corner equal to it, so the box
        // begins with no size. IsoViewMouseUp reads the start and the mode again.
        vs.DragStartX = vs.DragLastX = x;
        vs.DragStartY = vs.DragLastY = -y;
        m.DragMode = button == 1 ? 3 : 4;
    }
    m.ui().ModelChanged(1);
    host.InitPolygonToolbar();
    host.RefreshAlignment();
}

void IsoViewMouseUp(ModelTables& m, ViewEditState& vs, int, int, float x, float y, double angleH,
                    double angleV)
{
    const Projector pr(angleH, angleV);
    const float yt = -y;
    // Taking the minimum and maximum makes the direction of the drag irrelevant: from 5 to 2 gives
    // the range 2 to 5.
    const float x0 = std::min(vs.DragStartX, x), x1 = std::max(vs.DragStartX, x);
    const float y0 = std::min(vs.DragStartY, yt), y1 = std::max(vs.DragStartY, yt);
    const auto inside = [&](IsoPoint p) {
        // Compares as float like the mouse values, with the edges included, so rounding does not
        // push out a point exactly on the border.
        const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
        return px >= x0 && px <= x1 && py >= y0 && py <= y1;
    };
    if (m.DragMode == 1) {
        m.ui().ModelChanged(2);
    } else if (m.DragMode == 3) {
        for (int i = 0; i < std::min<int>(m.PointCount, MaxPoints); ++i)
            if (checkedAt(m.PointHidden, i) == 0 && inside(pr(checkedAt(m.ModelPoints, i))))
                checkedAt(m.PointMarked, i) = 1;
        CountMarkedPoints(m);
        m.ui().ModelChanged(1);
    } else if (m.DragMode == 4) {
        // A polygon is marked when its projected centre lies in the box, even if some corners are
        // outside. Marks already set remain, and the recount has to come after the loop.
        for (int q = 0; q < std::min<int>(m.PolygonCount, MaxPolygons); ++q)
            if (checkedAt(m.PolygonHidden, q) == 0 &&
                inside(centre(m, pr, checkedAt(m.ModelPolygons, q))))
                checkedAt(m.PolygonMarked, q) = 1;
        CountMarkedPolygons(m);
        // Sends 2 when PreviewLinkMode is 0 and 1 otherwise, whereas marking points sends 1 in
        // either case.
        m.ui().ModelChanged(m.PreviewLinkMode == 0 ? 2 : 1);
    }
    m.DragMode = 0;
}

// Divides the size in place like SetFlatViewScale, so calling it twice shrinks the window twice.
// It has no grid or snap step to report.
void SetIsoViewScale(ViewHost& host, DrawSurface& box, int zoomLevel, float moveFactor)
{
    box.setScaleWidth(box.scaleWidth() / 1000);
    box.setScaleHeight(box.scaleHeight() / 1000);
    host.UpdateItsStatusBar2(zoomLevel, moveFactor);
}

} // namespace corvane::model
