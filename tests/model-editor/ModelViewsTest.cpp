// The views on recording surfaces: what each paint draws where, picks and rubber bands as tables
// of pointer positions, the snap, the keys by view and shift, and the isometric projection.
#include "corvane/model/ModelViews.h"
#include "corvane/model/FileRange.h"
#include "corvane/platform/RecordingSurface.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace corvane::model::test {
namespace {

using platform::DrawOp;
using platform::RecordingSurface;
using platform::Rgb;

// Both tables are looked up by step number, as the grid and snap keys do it. Entry 0 means off,
// and 9 is the last valid step.
constexpr std::array<float, 10> Grids = {0, 0.1f, 0.2f, 0.25f, 0.5f, 1, 2, 5, 10, 20};
constexpr std::array<float, 10> Snaps = {0, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 1, 2, 5};

// Stands in for the window around the views. Boxes 0 to 2 are the flat views and 3 is the
// isometric one; each shows -2 to 2 both ways. Since view y grows downward, a model point at
// height 1 is expected at -1 throughout these tests.
struct TestHost : ViewHost
{
    std::array<std::unique_ptr<RecordingSurface>, 4> boxes;
    std::array<int, 4> zoom{};
    double h = 160, v = 30;
    float zoomFactor = 1.2f, moveFactor = 0.2f;
    bool pmove = false;
    int paintviews = 0, toolbars = 0, busyOn = 0, busyOff = 0;
    std::vector<std::pair<float, float>> status1;
    std::vector<std::pair<int, float>> status2;
    // Starts at -1 so a test can tell boxes that were never set from a centre at the origin.
    std::array<double, 3> centre{-1, -1, -1};

    TestHost()
    {
        for (auto& b : boxes) {
            b = std::make_unique<RecordingSurface>(400, 400);
            b->setScaleLeft(-2);
            b->setScaleTop(-2);
            b->setScaleWidth(4);
            b->setScaleHeight(4);
        }
    }
    platform::DrawSurface* viewSurface(int view) override
    {
        return view >= 0 && view < 4 ? boxes[static_cast<std::size_t>(view)].get() : nullptr;
    }
    RecordingSurface& box(int view) { return *boxes[static_cast<std::size_t>(view)]; }
    void Paintviews() override { ++paintviews; }
    void InitPolygonToolbar() override { ++toolbars; }
    void UpdateItsStatusBar(float g, float s) override { status1.emplace_back(g, s); }
    void UpdateItsStatusBar2(int z, float m) override { status2.emplace_back(z, m); }
    // Counts both directions apart, so a paint that turns the busy pointer on without turning it
    // off shows up.
    void setBusyPointer(bool busy) override { ++(busy ? busyOn : busyOff); }
    void setCentreBoxes(double x, double y, double z) override { centre = {x, y, z}; }
    int& zoomLevel(int view) override { return zoom.at(static_cast<std::size_t>(view)); }
    double& isoAngleH() override { return h; }
    double& isoAngleV() override { return v; }
    float& viewZoomFactor() override { return zoomFactor; }
    float& viewMoveFactor() override { return moveFactor; }
    bool pmoveMode() const override { return pmove; }
    float gridValue(int i) const override { return Grids.at(static_cast<std::size_t>(i)); }
    float snapValue(int i) const override { return Snaps.at(static_cast<std::size_t>(i)); }
};

// Looks up the same table that Views copies into the model, so the tests name a colour by its
// index and do not depend on the colour itself.
Rgb col(int i)
{
    return Rgb::fromVb(DefaultViewColors[static_cast<std::size_t>(i)]);
}

struct Views : Fixture
{
    TestHost host;
    ViewEditState vs;
    Views() { m.ViewColors = DefaultViewColors; }

