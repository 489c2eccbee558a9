// What each view draws and what keys and the mouse do inside it: the frame hands every paint and
// input event of a view box here, and these hand it to the engine's view procedures with the
// view's own axes, grid and snap.
#include "corvane/model/ModelViews.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/support/Procedures.h"
#include "corvane/trellon/ui/EditorSettings.h"
#include "corvane/trellon/ui/IconBars.h"
#include "corvane/trellon/ui/MainLayout.h"
#include "corvane/trellon/ui/Views.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace corvane::trellon::ui {

namespace {

// Adapter through which the engine's view procedures reach the form. It holds nothing but a
// reference, so the functions below build one on the stack for each event, and whatever the engine
// changes through it lands directly in the form or its state.
class FormViewHost : public model::ViewHost
{
public:
    explicit FormViewHost(ZoltMainForm& f) : f_(f) {}

    platform::DrawSurface* viewSurface(int view) override
    {
        // The engine counts views from 0 to 3 here, while the functions further down take 1 to 4.
        // An index outside the range gives a null surface instead of reading past ViewBox.
        if (view < 0 || view > 3)
            return nullptr;
        return f_.ViewBox[static_cast<std::size_t>(view)];
    }
    void Paintviews() override { f_.Paintviews(); }
    void InitPolygonToolbar() override
    {
        if (f_.seams.initPolygonToolbar)
            f_.seams.initPolygonToolbar(f_);
    }
    void RefreshAlignment() override
    {
        // With the alignment window closed, or no handler set, the request is dropped.
        if (f_.state().AlignWindowOpen && f_.seams.refreshAlignment)
            f_.seams.refreshAlignment(f_);
    }
    void ResetIconHighlights() override { f_.ResetIconHighlights(); }
    void UpdateItsStatusBar(float grid, float snap) override { f_.UpdateItsStatusBar(grid, snap); }
    void UpdateItsStatusBar2(int zoom, float move) override { f_.UpdateItsStatusBar2(zoom, move); }
    void UpdateItsStatusBar3(double a, double b) override { f_.UpdateItsStatusBar3(a, b); }
    void setBusyPointer(bool busy) override
    {
        // Only the window's own pointer, never an override another window may hold.
        f_.setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    }
    void setCentreBoxes(double x, double y, double z) override { showCentre(f_, x, y, z); }
    // The engine's index counts from 0 and viewZoom counts from 1, so engine view 2 is form view
    // 3. The reference lets the engine change the level in place.
    int& zoomLevel(int view) override { return f_.viewZoom(view + 1); }
    double& isoAngleH() override { return f_.state().IsoHAng; }
    double& isoAngleV() override { return f_.state().IsoVAng; }
    float& viewZoomFactor() override { return f_.state().ViewZoomFactor; }
    float& viewMoveFactor() override { return f_.state().ViewMoveFactor; }
    bool pmoveMode() const override { return f_.state().PmoveMode; }
    float gridValue(int index) const override
    {
        // The index is clamped before the lookup: -1 reads the first entry and TableSize reads the
        // last one, so at() has nothing to throw for.
        return GridValues.at(static_cast<std::size_t>(std::clamp(index, 0, TableSize - 1)));
    }
    float snapValue(int index) const override
    {
        return SnapValues.at(static_cast<std::size_t>(std::clamp(index, 0, TableSize - 1)));
    }

private:
    ZoltMainForm& f_;
};

// Turns a view number from 1 to 4 into its picture box. Any other number gives null, which the
// paint and mouse functions use as their range check.
platform::PictureBox* box(ZoltMainForm& form, int n)
{
    return n >= 1 && n <= 4 ? form.ViewBox[static_cast<std::size_t>(n - 1)] : nullptr;
}

} // namespace

void paintView(ZoltMainForm& form, int n)
{
    auto* b = box(form, n);
    if (!b)
        return;
    auto& s = form.state();
    FormViewHost host(form);
    // The isometric view is taken first because its entry in the view table holds 0 for all three
    // axes; it is drawn from the two angles instead.
    if (n == 4) {
        model::PaintIsoView(s.m, *b, s.IsoHAng, s.IsoVAng);
        return;
    }
    // Each view draws with its own axes, whoever asked for the paint.
    const auto& info = viewInfo(n);
    model::PaintFlatView(s.m, s.views, host, *b, info.h, info.v, form.viewGrid(n));
}

// Resets the scales of all four boxes. The twips pass has to finish first, because the engine's
// scale setting starts from the box size it finds.
void setViewScales(ZoltMainForm& form)
{
    auto& s = form.state();
    FormViewHost host(form);
    // Each box's scale is first its real inner size in twips; the engine's scale setting then
    // makes one view unit 1000 twips of it.
    for (auto* b : form.ViewBox)
        b->setScaleMode(platform::ScaleMode::Twips);
    for (int n = 1; n <= 3; ++n)
        model::SetFlatViewScale(host, *box(form, n), form.viewZoom(n), s.ViewMoveFactor,
                                form.viewGrid(n), form.viewSnap(n));
    // The isometric view has its own zoom level and takes no grid or snap.
    model::SetIsoViewScale(host, *box(form, 4), s.ZoomISO, s.ViewMoveFactor);
}

