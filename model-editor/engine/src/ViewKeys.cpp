// Keys of the flat views and the main window, and the keypad moves of the marked points.
#include "corvane/model/Construction.h"
#include "corvane/model/FileRange.h"
#include "corvane/model/Marking.h"
#include "corvane/model/ModelViews.h"
#include "corvane/platform/Checks.h"

namespace corvane::model {

using platform::checkedAt;

namespace {

// Windows key codes of the keys the views know.
enum Key : int
{
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    A = 65,
    I = 73,
    K = 75,
    L = 76,
    N = 78,
    U = 85,
    V = 86,
    Y = 89,
    Z = 90,
    Pad2 = 98,
    Pad4 = 100,
    Pad6 = 102,
    Pad8 = 104,
    PadPlus = 107,
    PadMinus = 109,
    BracketOpen = 219,
    BracketClose = 221,
};

// Values of the shift argument, where 1 and 2 add up to 3. Other values match none of the four.
constexpr int None = 0, Shift = 1, Ctrl = 2, ShiftCtrl = 3;

// Keys that mark and build, common to the flat and the isometric views; true when handled.
bool markOrBuildKey(ModelTables& m, int key, int shift)
{
    switch (key) {
    case Space:
        // Space counts only without modifiers; with one it is reported as not handled, and the
        // caller goes on looking.
        if (shift != None)
            return false;
        ToggleCurrentPoint(m);
        return true;
    case V:
        switch (shift) {
        case None:
            ToggleCurrentPoint(m);
            return true;
        case Shift:
            MarkAllPoints(m);
            return true;
        case Ctrl:
            MarkCurrentPolygonPoints(m);
            return true;
        case ShiftCtrl:
            MarkMarkedPolygonsPoints(m);
            return true;
        default:
            return false;
        }
    case N:
        switch (shift) {
        case None:
            ToggleCurrentPolygon(m);
            return true;
        case Shift:
            MarkAllPolygons(m);
            return true;
        case Ctrl:
            MarkCurrentPointPolygons(m);
            return true;
        case ShiftCtrl:
            MarkMarkedPointsPolygons(m);
            return true;
        default:
            return false;
        }
    case Insert:
        if (shift == None)
            InsertPoint(m);
        else if (shift == Shift)
            InsertPolygon(m);
        // Insert and Delete count as handled with any modifier, even where neither branch ran, so
        // they never reach the caller's later keys.
        return true;
    case Delete:
        if (shift == None)
            DeletePoints(m);
        else if (shift == Shift)
            DeletePolygons(m);
        return true;
    default:
        return false;
    }
}

// Zoom about the window's centre; the centre's vertical is held as a single, as the window does.
void zoomWindow(platform::DrawSurface& s, double factor)
{
    // The centre is read before the size changes, as it depends on the old edges. A window from 0
    // to 10 with factor 0.5 has its centre at 5 and afterwards runs from 2.5 to 7.5.
    const float cx = static_cast<float>(s.scaleLeft() + s.scaleWidth() / 2);
    const float cy = static_cast<float>(s.scaleTop() + s.scaleHeight() / 2);
    const double w = s.scaleWidth() * factor, h = s.scaleHeight() * factor;
    s.setScaleWidth(w);
    s.setScaleHeight(h);
    s.setScaleLeft(cx - w / 2);
    s.setScaleTop(cy - h / 2);
}

const ModelPolygon* currentPolygon(const ModelTables& m)
{
    // Null when CurrentPolygon names no polygon, so callers test the result before using it.
    if (!isPolygon(m, m.CurrentPolygon))
        return nullptr;
    return &checkedAt(m.ModelPolygons, m.CurrentPolygon);
}

// The current point follows the current polygon's corner PointStepCorner; a polygon without
// corners leaves it.
void pointAtStepCorner(ModelTables& m)
{
    const auto* p = currentPolygon(m);
    if (!p || p->VertexCount <= 0 || p->VertexCount > MaxCorners)
        return;
    // The step corner may be left over from a polygon with more corners: 3 is out of range in a
    // triangle, so it starts again at 0.
    if (m.PointStepCorner < 0 || m.PointStepCorner > p->VertexCount - 1)
        m.PointStepCorner = 0;
    m.CurrentPoint = checkedAt(p->Vertex, m.PointStepCorner);
}

} // namespace

void MovePoints(ModelTables& m, int axis, int step)
{
    // The moves are made in a copy and taken together, so one point outside the file's range keeps
    // all of them in place.
    auto points = m.ModelPoints;
    for (int i = 0; i < std::min<int>(m.PointCount, MaxPoints); ++i)
        if (checkedAt(m.PointMarked, i) == 1) {
            auto& c = axisRef(checkedAt(points, i), axis);
            // The step is signed and counts in units of MoveRate: step -5 at a rate of 0.5 moves a
            // point by -2.5.
            c = static_cast<double>(step) * m.MoveRate + c;
        }
    if (!fitsFile(points, m.PointCount)) {
        ShowOutOfFileRange(m);
        return;
    }
    m.ModelPoints = points;
    m.ui().ModelChanged(2);
    m.Modified = true;
}

void FlatViewKeyDown(ModelTables& m, ViewEditState& vs, ViewHost& host, int key, int shift, int ha,
                     int va, int da)
{
    // In this mode the caller's axes are replaced by 1, 2 and 3, which changes what the keypad
    // moves at the end act on.
    if (host.pmoveMode()) {
        ha = 1;
        va = 2;
        da = 3;
    }
    const int view = m.CurrentView;
    // Only views 0 to 2 have a surface here. Without one the zoom, scroll and grid keys are
    // skipped, and the remaining keys still work.
    platform::DrawSurface* box = view >= 0 && view <= 2 ? host.viewSurface(view) : nullptr;
    const FlatAxes axes = flatViewAxes(view);
    if (box) {
        auto refs = flatGrid(m, view);
        // Working copies: the keys change these, and the values go back into the view through refs
        // after the chain of keys.
        int gridIndex = refs.grid, snapIndex = refs.snap;
        float gridStep = refs.gridValue, snapStep = refs.snapValue;
        int& zoom = host.zoomLevel(view);
        // gridStep is captured by reference, so a repaint after a grid change already draws with
        // the new step.
        const auto repaint = [&] { PaintFlatView(m, vs, host, *box, axes.h, axes.v, gridStep); };
        const auto zoomed = [&](int by) {
            zoom += by;
            host.UpdateItsStatusBar2(zoom, host.viewMoveFactor());
            repaint();
        };
        // Reads the working indexes, so a key must change its index before calling this.
        const auto gridChanged = [&] {
            gridStep = host.gridValue(gridIndex);
            snapStep = host.snapValue(snapIndex);
            host.UpdateItsStatusBar(gridStep, snapStep);
            repaint();
        };
        bool handled = true;
        if ((key == PageUp || key == A) && shift == None) {
            // The limit is tested before the zoom, so the last step may end beyond it. Dividing by
            // the zoom factor shows a smaller part of the model: with a factor of 2, a width of 10
            // becomes 5. The zoom level goes up by one with it.
            if (box->scaleWidth() > 0.1) {
                zoomWindow(*box, 1.0 / host.viewZoomFactor());
                zoomed(1);
            }
        } else if ((key == PageDown || key == Y || key == Z) && shift == None) {
            // The way out is limited by the height, and the level goes down by one.
            if (box->scaleHeight() < 100) {
                zoomWindow(*box, host.viewZoomFactor());
                zoomed(-1);
            }
        } else if (key == Home) {
            // Puts the origin in the middle and keeps the zoom: a width of 20 then runs from -10
            // to 10. Modifiers are not looked at, and the host repaints its views rather than this
            // one alone.
            box->setScaleLeft(-box->scaleWidth() / 2);
            box->setScaleTop(-box->scaleHeight() / 2);
            host.Paintviews();
        } else if (shift == None && (key == Left || key == Right || key == Up || key == Down)) {
            const double step = host.viewMoveFactor();
            // The edge is tested before the step, so a scroll may pass 100 by less than one step
            // and then stops. With a step of 5, a left edge at -98 goes to -103, and the next
            // press does nothing.
            if (key == Left && box->scaleLeft() > -100) {
                box->setScaleLeft(box->scaleLeft() - step);
                repaint();
            } else if (key == Right && box->scaleLeft() < 100) {
                box->setScaleLeft(box->scaleLeft() + step);
                repaint();
            } else if (key == Up && box->scaleTop() > -100) {
                box->setScaleTop(box->scaleTop() - step);
                repaint();
            } else if (key == Down && box->scaleTop() < 100) {
                box->setScaleTop(box->scaleTop() + step);
                repaint();
            }
        } else if (key == BracketOpen && shift == None) {
            // Plain brackets change the snap and shifted ones the grid. The indexes stop at 0 and
            // 9 instead of wrapping round.
            snapIndex = std::max(snapIndex - 1, 0);
            gridChanged();
        } else if (key == BracketOpen && shift == Shift) {
            gridIndex = std::max(gridIndex - 1, 0);
            gridChanged();
        } else if (key == BracketClose && shift == None) {
            snapIndex = std::min(snapIndex + 1, 9);
            gridChanged();
        } else if (key == BracketClose && shift == Shift) {
            gridIndex = std::min(gridIndex + 1, 9);
            gridChanged();
        } else {
            handled = false;
        }
        // Every key stores the working grid and snap back into the view.
        refs.grid = static_cast<std::int16_t>(gridIndex);
        refs.snap = static_cast<std::int16_t>(snapIndex);
        // The values are looked up from the indexes again, so that index and value stay a matching
        // pair in the view.
        refs.gridValue = host.gridValue(gridIndex);
        refs.snapValue = host.snapValue(snapIndex);
        // A key of the view ends here even when a limit kept it from doing anything. The others go
        // on to the marking keys.
        if (handled)
            return;
    }
    if (markOrBuildKey(m, key, shift))
        return;
    // The counts are capped at the table sizes, so the stepping below wraps within the tables.
    const int points = std::min<int>(m.PointCount, MaxPoints);
    const int polygons = std::min<int>(m.PolygonCount, MaxPolygons);
    switch (key) {
    case I: {
        if (shift != None && shift != Shift)
            return;
        const auto* p = currentPolygon(m);
        // A polygon without corners has nothing to step through.
        if (p && p->VertexCount > 0 && p->VertexCount <= MaxCorners) {
            // Steps forwards, or backwards with Shift, round the polygon: with 4 corners, 3 goes
            // on to 0 and 0 goes back to 3.
            int c = m.PointStepCorner + (shift == None ? 1 : -1);
            if (c >= p->VertexCount)
                c = 0;
            if (c < 0)
                c = p->VertexCount - 1;
            m.PointStepCorner = static_cast<std::int16_t>(c);
            // Must follow the new PointStepCorner, from which the current point is taken.
            pointAtStepCorner(m);
        }
        m.ui().ModelChanged(1);
        return;
    }
    case U:
        if (points > 0) {
            // Steps through all points by number and wraps at both ends: of 8 points, 7 is
            // followed by 0. Other modifiers leave the point alone but still refresh.
            if (shift == None)
                m.CurrentPoint =
                    static_cast<std::int16_t>(m.CurrentPoint < points - 1 ? m.CurrentPoint + 1 : 0);
            else if (shift == Shift)
                m.CurrentPoint =
                    static_cast<std::int16_t>(m.CurrentPoint > 0 ? m.CurrentPoint - 1 : points - 1);
        }
        m.ui().ModelChanged(1);
        return;
    case K:
        if (polygons > 0) {
            // Changes the polygon only. The current point stays where it is, unlike with L.
            if (shift == None)
                m.CurrentPolygon = static_cast<std::int16_t>(
                    m.CurrentPolygon < polygons - 1 ? m.CurrentPolygon + 1 : 0);
            else if (shift == Shift)
                m.CurrentPolygon = static_cast<std::int16_t>(
                    m.CurrentPolygon > 0 ? m.CurrentPolygon - 1 : polygons - 1);
        }
        m.ui().ModelChanged(1);
        host.InitPolygonToolbar();
        return;
    case L:
        if (shift != None && shift != Shift)
            return;
        if (polygons > 0) {
            int q = m.CurrentPolygon + (shift == None ? 1 : -1);
            if (q >= polygons)
                q = 0;
            if (q < 0)
                q = polygons - 1;
            m.CurrentPolygon = static_cast<std::int16_t>(q);
            // The current point moves along to the new polygon's step corner, so walking through
            // the polygons keeps the same corner number where the polygon has it.
            pointAtStepCorner(m);
        }
        m.ui().ModelChanged(1);
        host.InitPolygonToolbar();
        return;
    case Pad8:
    case Pad2:
    case Pad6:
    case Pad4:
    case PadPlus:
    case PadMinus: {
        if (shift != None && shift != Shift)
            return;
        const int size = shift == Shift ? 5 : 1;
        // 8 and 2 move along the view's vertical axis, 6 and 4 along its horizontal one, and plus
        // and minus along its depth. Shift makes the step five times as long, so Shift with 2
        // passes -5 on va.
        const int axis = key == Pad8 || key == Pad2 ? va : (key == Pad6 || key == Pad4 ? ha : da);
        const int sign = key == Pad8 || key == Pad6 || key == PadPlus ? 1 : -1;
        MovePoints(m, axis, sign * size);
        return;
    }
    default:
        return;
    }
}

} // namespace corvane::model