    // A unit square in the XY plane at z = 0.5 (polygon 0) and a triangle (polygon 1).
    void square()
    {
        point(0, 0, 0.5);
        point(1, 0, 0.5);
        point(1, 1, 0.5);
        point(0, 1, 0.5);
        // The triangle lies in the opposite quadrant, touching the square nowhere, so a pick or a
        // band can reach one of them without the other.
        point(-1, -1, 0);
        point(-1.5, -1, 0);
        point(-1, -1.5, 0);
        polygon({0, 1, 2, 3});
        polygon({4, 5, 6});
    }
    // Keeps the drawing order, so front() is the first operation of that kind and colour. Tests
    // rely on this when they check the width of a certain line.
    std::vector<DrawOp> ops(int view, DrawOp::Kind kind, Rgb c)
    {
        std::vector<DrawOp> out;
        for (const auto& op : host.box(view).ops())
            if (op.kind == kind && op.color == c)
                out.push_back(op);
        return out;
    }
    // Passes the axes of the XY view whatever the current view is. The box that a zoom or pan key
    // acts on is still taken from CurrentView, which the zoom test uses to reach box 2.
    void key(int code, int shift = 0) { FlatViewKeyDown(m, vs, host, code, shift, 1, 2, 3); }
};

// Direction counts: a line drawn from its end to its start does not match. The ends may be off by
// rounding, as views compute partly in float.
bool hasLine(const std::vector<DrawOp>& ops, double x1, double y1, double x2, double y2)
{
    for (const auto& op : ops)
        if (std::abs(op.x1 - x1) < 1e-6 && std::abs(op.y1 - y1) < 1e-6 &&
            std::abs(op.x2 - x2) < 1e-6 && std::abs(op.y2 - y2) < 1e-6)
            return true;
    return false;
}

bool hasCircle(const std::vector<DrawOp>& ops, double x, double y, double r)
{
    for (const auto& op : ops)
        if (std::abs(op.x1 - x) < 1e-6 && std::abs(op.y1 - y) < 1e-6 &&
            std::abs(op.radius - r) < 1e-9)
            return true;
    return false;
}

TEST(FlatViewPaint, EmptyModelDrawsGridAndAxesOnly)
{
    Views f;
    auto& b = f.host.box(0);
    // A small window keeps the number of grid lines low enough to work out by hand.
    b.setScaleLeft(-0.25);
    b.setScaleTop(-0.25);
    b.setScaleWidth(0.5);
    b.setScaleHeight(0.5);
    PaintFlatView(f.m, f.vs, f.host, b, 1, 2, 0.1f);
    ASSERT_EQ(b.ops().front().kind, DrawOp::Clear);
    // floor(-0.25/0.1) = -3 .. floor(0.25/0.1) = 2: six vertical and six horizontal lines, then
    // the two axes at width 2.
    const auto grid = f.ops(0, DrawOp::Line, col(4));
    ASSERT_EQ(grid.size(), 14u);
    EXPECT_NEAR(grid.front().x1, -0.3, 1e-6);
    EXPECT_EQ(grid[12].width, 2);
    EXPECT_EQ(b.count(DrawOp::Circle), 0);
    EXPECT_EQ(f.host.busyOn, 1);
    EXPECT_EQ(f.host.busyOff, 1);
    // The flag left set would make each later paint drop out as nested, and the width left at 2
    // would thicken whatever is drawn next on this box.
    EXPECT_FALSE(f.vs.FlatViewPainting);
    EXPECT_EQ(b.drawWidth(), 1);
}

// The range of grid lines comes from dividing the window's edges by the step, so a step of 0 must
// be caught before that.
TEST(FlatViewPaint, ZeroGridDrawsNeitherGridNorAxes)
{
    Views f;
    PaintFlatView(f.m, f.vs, f.host, f.host.box(0), 1, 2, 0);
    EXPECT_EQ(f.host.box(0).count(DrawOp::Line), 0);
}

TEST(FlatViewPaint, PointsOutlinesCurrentAndNormalInEachView)
{
    // h and v number the model axis shown across and up: 1 is X, 2 is Y, 3 is Z. View 2 has h 3
    // and v 2, so point (1, 1, 0.5) appears at (0.5, -1).
    struct Case
    {
        int view, h, v;
        double p2h, p2v; // point 2 (1, 1, 0.5) on the view
    };
    for (const Case c : {Case{0, 1, 2, 1, -1}, Case{1, 1, 3, 1, -0.5}, Case{2, 3, 2, 0.5, -1}}) {
        SCOPED_TRACE(c.view);
        Views f;
        f.square();
        f.m.CurrentPoint = 2;
        PaintFlatView(f.m, f.vs, f.host, f.host.box(c.view), c.h, c.v, 0);
        EXPECT_TRUE(hasCircle(f.ops(c.view, DrawOp::Circle, col(1)), c.p2h, c.p2v, 0.08));
        EXPECT_EQ(f.ops(c.view, DrawOp::Circle, col(1)).size(), 7u);
        // Outlines: 4 + 3 edges in light grey.
        EXPECT_EQ(f.ops(c.view, DrawOp::Line, col(0)).size(), 7u);
        // The current point gets a larger circle of 0.1 besides its ordinary one of 0.08, which is
        // why the ordinary count above is still 7.
        EXPECT_TRUE(hasCircle(f.ops(c.view, DrawOp::Circle, col(3)), c.p2h, c.p2v, 0.1));
        // Current polygon 0: corner 1 and the closing edge in cyan, the rest green.
        EXPECT_EQ(f.ops(c.view, DrawOp::Circle, col(7)).size(), 1u);
        EXPECT_EQ(f.ops(c.view, DrawOp::Circle, col(2)).size(), 3u);
        EXPECT_EQ(f.ops(c.view, DrawOp::Line, col(2)).size(), 3u);
        EXPECT_EQ(f.ops(c.view, DrawOp::Line, col(7)).size(), 1u);
    }
    // The normal of the square (corners counter-clockwise seen from +Z) is one unit along Z: in
    // the XY view no length, in the XZ view one unit downward on the screen... from corner 0.
    Views f;
    f.square();
    PaintFlatView(f.m, f.vs, f.host, f.host.box(1), 1, 3, 0);
    const auto normal = f.ops(1, DrawOp::Line, col(5));
    ASSERT_EQ(normal.size(), 1u);
    // Corner 0 shows at (0, -0.5). Either end is accepted, so this fixes where the normal starts
    // and that it is one unit long, not the side it points to.
    EXPECT_TRUE(hasLine(normal, 0, -0.5, 0, -1.5) || hasLine(normal, 0, -0.5, 0, 0.5));
}

TEST(FlatViewPaint, HiddenDarkenedMarkedAndCrossMarked)
{
    Views f;
    f.square();
    // The value matters: 1 still outlines the polygon, in the grid's colour, while 2 further down
    // leaves the outline out altogether.
    f.m.PolygonHidden[1] = 1; // darkened triangle
    f.m.PointHidden[5] = 1;
    f.m.PointMarked[5] = 1;
    f.m.PolygonMarked[0] = 1;
    PaintFlatView(f.m, f.vs, f.host, f.host.box(0), 1, 2, 0);
    EXPECT_EQ(f.ops(0, DrawOp::Line, col(4)).size(), 3u);
    // Six of the seven points get the plain circle. Point 5, hidden and marked at once, is missing
    // there but still shows in the mark colour at (-1.5, 1).
    EXPECT_EQ(f.ops(0, DrawOp::Circle, col(1)).size(), 6u);
    EXPECT_TRUE(hasCircle(f.ops(0, DrawOp::Circle, col(6)), -1.5, 1, 0.08));
    const auto marked = f.ops(0, DrawOp::Line, col(6));
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[0].width, 2); // marked and current