// Zooms each view by whole steps until the model fits. The extents are the largest distances from
// the origin, not the model's width: points from -2 to 6 give 6, because the view stays centred on
// zero.
void fitViewsToModel(ZoltMainForm& form)
{
    auto& s = form.state();
    const auto& m = s.m;
    for (int n = 1; n <= 4; ++n) {
        double extentH = 0, extentV = 0;
        // The second limit keeps the loop inside the point table even if PointCount is larger than
        // MaxPoints.
        for (int i = 0; i < m.PointCount && i < model::MaxPoints; ++i) {
            const auto& p = m.ModelPoints[static_cast<std::size_t>(i)];
            double h = 0, v = 0;
            if (n == 4) {
                const auto q = model::IsoProject(p, s.IsoHAng, s.IsoVAng);
                h = q.x;
                v = q.y;
            } else {
                h = model::axisValue(p, viewInfo(n).h);
                v = model::axisValue(p, viewInfo(n).v);
            }
            extentH = std::max(extentH, std::abs(h));
            extentV = std::max(extentV, std::abs(v));
        }
        auto* b = box(form, n);
        const int steps = zoomOutStepsToFit(b->scaleWidth(), b->scaleHeight(), extentH, extentV,
                                            s.ViewZoomFactor);
        // The same steps Page Down takes, about the centred origin.
        for (int k = 0; k < steps; ++k) {
            // Both sides grow by the same factor and the origin stays in the middle: with a factor
            // of 1.25, a width of 8 becomes 10 and the left edge becomes -5.
            const double w = b->scaleWidth() * s.ViewZoomFactor;
            const double h = b->scaleHeight() * s.ViewZoomFactor;
            b->setScaleWidth(w);
            b->setScaleHeight(h);
            b->setScaleLeft(-w / 2);
            b->setScaleTop(-h / 2);
        }
        // The stored level drops by one for each step taken, so it keeps in line with the scale
        // just set.
        form.viewZoom(n) -= steps;
    }
}

void viewKeyDown(ZoltMainForm& form, int n, int keyCode, int shift)
{
    auto& s = form.state();
    FormViewHost host(form);
    if (n == 4) {
        model::IsoViewKeyDown(s.m, host, keyCode, shift);
        return;
    }
    // A number outside 1 to 3 falls back to the axes of view 1, so a key press is still handled.
    const auto& info = viewInfo(n >= 1 && n <= 3 ? n : 1);
    model::FlatViewKeyDown(s.m, s.views, host, keyCode, shift, info.h, info.v, info.depth);
    form.keepCurrentSteps();
}

// Keys that reach the form rather than a view box act with axes 1, 2 and 3, the same as the XY
// view.
void formKeyDown(ZoltMainForm& form, int keyCode, int shift)
{
    FormViewHost host(form);
    model::FlatViewKeyDown(form.state().m, form.state().views, host, keyCode, shift, 1, 2, 3);
    form.keepCurrentSteps();
}

void viewMouseDown(ZoltMainForm& form, int n, int button, int shift, double x, double y)
{
    auto* b = box(form, n);
    if (!b)
        return;
    auto& s = form.state();
    FormViewHost host(form);
    if (n == 4) {
        model::IsoViewMouseDown(s.m, s.views, host, button, shift, static_cast<float>(x),
                                static_cast<float>(y), s.IsoHAng, s.IsoVAng);
        return;
    }
    const auto& info = viewInfo(n);
    model::FlatViewMouseDown(s.m, s.views, host, button, shift, static_cast<float>(x),
                             static_cast<float>(y), *b, info.h, info.v);
}

// Passes a pointer move to the engine and returns the vertical value to display, which the form
// writes into its second coordinate label. A view number without a box gives -y and leaves the
// model alone.
double viewMouseMove(ZoltMainForm& form, int n, int button, int shift, double x, double y)
{
    auto* b = box(form, n);
    if (!b)
        return -y;
    auto& s = form.state();
    FormViewHost host(form);
    // The isometric view drags in X and Y by whole units.
    const auto& info = viewInfo(n);
    // The table's zero axes cannot be used for a drag, so the isometric view gets axes 1 and 2
    // here, with a grid and snap of 1.
    const int h = n == 4 ? 1 : info.h, v = n == 4 ? 2 : info.v;
    const float grid = n == 4 ? 1.0f : form.viewGrid(n);
    const float snap = n == 4 ? 1.0f : form.viewSnap(n);
    return model::ViewMouseMove(s.m, s.views, host, button, shift, static_cast<float>(x),
                                static_cast<float>(y), *b, h, v, grid, snap);
}

void viewMouseUp(ZoltMainForm& form, int n, int button, int shift, double x, double y)
{
    // The engine needs no box for a release; this is purely the check that the view number is
    // valid.
    if (!box(form, n))
        return;
    auto& s = form.state();
    if (n == 4) {
        model::IsoViewMouseUp(s.m, s.views, button, shift, static_cast<float>(x),
                              static_cast<float>(y), s.IsoHAng, s.IsoVAng);
        return;
    }
    const auto& info = viewInfo(n);
    model::FlatViewMouseUp(s.m, s.views, button, shift, static_cast<float>(x),
                           static_cast<float>(y), info.h, info.v);
}

} // namespace corvane::trellon::ui
