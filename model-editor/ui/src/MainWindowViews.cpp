// The main window's load, layout on every resize, single and quad arrangement, and the choice
// and highlight of the current view.
#include "corvane/model/BrowserRows.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/trellon/ui/FormSurface.h"
#include "corvane/trellon/ui/MenuCommands.h"
#include "corvane/trellon/ui/NumericBoxes.h"
#include "corvane/trellon/ui/Views.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QLabel>
#include <QLayout>
#include <QMenuBar>

#include <algorithm>
#include <charconv>

namespace corvane::trellon::ui {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// to_chars picks the shortest text that reads back as the same double, so 160 gives "160". It
// writes no terminating null, so the length comes from res.ptr.
std::string shortest(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The picture is made for the icon's present size, so the icon needs its size before this runs. A
// null icon is skipped.
void setIcon(platform::PictureButton* icon, int resource, bool latched)
{
    if (!icon)
        return;
    icon->setPictures(iconPicture(iconResource(resource), icon->size()));
    icon->setBorder(latched);
    icon->setBackColor(latched ? QColor(255, 255, 255) : QPalette().button().color());
}

} // namespace

namespace {

// This Qt property ties keepAtRightEdge to the two measuring functions below; a control that never
// got it reads as false.
constexpr char KeptAtRightEdge[] = "keptAtRightEdge";

} // namespace

void keepAtRightEdge(QWidget& control)
{
    control.setProperty(KeptAtRightEdge, true);
}

// Gives the right end in pixels, 0 for an empty panel. Controls kept at the right edge are left
// out because toolPanelsLeastWidth adds their width itself.
int toolsRight(const QWidget& panel)
{
    int right = 0;
    for (const auto* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !w->property(KeptAtRightEdge).toBool())
            right = std::max(right, w->geometry().right() + 1);
    return right;
}

// The result is the widest need among the panels in TF, in twips. Tools ending at 600 pixels with
// a 100 pixel control at the right edge need 700 pixels, converted, plus two gaps; without such a
// control one gap is added.
int ZoltMainForm::toolPanelsLeastWidth() const
{
    int least = 0;
    for (const auto* panel : TF) {
        int kept = 0;
        for (const auto* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->property(KeptAtRightEdge).toBool())
                kept = std::max(kept, w->width());
        const int gaps = kept ? 2 * design::RightEdgeGap : design::RightEdgeGap;
        least = std::max(least, platform::pixelsToTwips(toolsRight(*panel) + kept) + gaps);
    }
    return least;
}

int ZoltMainForm::leastPanelLeft() const
{
    // The ui:: is needed because this member hides the free function of the same name.
    return ui::leastPanelLeft(toolPanelsLeastWidth(), measures().outerWidth);
}

// View numbers start at 1: XY, XZ, ZY. Any other number, such as 4 for the isometric view, gets 1.
float ZoltMainForm::viewGrid(int n) const
{
    const auto& m = state_.m;
    return n == 1 ? m.XYGridValue : n == 2 ? m.XZGridValue : n == 3 ? m.ZYGridValue : 1.0f;
}

float ZoltMainForm::viewSnap(int n) const
{
    const auto& m = state_.m;
    return n == 1 ? m.XYSnapValue : n == 2 ? m.XZSnapValue : n == 3 ? m.ZYSnapValue : 1.0f;
}

// The reference points into the state, so a caller can change the level through it. Any number
// other than 1 to 3 means the isometric view.
int& ZoltMainForm::viewZoom(int n)
{
    auto& s = state_;
    return n == 1 ? s.ZoomXY : n == 2 ? s.ZoomXZ : n == 3 ? s.ZoomZY : s.ZoomISO;
}

// The order carries this method: panels are laid out before the views, views get their size before
// their scales, and the scales are set before the origins are centred and the model is fitted.
void ZoltMainForm::load()
{
    auto& s = state_;
    auto& m = s.m;
    // While this is set, formResize places the panels but leaves the views alone, as their scales
    // may not be set yet.
    s.FormLoading = true;
    resize(platform::twipsToPixels(design::ClientWidth),
           platform::twipsToPixels(design::ClientHeight) + menuBar()->sizeHint().height());
    initMoveRateSlider(*this);
    s.SplitterH = s.settings.SplitterH;
    s.SplitterV = s.settings.SplitterV;
    s.ViewZoomFactor = 1.2f;
    s.ViewMoveFactor = 0.2f;
    s.ZoomXY = s.ZoomXZ = s.ZoomZY = s.ZoomISO = 0;
    s.CurrentGrid = 1.0f;
    // The settings hold indexes into GridValues and SnapValues, not the values themselves, and
    // must lie within those tables before load runs.
    const auto grid = [&](int v) {
        return GridValues[static_cast<std::size_t>(s.settings.Grid[static_cast<std::size_t>(v)])];
    };
    const auto snap = [&](int v) {
        return SnapValues[static_cast<std::size_t>(s.settings.Snap[static_cast<std::size_t>(v)])];
    };
    m.XYGrid = static_cast<std::int16_t>(s.settings.Grid[0]);
    m.XZGrid = static_cast<std::int16_t>(s.settings.Grid[1]);
    m.ZYGrid = static_cast<std::int16_t>(s.settings.Grid[2]);
    m.XYSnap = static_cast<std::int16_t>(s.settings.Snap[0]);
    m.XZSnap = static_cast<std::int16_t>(s.settings.Snap[1]);
    m.ZYSnap = static_cast<std::int16_t>(s.settings.Snap[2]);
    m.XYGridValue = grid(0);
    m.XZGridValue = grid(1);
    m.ZYGridValue = grid(2);
    m.XYSnapValue = snap(0);
    m.XZSnapValue = snap(1);
    m.ZYSnapValue = snap(2);
    s.IsoHAng = 160;
    s.IsoVAng = 30;
    support::ApplyFont(this);
    MainStatus->setText(3, qs("V" + ctx().lib.VersionText));

    // The views take their scales from their real size: the client area gets its place in the
    // window now, not only when the window is first shown.
    if (auto* l = QMainWindow::layout())
        l->activate();
    layout = layoutPanels(measures(), s.SplitterH, s.SplitterV);
    applyPanels();
    for (auto* box : ViewBox) {
        box->setBackColor({0, 0, 0});
        box->setBorderStyle(1);
    }
    if (s.InterfaceMode == 0) {
        setIcon(H0Icon[7], 110, false);
        setIcon(H0Icon[8], 111, false);
        SingleSize();
        SetAllViewScales();
        CenterViewOrigins();
        fitViewsToModel(*this);
        for (int v = 1; v < 4; ++v)
            ViewBox[static_cast<std::size_t>(v)]->hide();
        m.CurrentView = 0;
    } else {
        setIcon(H0Icon[7], 109, false);
        setIcon(H0Icon[8], 112, false);
        QuadLayout();
        SetAllViewScales();
        CenterViewOrigins();
        fitViewsToModel(*this);
        // Counts down so that XY comes last and its name, axes, grid and snap are the ones left in
        // the state.
        for (int n = 4; n >= 1; --n)
            ViewType(n);
    }
    ISOInitMenu(*this);
    wirePointToolButtons(*this);
    ModelChanged(2);
    s.FormLoading = false;
}

// Lays out panels, views and preview from the splitter settings, then checks the splitter limits.
// A correction goes through SizeControls or SizeControlsVert, which call back here with inResize_
// set.
void ZoltMainForm::formResize()
{
    if (isMinimized() || !client)
        return;
    auto& s = state_;
    const auto w = measures();
    layout = layoutPanels(w, s.SplitterH, s.SplitterV);
    applyPanels();
    Setricon();
    if (!s.FormLoading) {
        if (s.InterfaceMode == 0) {
            SingleSize();
            CenterViewOrigins();
            ViewType(s.m.CurrentView + 1);
            ReFocusView2();
        } else {
            // Repeats the whole change to quad mode, settings write included. Quadmode clears the
            // frame round the current view, and ReFocusView draws it again.
            Quadmode();
            ReFocusView();
        }
    }
    PlacePreview();
    // The limits correct the splitters once per resize; the layout that follows a correction
    // does not correct again, so a window too small for both rules settles.
    if (inResize_)
        return;
    // The limits look at the place the splitter was released at, the panel's left edge (the
    // grab area lies just left of it): a corrected splitter then passes the next check.
    const auto pos =
        splitterLimits(screenClass(screenWidthTwips()), layout.Tright.left, layout.VertSplitter.top,
                       w.outerWidth, w.outerHeight, leastPanelLeft());
    if (!pos.correctedLeft && !pos.correctedTop)
        return;
    inResize_ = true;
    if (pos.correctedLeft)
        SizeControls(pos.left);
    // SizeControls changes the other splitter only, so pos.top still holds after it.
    if (pos.correctedTop)
        SizeControlsVert(pos.top);
    inResize_ = false;
}

// Takes the panel's left edge but stores its distance from the inner right edge: 8000 in an inner
// width of 12000 is kept as 4000, which layoutPanels turns back into 8000. The tools' least width
// is applied last, so it wins over the 1500 margin.
void ZoltMainForm::SizeControls(int x)
{
    const auto w = measures();
    x = std::max(sizeControlsLeft(x, w.outerWidth), leastPanelLeft());
    state_.SplitterH = w.innerWidth - x;
    support::WriteIni(ctx().lib.ModuleDir, IniFile, "Display", "splitterh",
                      std::to_string(state_.SplitterH));
    // With the flag set, the first formResize lays out without correcting. After an outside call
    // the second pass checks the limits; when formResize itself was the caller, one pass is enough
    // and the recursion ends.
    const bool nested = inResize_;
    inResize_ = true;
    formResize();
    inResize_ = nested;
    if (!nested)
        formResize();
}

// Works as SizeControls does, but y is stored as it is, because splitterV counts from the top.
void ZoltMainForm::SizeControlsVert(int y)
{
    const auto w = measures();
    y = sizeControlsTop(y, w.outerHeight);
    state_.SplitterV = y;
    support::WriteIni(ctx().lib.ModuleDir, IniFile, "Display", "splitterv",
                      std::to_string(state_.SplitterV));
    const bool nested = inResize_;
    inResize_ = true;
    formResize();
    inResize_ = nested;
    if (!nested)
        formResize();
}

void ZoltMainForm::PlacePreview()
{
    if (!client || !preview_->linked())
        return;
    // This is the client area's corner on the screen; the frame is taken off below to reach the
    // window's outer corner.
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const auto w = measures();
    const auto r = previewPlacement(
        platform::pixelsToTwips(origin.x()) - FrameSide,
        platform::pixelsToTwips(origin.y()) - FrameTop, w.outerWidth, w.innerHeight, w.statusHeight,
        state_.SplitterH, state_.SplitterV, platform::TwipsPerPixel, platform::TwipsPerPixel);
    // The casts lose nothing, as previewPlacement has clamped the values to 16 bits.
    preview_->command(PreviewPlace, static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                      r.width, static_cast<std::int16_t>(r.height));
}

void ZoltMainForm::placeView(std::size_t v, const TwipsRect& r)
{
    auto* box = ViewBox[v];
    // Has to be read before place changes it, since the new scale is built from the ratio of the
    // two sizes.
    const QSize before = box->innerRect().size();
    place(box, r);
    const QSize after = box->innerRect().size();
    // Until the scales are set the box's scale follows its size in twips by itself.
    if (before == after || box->scaleMode() != platform::ScaleMode::User)
        return;
    const auto s = resizedViewScale(
        {box->scaleLeft(), box->scaleTop(), box->scaleWidth(), box->scaleHeight()}, before.width(),
        before.height(), after.width(), after.height(), platform::TwipsPerPixel);
    box->setScaleWidth(s.width);
    box->setScaleHeight(s.height);
    box->setScaleLeft(s.left);
    box->setScaleTop(s.top);
}

// Hidden boxes are placed too, so that each view has the right size whenever it is shown.
void ZoltMainForm::SingleSize()
{
    const auto r = singleSize(measures(), layout);
    for (std::size_t v = 0; v < 4; ++v)
        placeView(v, r);
}

void ZoltMainForm::QuadLayout()
{
    const auto r = quadLayout(measures(), layout, state_.m.ViewOrient);
    for (std::size_t v = 0; v < 4; ++v)
        placeView(v, r[v]);
}

// The scale's width and height stay, but any shift of the origin is lost: zero returns to the
// middle of each box.
void ZoltMainForm::CenterViewOrigins()
{
    for (auto* box : ViewBox) {
        const auto c = centerViewOrigin(
            {box->scaleLeft(), box->scaleTop(), box->scaleWidth(), box->scaleHeight()});
        box->setScaleLeft(c.left);
        box->setScaleTop(c.top);
    }
}

void ZoltMainForm::SetAllViewScales()
{
    setViewScales(*this);
}

void ZoltMainForm::Singlemode()
{
    auto& s = state_;
    // Has to be 0 before ViewType runs at the end, since ViewType paints in this mode alone.
    s.InterfaceMode = 0;
    setIcon(H0Icon[7], 110, false);
    setIcon(H0Icon[8], 111, false);
    support::WriteIni(ctx().lib.ModuleDir, IniFile, "Interface", "InterfaceMode", "0");
    // The red frame went round a view of the other arrangement: what the new one leaves uncovered
    // of it would stay on the surface.
    client->clearDrawing();
    SingleSize();
    CenterViewOrigins();
    for (int v = 1; v < 4; ++v)
        ViewBox[static_cast<std::size_t>(v)]->hide();
    ViewBox[0]->show();
    s.m.CurrentView = 0;
    // The navigation column acted for the view current before; it now acts for the XY view.
    Setricon();
    ViewType(1);
}

// Leaves CurrentView as it was and draws no frame of its own.
void ZoltMainForm::Quadmode()
{
    auto& s = state_;
    s.InterfaceMode = 1;
    setIcon(H0Icon[7], 109, false);
    setIcon(H0Icon[8], 112, false);
    support::WriteIni(ctx().lib.ModuleDir, IniFile, "Interface", "InterfaceMode", "1");
    client->clearDrawing();
    for (auto* box : ViewBox)
        box->show();
    QuadLayout();
    CenterViewOrigins();
    ModelChanged(1);
}

// Makes the labels, icons and drawing axes describe view n, counted from 1. CurrentView is left to
// the callers. A number outside 1 to 4 is reported and changes nothing.
void ZoltMainForm::ViewType(int n)
{
    auto& s = state_;
    if (n < 1 || n > 4) {
        support::ShowError(
            ctx(), {"", "Internal error", "Unknown view type '" + std::to_string(n) + "'."});
        return;
    }
    const auto& info = viewInfo(n);
    s.CurrentViewName = info.name;
    // For the isometric view the axes, grid and snap of the last flat view stay in the state.
    if (n < 4) {
        s.AxisH = info.h;
        s.AxisV = info.v;
        s.AxisDepth = info.depth;
        s.CurrentGrid = viewGrid(n);
        s.CurrentSnap = viewSnap(n);
    }
    // Plain pictures go on all four icons before one is latched. View 2 uses H0Icon[10], with
    // picture 122 when plain and 126 when latched.
    for (int k = 1; k <= 4; ++k)
        setIcon(H0Icon[static_cast<std::size_t>(k + 8)], k + 120, false);
    setIcon(H0Icon[static_cast<std::size_t>(n + 8)], n + 124, true);
    LabelView->setText(qs(s.CurrentViewName));
    if (n < 4) {
        LabelCoordinate1->setText(qs(std::string(1, s.CurrentViewName[0])));
        LabelCoordinate2->setText(qs(std::string(1, s.CurrentViewName[1])));
    } else {
        LabelCoordinate1->clear();
        LabelCoordinate2->clear();
    }
    // The flag set by ReFocusView lasts for one call: it is cleared here, and that call ends
    // before painting.
    if (s.SkipViewRedraw) {
        s.SkipViewRedraw = false;
        return;
    }
    if (s.InterfaceMode == 0)
        paintView(*this, n);
}

// CurrentView counts from 0 and n from 1. It is set before Setricon so that the navigation column
// acts for the new view, and the old frame is cleared before Hilite draws the next one.
void ZoltMainForm::viewGotFocus(int n)
{
    auto& s = state_;
    client->clearDrawing();
    s.m.CurrentView = static_cast<std::int16_t>(n - 1);
    Setricon();
    if (s.InterfaceMode == 1)
        Hilite(n - 1);
    CoordinateZoom->setText(QString::number(viewZoom(n)));
    if (n < 4) {
        UpdateItsStatusBar(viewGrid(n), viewSnap(n));
    } else {
        // The isometric view borrows the grid and snap boxes for its two angles and has no flat
        // coordinates to show.
        UpdateItsStatusBar3(s.IsoHAng, s.IsoVAng);
        Coordinate1->clear();
        Coordinate2->clear();
    }
    ViewType(n);
}

// Single mode paints the current view alone, quad mode each box that is not hidden, and any other
// mode nothing.
void ZoltMainForm::Paintviews()
{
    auto& s = state_;
    if (s.InterfaceMode == 0) {
        const int v = s.m.CurrentView;
        if (v >= 0 && v < 4)
            paintView(*this, v + 1);
        return;
    }
    if (s.InterfaceMode != 1)
        return;
    for (int n = 1; n <= 4; ++n) {
        // Asks whether the box would show once the window does, so boxes count even while the
        // window itself is hidden.
        if (!ViewBox[static_cast<std::size_t>(n - 1)]->isVisibleTo(this))
            continue;
        if (n < 4) {
            const auto& info = viewInfo(n);
            s.AxisH = info.h;
            s.AxisV = info.v;
            s.AxisDepth = info.depth;
        }
        paintView(*this, n);
    }
}

// The frame is drawn on the client surface, outside the box: 30 twips above it and 20 on the other
// sides. A box at 3000, 1000 of 4000 by 3000 gets a frame at 2980, 970 of 4040 by 3050.
void ZoltMainForm::Hilite(int view)
{
    if (view < 0 || view > 3)
        return;
    const auto r = platform::twipsGeometry(*ViewBox[static_cast<std::size_t>(view)]);
    client->drawFrame({r.left - 20, r.top - 30, r.width + 40, r.height + 50});
}

void ZoltMainForm::ReFocusView()
{
    const int v = state_.m.CurrentView;
    if (v < 0 || v > 3)
        return;
    client->clearDrawing();
    auto* box = ViewBox[static_cast<std::size_t>(v)];
    if (!box->hasFocus()) {
        box->setFocus();
        // A window that is not active takes no focus event; the view becomes current all the
        // same, as the focus it will get says.
        if (!box->hasFocus())
            viewGotFocus(v + 1);
    }
    // Needed when the box already had the focus: the frame was cleared above and no focus event
    // comes to draw it again.
    Hilite(v);
    state_.SkipViewRedraw = true;
}

// Serves single mode, so it draws no frame. It needs no substitute for a missing focus event, as
// formResize has already called ViewType.
void ZoltMainForm::ReFocusView2()
{
    const int v = state_.m.CurrentView;
    if (v < 0 || v > 3)
        return;
    client->clearDrawing();
    auto* box = ViewBox[static_cast<std::size_t>(v)];
    if (!box->hasFocus())
        box->setFocus();
}

void ZoltMainForm::keepCurrentSteps()
{
    // The bracket keys step the current flat view's grid and snap; the status shows them after
    // every later toolbar press.
    const int n = state_.m.CurrentView + 1;
    if (n < 1 || n > 3)
        return;
    state_.CurrentGrid = viewGrid(n);
    state_.CurrentSnap = viewSnap(n);
}

// For the isometric view only the labels change, and the angles already shown stay. For a flat
// view the current grid and snap are written back as well.
void ZoltMainForm::SetCaption()
{
    if (state_.m.CurrentView == 3) {
        Label15->setText("H-Ang");
        Label14->setText("V-Ang");
        return;
    }
    Label15->setText("Grid");
    Label14->setText("Snap");
    UpdateItsStatusBar(state_.CurrentGrid, state_.CurrentSnap);
}

// A grid of zero or less reads as Off, while the snap is shown as a number whatever its value.
void ZoltMainForm::UpdateItsStatusBar(float gridLine, float gridMove)
{
    CoordinateGrid->setText(gridLine <= 0 ? QString("Off") : qs(model::FormatValue2(gridLine)));
    CoordinateSnap->setText(qs(support::FormatValue(gridMove)));
}

void ZoltMainForm::UpdateItsStatusBar2(int zoomLevel, float moveFactor)
{
    CoordinateZoom->setText(QString::number(zoomLevel));
    CoordinateMove->setText(qs(model::FormatValue2(moveFactor)));
}

// Writes to the same two boxes as UpdateItsStatusBar, so whichever ran last decides what they
// show.
void ZoltMainForm::UpdateItsStatusBar3(double a, double b)
{
    CoordinateGrid->setText(qs(shortest(a)));
    CoordinateSnap->setText(qs(shortest(b)));
}

} // namespace corvane::trellon::ui