    Views g;
    g.square();
    g.m.PolygonHidden[1] = 2;
    g.m.PolygonMarked[1] = 1;
    g.m.CrossMarked = true;
    PaintFlatView(g.m, g.vs, g.host, g.host.box(0), 1, 2, 0);
    EXPECT_EQ(g.ops(0, DrawOp::Line, col(0)).size(), 4u); // hidden triangle not outlined
    const auto cross = g.ops(0, DrawOp::Line, col(6));
    ASSERT_EQ(cross.size(), 3u);
    // With CrossMarked on, a marked polygon gets a line from each corner to the mean of its
    // corners, here about (-1.167, 1.167). The triangle gets its three lines although its outline
    // is hidden.
    const double cx = (-1 - 1.5 - 1) / 3, cy = -(-1 - 1 - 1.5) / 3;
    EXPECT_TRUE(hasLine(cross, -1, 1, cx, cy));
}

TEST(FlatViewPaint, NestedAndInvisiblePaintsAreDropped)
{
    Views f;
    f.square();
    // Set by hand to act as a paint that is still running, as when painting triggers another
    // paint.
    f.vs.FlatViewPainting = true;
    PaintFlatView(f.m, f.vs, f.host, f.host.box(0), 1, 2, 1);
    EXPECT_TRUE(f.host.box(0).ops().empty());
    f.vs.FlatViewPainting = false;
    f.host.box(0).setVisible(false);
    PaintFlatView(f.m, f.vs, f.host, f.host.box(0), 1, 2, 1);
    EXPECT_TRUE(f.host.box(0).ops().empty());
    // The dropped paint must not leave the flag set, or the view would stay blank once it becomes
    // visible again.
    EXPECT_FALSE(f.vs.FlatViewPainting);
}

// While a scale is saved a second save is ignored, so the left edge returns to 1 and not to 10.
// Restoring clears ScaleSaved, which lets the next save take effect.
TEST(FlatViewScale, SaveTwiceRestoresTheFirst)
{
    ViewEditState vs;
    RecordingSurface s(100, 100);
    s.setScaleLeft(1);
    s.setScaleTop(2);
    s.setScaleWidth(3);
    s.setScaleHeight(4);
    SaveScale(vs, s);
    s.setScaleLeft(10);
    SaveScale(vs, s);
    s.setScaleMode(platform::ScaleMode::Pixels);
    RestoreScale(vs, s);
    EXPECT_EQ(s.scaleMode(), platform::ScaleMode::User);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), 1);
    EXPECT_DOUBLE_EQ(s.scaleTop(), 2);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 3);
    EXPECT_DOUBLE_EQ(s.scaleHeight(), 4);
    EXPECT_FALSE(vs.ScaleSaved);
}

TEST(Snap, Table)
{
    struct Case
    {
        float value, step;
        double expected;
    };
    for (const Case c : {Case{0.7f, 0.5f, 0.5},
                         {0.76f, 0.5f, 1.0},
                         {0.25f, 0.5f, 0.5},
                         {-0.25f, 0.5f, 0},
                         {-0.75f, 0.5f, -0.5},
                         {2.5f, 1, 3},
                         {-1.5f, 1, -1},
                         {1.26f, 0.5f, 1.5},
                         {-0.74f, 0.5f, -0.5},
                         {0.3f, 0, 0.3f}}) {
        SCOPED_TRACE(std::to_string(c.value) + " / " + std::to_string(c.step));
        EXPECT_NEAR(SnapToGrid(c.value, c.step), c.expected, 1e-6);
    }
}

// View y is the negated model y, so a press at (1, -1) is on point 2. In the second row points 1
// and 3 are both one unit away and the lower index wins.
TEST(FlatViewMouse, PointPicksAsTable)
{
    struct Case
    {
        int current;
        float x, y; // view coordinates (y downward)
        int expected;
    };
    // Points: 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1), 4 (-1,-1) hidden, 5 (-1.5,-1), 6 (-1,-1.5).
    for (const Case c : {Case{2, 1, -1, 2},   // on the current point: stays
                         Case{0, 0, 0, 1},    // point 0 current takes no part: nearest other
                         Case{3, 0.5f, 0, 0}, // tie between 0 and 1: lower index
                         Case{3, -1, 1, 6},   // hidden 4 nearest: 6 and 5 tie, 5 is... lower
                         Case{3, 5, 5, 3},    // nothing within sqrt(3)
                         Case{3, 1.9f, 0, 1}}) {
        Views f;
        f.square();
        f.m.PointHidden[4] = 1;
        f.m.CurrentPoint = static_cast<std::int16_t>(c.current);
        FlatViewMouseDown(f.m, f.vs, f.host, 1, 0, c.x, c.y, f.host.box(0), 1, 2);
        // On this row points 5 and 6 are both 0.5 from the press, so the lower index 5 is checked
        // in place of the 6 in the table.
        const int expected = c.x == -1 && c.y == 1 ? 5 : c.expected;
        EXPECT_EQ(f.m.CurrentPoint, expected) << c.x << "," << c.y;
        // Each press reports one change of kind 1 and refreshes the toolbar once, even when the
        // current point stays as it was.
        EXPECT_EQ(f.services.refreshes, std::vector<int>{1});
        EXPECT_EQ(f.host.toolbars, 1);
    }
}

TEST(FlatViewMouse, PolygonPickAndBands)
{
    Views f;
    f.square();
    FlatViewMouseDown(f.m, f.vs, f.host, 2, 0, -1.1f, 1.1f, f.host.box(0), 1, 2);
    EXPECT_EQ(f.m.CurrentPolygon, 1);
    // The press below falls in the middle of the square, so only the hidden flag can keep polygon
    // 1 current.
    f.m.PolygonHidden[0] = 1;
    FlatViewMouseDown(f.m, f.vs, f.host, 2, 0, 0.5f, -0.5f, f.host.box(0), 1, 2);
    EXPECT_EQ(f.m.CurrentPolygon, 1); // darkened square is no candidate

    struct Band
    {
        float x0, y0, x1, y1;
        int button;
        std::vector<int> points, polygons;
    };
    // Shift value 2 makes the press start a band: button 1 marks points (drag mode 3), button 2
    // marks polygons (drag mode 4). In the last row the triangle is marked although its corner 4
    // is hidden, while the square, with just corner 0 inside, is not.
    for (const Band& b : {Band{-0.1f, 0.1f, 1, -1, 1, {0, 1, 2, 3}, {}},
                          Band{1, -1, -0.1f, 0.1f, 1, {0, 1, 2, 3}, {}}, // the other way round
                          Band{0, 0, 1, 0, 1, {0, 1}, {}},               // on the border
                          Band{-2, 2, 0, 0, 1, {0, 5, 6}, {}},           // hidden 4 stays
                          Band{-2, 2, 0, 0, 2, {}, {1}}}) {
        Views g;
        g.square();
        g.m.PointHidden[4] = 1;
        FlatViewMouseDown(g.m, g.vs, g.host, b.button, 2, b.x0, b.y0, g.host.box(0), 1, 2);
        EXPECT_EQ(g.m.DragMode, b.button == 1 ? 3 : 4);
        ViewMouseMove(g.m, g.vs, g.host, b.button, 2, b.x1, b.y1, g.host.box(0), 1, 2, 0, 0);
        const auto boxes = g.host.box(0).ops();
        // The press and one move leave two boxes in the log. In invert mode a box drawn again over
        // itself vanishes, so an old band can be taken away without repainting the view.
        ASSERT_EQ(g.host.box(0).count(DrawOp::Box), 2);
        EXPECT_EQ(boxes.back().mode, platform::DrawMode::Invert);
        FlatViewMouseUp(g.m, g.vs, b.button, 2, b.x1, b.y1, 1, 2);
        std::vector<int> points, polygons;
        for (int i = 0; i < g.m.PointCount; ++i)
            if (g.m.PointMarked[static_cast<std::size_t>(i)])
                points.push_back(i);
        for (int q = 0; q < g.m.PolygonCount; ++q)
            if (g.m.PolygonMarked[static_cast<std::size_t>(q)])
                polygons.push_back(q);
        EXPECT_EQ(points, b.points);
        EXPECT_EQ(polygons, b.polygons);
        // The stored count has to agree with the flags; after a polygon band it must still be 0
        // for points.
        EXPECT_EQ(g.m.MarkedPointCount, static_cast<int>(b.points.size()));
        EXPECT_EQ(g.m.DragMode, 0);
    }
}

TEST(FlatViewMouse, DragSnapsInTheViewsAxes)
{
    Views f;
    f.square();
    f.m.CurrentPoint = 2; // (1, 1, 0.5); XZ view shows it at (1, -0.5)
    // Shift value 1 starts a drag of the current point if the press is near it. This press is
    // about 0.32 away; the one at the end of the test, 0.6 away, starts none.
    FlatViewMouseDown(f.m, f.vs, f.host, 1, 1, 1.3f, -0.4f, f.host.box(1), 1, 3);
    EXPECT_EQ(f.m.DragMode, 1);
    const float shown =
        ViewMouseMove(f.m, f.vs, f.host, 1, 1, 1.26f, -0.74f, f.host.box(1), 1, 3, 1, 0.5f);
    // The return value is the height before snapping, with the sign turned back to model
    // direction. The point itself snaps: 1.26 goes to 1.5 and 0.74 to 0.5. Y is the depth axis of
    // this view and must not move.
    EXPECT_FLOAT_EQ(shown, 0.74f);
    EXPECT_DOUBLE_EQ(f.m.ModelPoints[2].X, 1.5);
    EXPECT_DOUBLE_EQ(f.m.ModelPoints[2].Z, 0.5);
    EXPECT_DOUBLE_EQ(f.m.ModelPoints[2].Y, 1);
    EXPECT_EQ(f.host.paintviews, 1);
    ViewMouseMove(f.m, f.vs, f.host, 1, 1, 1.3f, -0.7f, f.host.box(1), 1, 3, 1, 0.5f);
    EXPECT_EQ(f.host.paintviews, 1); // same snapped place: no repaint
    FlatViewMouseUp(f.m, f.vs, 1, 1, 1.3f, -0.7f, 1, 3);
    // Letting go reports kind 2, unlike the kind 1 of a pick.
    EXPECT_EQ(f.services.refreshes.back(), 2);
    EXPECT_EQ(f.m.DragMode, 0);

    // Beyond what the file holds the point stays where it was last.
    Views edge;
    edge.square();
    edge.m.CurrentPoint = 2;
    FlatViewMouseDown(edge.m, edge.vs, edge.host, 1, 1, 1.3f, -0.4f, edge.host.box(1), 1, 3);
    ViewMouseMove(edge.m, edge.vs, edge.host, 1, 1, 32767.5f, -0.5f, edge.host.box(1), 1, 3, 1,
                  0.5f);
    EXPECT_DOUBLE_EQ(edge.m.ModelPoints[2].X, 32767.5);
    // One coordinate out of range refuses the whole move: with (1, 40000) the valid 1 is not taken
    // over either, so X stays at 32767.5.
    for (const auto& [h, v] :
         {std::pair{32768.f, -0.5f}, std::pair{1.f, 40000.f}, std::pair{-40000.f, 1.f}}) {
        ViewMouseMove(edge.m, edge.vs, edge.host, 1, 1, h, v, edge.host.box(1), 1, 3, 1, 0.5f);
        EXPECT_DOUBLE_EQ(edge.m.ModelPoints[2].X, 32767.5) << h << ", " << v;
        EXPECT_DOUBLE_EQ(edge.m.ModelPoints[2].Z, 0.5) << h << ", " << v;
        EXPECT_EQ(edge.services.lastStatus(), OutOfFileRange) << h << ", " << v;
    }

    Views far;
    far.square();
    far.m.CurrentPoint = 2;
    FlatViewMouseDown(far.m, far.vs, far.host, 1, 1, 1.6f, -1, far.host.box(0), 1, 2);
    EXPECT_EQ(far.m.DragMode, 0);
}

// With nothing marked there is no centre: the boxes keep their -1 and a status is shown instead.
// With both points marked the centre is halfway, (0.5, 1, 1.5).
TEST(FlatViewMouse, MarkedCentre)
{
    Views f;
    f.point(0, 0, 0);
    f.point(1, 2, 3);
    ShowMarkedCentre(f.m, f.host);
    EXPECT_EQ(f.host.centre[0], -1);
    EXPECT_FALSE(f.services.statuses.empty());
    f.mark({0, 1});
    ShowMarkedCentre(f.m, f.host);
    EXPECT_EQ(f.host.centre, (std::array<double, 3>{0.5, 1, 1.5}));
}

TEST(FlatViewKeys, ZoomPanGridAndSnap)
{
    Views f;
    f.square();
    auto& b = f.host.box(0);
    // Key 33 zooms in about the middle of the box: the width falls from 4 to 4 / 1.2 and the
    // middle stays at 0. Key 90 undoes the step, and the zoom level follows both.
    f.key(33);
    EXPECT_NEAR(b.scaleWidth(), 4 / 1.2, 1e-5);
    EXPECT_NEAR(b.scaleLeft() + b.scaleWidth() / 2, 0, 1e-5);
    EXPECT_EQ(f.host.zoom[0], 1);
    f.key(90);
    EXPECT_EQ(f.host.zoom[0], 0);
    f.key(33, 2); // Ctrl: nothing
    EXPECT_EQ(f.host.zoom[0], 0);
    // The zoom has limits at both ends. A box 0.1 wide refuses to zoom in and one 100 high refuses
    // to zoom out, and a refused step must leave the zoom level alone.
    b.setScaleWidth(0.1);
    f.key(65);
    EXPECT_EQ(f.host.zoom[0], 0);
    b.setScaleHeight(100);
    f.key(34);
    EXPECT_EQ(f.host.zoom[0], 0);
    // One press pans by the move factor of 0.2, from -99.9 to -100.1. That is past the limit, so
    // the next press changes nothing.
    b.setScaleLeft(-99.9);
    f.key(37);
    EXPECT_NEAR(b.scaleLeft(), -100.1, 1e-5);
    f.key(37);
    EXPECT_NEAR(b.scaleLeft(), -100.1, 1e-5);
    f.key(36, 4); // Home with Alt still centres
    // Centring puts the left edge at minus half the width, here -0.1 / 2. It is also the one key
    // so far that asked for all views to be repainted.
    EXPECT_DOUBLE_EQ(b.scaleLeft(), -0.05);
    EXPECT_EQ(f.host.paintviews, 1);

    // Keys 219 and 221 step the snap down and up, and with shift value 1 the grid. Both stop at
    // the ends, 0 and 9, instead of wrapping, and the looked-up value is stored beside the step
    // number.
    f.m.XYSnap = 0;
    f.key(219);
    EXPECT_EQ(f.m.XYSnap, 0);
    f.key(221);
    f.key(221);
    EXPECT_EQ(f.m.XYSnap, 2);
    EXPECT_FLOAT_EQ(f.m.XYSnapValue, Snaps[2]);
    f.m.XYGrid = 9;
    f.key(221, 1);
    EXPECT_EQ(f.m.XYGrid, 9);
    f.key(219, 1);
    EXPECT_EQ(f.m.XYGrid, 8);
    EXPECT_FLOAT_EQ(f.m.XYGridValue, Grids[8]);
    EXPECT_EQ(f.host.status1.back(), (std::pair<float, float>{Grids[8], Snaps[2]}));

    // Keys act on the current view's box.
    f.m.CurrentView = 2;
    f.key(33);
    EXPECT_EQ(f.host.zoom[2], 1);
    // Not a flat view: view keys do nothing, the others work.
    f.m.CurrentView = 3;
    f.key(33);
    f.key(85);
    EXPECT_EQ(f.host.zoom[3], 0);
    EXPECT_EQ(f.m.CurrentPoint, 1);
}

// The keypad moves marked points along the axes of the view, so key 104 changes Y in view 0 but Z
// in view 1; with pmove on it changes Y there too. Key 107 moves along the depth axis. Shift value
// 1 makes a step five times as long: -5 * 0.1 = -0.5.
TEST(FlatViewKeys, SteppingAndKeypadTable)
{
    struct Case
    {
        int view, key, shift;
        bool pmove;
        int axis;  // 1..3 moved, 0 none
        double by; // in MoveRate steps
    };
    for (const Case c :
         {Case{0, 104, 0, false, 2, 1}, Case{1, 104, 0, false, 3, 1}, Case{1, 107, 0, false, 2, 1},
          Case{2, 102, 0, false, 3, 1}, Case{1, 104, 0, true, 2, 1}, Case{0, 100, 1, false, 1, -5},
          Case{0, 109, 0, false, 3, -1}, Case{0, 98, 2, false, 0, 0}}) {
        Views f;
        f.square();
        f.m.MoveRate = 0.1;
        f.mark({1});
        f.host.pmove = c.pmove;
        const auto axes = flatViewAxes(c.view);
        FlatViewKeyDown(f.m, f.vs, f.host, c.key, c.shift, axes.h, axes.v, axes.depth);
        const ModelPoint before{1, 0, 0.5};
        const auto& p = f.m.ModelPoints[1];
        for (int a = 1; a <= 3; ++a)
            EXPECT_NEAR(axisValue(p, a), axisValue(before, a) + (a == c.axis ? c.by * 0.1 : 0),
                        1e-9)
                << "view " << c.view << " key " << c.key << " axis " << a;
        // The row with shift value 2 moves nothing, so it must not mark the model as modified
        // either.
        EXPECT_EQ(f.m.Modified, c.axis != 0);
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[0].X, 0); // unmarked stays
    }

    Views f;
    f.square();
    // Stepping wraps: back from point 0 leads to 6, the last of seven, and forward from there to
    // 0. Shift value 1 reverses the direction, here and for polygons and corners.
    f.key(85, 1);
    EXPECT_EQ(f.m.CurrentPoint, 6);
    f.key(85);
    EXPECT_EQ(f.m.CurrentPoint, 0);
    f.key(75, 1);
    EXPECT_EQ(f.m.CurrentPolygon, 1);
    f.key(75);
    EXPECT_EQ(f.m.CurrentPolygon, 0);
    f.m.PointStepCorner = 3;
    f.key(76); // onto the triangle: corner 3 does not exist
    EXPECT_EQ(f.m.CurrentPolygon, 1);
    EXPECT_EQ(f.m.PointStepCorner, 0);
    EXPECT_EQ(f.m.CurrentPoint, 4);
    // Corner steps wrap within the polygon and carry the current point along: back from corner 0
    // is corner 2, which is point 6.
    f.key(73, 1);
    EXPECT_EQ(f.m.PointStepCorner, 2);
    EXPECT_EQ(f.m.CurrentPoint, 6);
    f.key(73);
    EXPECT_EQ(f.m.CurrentPoint, 4);
    // A polygon without corners: the corner keys change nothing.
    f.m.ModelPolygons[1].VertexCount = 0;
    // With no corners there is no corner to wrap to and no point to take, so the current point
    // must survive both this key and a later step onto the polygon.
    f.key(73);
    EXPECT_EQ(f.m.CurrentPoint, 4);
    f.key(76); // onto the square
    EXPECT_EQ(f.m.CurrentPoint, 0);
    f.key(76); // onto the empty polygon: the point stays
    EXPECT_EQ(f.m.CurrentPolygon, 1);
    EXPECT_EQ(f.m.CurrentPoint, 0);
    EXPECT_EQ(f.m.PointStepCorner, 0);
    // Marking keys.
    f.key(86, 1);
    EXPECT_EQ(f.m.MarkedPointCount, 7);
    // The empty polygon is marked as well, hence 2.
    f.key(78, 1);
    EXPECT_EQ(f.m.MarkedPolygonCount, 2);
}

// The rows fix a turn by h about the vertical axis, then a tilt by v. Across is x cos h + z sin h,
// and the depth left over, z cos h - x sin h, goes into the height as y cos v + depth sin v.
TEST(IsoView, ProjectionAtAngles)
{
    struct Case
    {
        double h, v;
        ModelPoint p;
        double x, y;
    };
    // The short value of pi is needed here. At 90 degrees the exact one would shift the cosine by
    // about 0.0000013, far more than the tolerance of 1e-9 allows.
    const double r = 3.14159 / 180;
    for (const Case c :
         {Case{0, 0, {1, 2, 3}, 1, 2},
          Case{90, 0, {1, 2, 3}, std::cos(90 * r) + 3 * std::sin(90 * r), 2},
          Case{0, 90, {1, 2, 3}, 1, 2 * std::cos(90 * r) + 3 * std::sin(90 * r)},
          Case{160, 30, {1, 0, 0}, std::cos(160 * r), -std::sin(160 * r) * std::sin(30 * r)}}) {
        const auto q = IsoProject(c.p, c.h, c.v);
        EXPECT_NEAR(q.x, c.x, 1e-9);
        EXPECT_NEAR(q.y, c.y, 1e-9);
    }
    // 90 degrees is near enough to a quarter turn that (1, 2, 3) lands at about (3, 2).
    EXPECT_NEAR(IsoProject({1, 2, 3}, 90, 0).x, 3, 1e-5);
}

TEST(IsoView, PaintOrderAndColours)
{
    Views f;
    f.square();
    // Value 1, which merely darkens an outline in the flat views, removes the polygon here.
    f.m.PolygonHidden[1] = 1;
    f.m.PolygonMarked[0] = 1;
    f.m.PointMarked[4] = 1;
    PaintIsoView(f.m, f.host.box(3), 0, 0);
    const auto& ops = f.host.box(3).ops();
    ASSERT_EQ(ops.front().kind, DrawOp::Clear);
    EXPECT_EQ(f.ops(3, DrawOp::Line, col(0)).size(), 4u); // darkened triangle not drawn
    const auto marked = f.ops(3, DrawOp::Line, col(6));
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[0].width, 2);
    EXPECT_EQ(f.ops(3, DrawOp::Circle, col(6)).size(), 5u); // four corners and point 4
    EXPECT_EQ(f.ops(3, DrawOp::Line, col(2)).size(), 3u);
    EXPECT_EQ(f.ops(3, DrawOp::Line, col(2)).front().width, 1);
    // At angles 0, 0 corner 3 shows at (0, -1) and corner 0 at (0, 0), so this is the closing
    // edge; the circle in the same colour sits on corner 3.
    EXPECT_TRUE(hasLine(f.ops(3, DrawOp::Line, col(7)), 0, -1, 0, 0));
    EXPECT_TRUE(hasCircle(f.ops(3, DrawOp::Circle, col(7)), 0, -1, 0.1));
    // The current point comes last, so nothing else is painted over it.
    EXPECT_EQ(ops.back().color, col(3));
}

// Each key turns by 5 degrees. A sum of 360 becomes 0 and a result below 0 becomes 355, even from
// 2, where the plain difference would be -3. The row from 357 ends at 362, which is kept as it is.
TEST(IsoView, KeysTable)
{
    struct Case
    {
        int key;
        double h0, v0, h1, v1;
    };
    for (const Case c : {Case{37, 355, 30, 0, 30},
                         {39, 0, 30, 355, 30},
                         {39, 2, 30, 355, 30},
                         {37, 357, 30, 362, 30},
                         {40, 0, 355, 0, 0},
                         {38, 0, 0, 0, 355}}) {
        Views f;
        f.host.h = c.h0;
        f.host.v = c.v0;
        IsoViewKeyDown(f.m, f.host, c.key, 0);
        EXPECT_DOUBLE_EQ(f.host.h, c.h1);
        EXPECT_DOUBLE_EQ(f.host.v, c.v1);
    }
    Views f;
    auto& b = f.host.box(3);
    // The limits differ from those of the flat views: here a width of 2 already refuses to zoom
    // in, and a height of 16384 refuses to zoom out.
    b.setScaleWidth(2);
    IsoViewKeyDown(f.m, f.host, 33, 0);
    EXPECT_EQ(f.host.zoom[3], 0);
    b.setScaleWidth(4);
    f.host.zoomFactor = 3;
    IsoViewKeyDown(f.m, f.host, 65, 0);
    EXPECT_EQ(f.host.zoom[3], 1);
    EXPECT_NEAR(b.scaleWidth(), 4 / 1.2, 1e-5); // the factor is set back to 1.2 on entry
    b.setScaleHeight(16384);
    IsoViewKeyDown(f.m, f.host, 34, 0);
    EXPECT_EQ(f.host.zoom[3], 1);
    IsoViewKeyDown(f.m, f.host, 85, 0); // U does nothing here
    EXPECT_EQ(f.m.CurrentPoint, 0);
}

// The reach lies between 1.7 and 1.8 from point 0: the first press picks it, the second leaves the
// current point. Point 1 would be nearer to both, so it is hidden in those two rows.
TEST(IsoView, PicksAndBands)
{
    struct Case
    {
        int current;
        float x, y;
        int expected;
    };
    // Angles 0, 0: the view is the XY view.
    for (const Case c :
         {Case{3, 1.7f, 0, 0}, Case{3, 1.8f, 0, 3}, Case{0, 0, 0, 1}, Case{2, 3, -3, 2}}) {
        Views f;
        f.point(0, 0, 0);
        f.point(0.6, 0, 0);
        f.point(3, 3, 0);
        f.point(-5, -5, 0);
        f.m.PointHidden[1] = c.current == 3 ? 1 : 0;
        f.m.CurrentPoint = static_cast<std::int16_t>(c.current);
        IsoViewMouseDown(f.m, f.vs, f.host, 1, 0, c.x, c.y, 0, 0);
        EXPECT_EQ(f.m.CurrentPoint, c.expected) << c.x;
    }
    // No move is sent between press and release, so the marks must follow from those two positions
    // alone. Either direction encloses the whole square, and the hidden point 0 leaves three
    // marks.
    for (const bool reversed : {false, true}) {
        Views f;
        f.square();
        f.m.PointHidden[0] = 1;
        const float x0 = reversed ? 1.1f : -0.1f, y0 = reversed ? -1.1f : 0.1f;
        IsoViewMouseDown(f.m, f.vs, f.host, 1, 2, x0, y0, 0, 0);
        IsoViewMouseUp(f.m, f.vs, 1, 2, reversed ? -0.1f : 1.1f, reversed ? 0.1f : -1.1f, 0, 0);
        EXPECT_EQ(f.m.PointMarked[0], 0);
        EXPECT_EQ(f.m.MarkedPointCount, 3);
    }
}

} // namespace
} // namespace corvane::model::test
