/*
 * Works out, in twips, where the panels, views and splitters go, without keeping state or touching
 * a widget. layoutPanels comes first: it turns the window's measures and the two splitter settings
 * into a PanelLayout, and singleSize or quadLayout then fit the views into the room between those
 * panels. splitterLimits corrects a splitter through the drag and size rules, with the least left
 * edge from leastPanelLeft. The scale functions decide how much a view shows, and previewPlacement
 * converts its result to pixels.
 */
#include "corvane/trellon/ui/MainLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane::trellon::ui {

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// splitterH counts from the inner right edge, splitterV from the top: an inner width of 12000 and
// a splitterH of 4000 start the right-hand panel at 8000. Later rectangles read earlier ones, so
// the order of the assignments matters.
PanelLayout layoutPanels(const WindowMeasures& w, int splitterH, int splitterV)
{
    // The inner width decides where the right-hand panel starts, so it keeps its width splitterH
    // at the inner right edge whatever frame the desktop draws.
    const int W = w.innerWidth;
    const int H = w.outerHeight;
    PanelLayout p;
    p.OBList = {W - splitterH, design::OBList.top, splitterH - 200, splitterV - design::OBList.top};
    p.Tright = {p.OBList.left, 0, W - p.OBList.left, H - 675 - w.statusHeight};
    p.T0 = {W - design::T0.width - 100, design::T0.top, design::T0.width, design::T0.height};
    p.CaptionsFrame = {W - design::T0.width - design::CaptionsFrame.width - 100, p.T0.top,
                       design::CaptionsFrame.width, design::CaptionsFrame.height};
    p.VertSplitter = {p.Tright.left, splitterV, p.Tright.width, design::VertSplitter.height};
    p.TIso = {p.T0.left, splitterV + design::VertSplitter.height, design::TIso.width,
              design::TIso.height};
    p.TH = {p.T0.left, p.T0.top + p.T0.height, design::THWidth, design::THHeight};
    p.TF = {0, p.Tright.height - design::TFHeight, p.Tright.left - design::ToolPanelsGap,
            design::TFHeight};
    // At the panel's right edge, unless the panel is too narrow for the tools and the frame.
    p.FrameTextured = {
        std::max(design::PolygonToolsRight, p.TF.width - design::FrameTextured.width), 0,
        design::FrameTextured.width, design::FrameTextured.height};
    p.FrameFlat = {p.FrameTextured.left, 0, design::FrameFlat.width, design::FrameFlat.height};
    p.Tleft = {design::Tleft.left, design::Tleft.top, design::Tleft.width,
               p.TF.top - design::Tleft.top};
    p.Tstats = {design::Tstats.left, p.Tleft.height - design::Tstats.height, design::Tstats.width,
                design::Tstats.height};
    p.TBMain = {design::TBMain.left, design::TBMain.top, p.TF.width - 100, design::TBMain.height};
    p.imgSplitter = {p.Tright.left - design::imgSplitter.width, p.Tright.top,
                     design::imgSplitter.width, p.Tright.height};
    return p;
}

TwipsRect singleSize(const WindowMeasures& w, const PanelLayout& p)
{
    return {p.Tleft.width + 50, p.TBMain.height + 50,
            w.innerWidth - (p.Tright.width + p.Tleft.width + 65),
            w.innerHeight - (w.statusHeight + p.TBMain.height + p.TF.height) - 95};
}

// Columns and rows are 100 twips apart. With 7150 twips between the side panels each width is
// (7150 - 150) / 2 = 3500, and b ends at the right-hand panel. The result is indexed by view: XY,
// XZ, ZY, then the isometric one.
ViewRects quadLayout(const WindowMeasures& w, const PanelLayout& p, bool viewOrient)
{
    TwipsRect a{p.Tleft.width + 50, p.TBMain.height + 50,
                (w.innerWidth - (p.Tright.width + p.Tleft.width + 150)) / 2,
                (w.innerHeight - (w.statusHeight + p.TBMain.height + p.TF.height)) / 2 - 95};
    TwipsRect b{a.width + p.Tleft.width + 150, a.top, a.width, a.height};
    TwipsRect c{a.left, p.TBMain.height + a.height + 150, a.width, b.height};
    TwipsRect d{b.left, c.top, a.width, a.height};
    if (viewOrient)
        return {c, a, b, d}; // XY bottom left, XZ top left, ZY top right
    return {a, b, c, d};
}

ViewScale centerViewOrigin(ViewScale s)
{
    s.left = -s.width / 2;
    s.top = -s.height / 2;
    return s;
}

// One unit takes 1000 twips, so a box of 6000 by 4000 shows 6 by 4 units.
ViewScale initialViewScale(const TwipsRect& box)
{
    return {0, 0, box.width / 1000.0, box.height / 1000.0};
}

// Keeps the units per pixel, so a resize shows more or less instead of stretching the picture: a
// width of 8 over 400 pixels becomes 12 over 600. Left and top stay as they were.
ViewScale resizedViewScale(const ViewScale& s, int oldWidthPx, int oldHeightPx, int newWidthPx,
                           int newHeightPx, int twipsPerPixel)
{
    // An empty box or a zero scale gives no ratio to carry over, so the scale starts afresh from
    // the new size.
    if (oldWidthPx <= 0 || oldHeightPx <= 0 || s.width == 0 || s.height == 0)
        return initialViewScale({0, 0, std::max(newWidthPx, 0) * twipsPerPixel,
                                 std::max(newHeightPx, 0) * twipsPerPixel});
    return {s.left, s.top, s.width * std::max(newWidthPx, 0) / oldWidthPx,
            s.height * std::max(newHeightPx, 0) / oldHeightPx};
}

// Extents count from the centre, hence the half sizes. With 10 by 8, extents 6 and 3 and a factor
// of 1.2, half the width goes 5, 6, 7.2 against 6.25, so the answer is 2.
int zoomOutStepsToFit(double width, double height, double extentH, double extentV, float zoomFactor)
{
    // The current-point circle is 0.1 across the point; a little air beyond it.
    constexpr double Margin = 0.25;
    int steps = 0;
    // A factor of 1 or less would never enlarge the view; the negated test turns NaN away as well.
    if (!(zoomFactor > 1.0f))
        return 0;
    // The height limit wins over fitting: at 100 the steps stop even if a point is still outside.
    while ((width / 2 < extentH + Margin || height / 2 < extentV + Margin) && height < 100) {
        width *= zoomFactor;
        height *= zoomFactor;
        ++steps;
    }
    return steps;
}

ScreenClass screenClass(int screenWidthTwips)
{
    if (screenWidthTwips < 10501)
        return ScreenClass::Small;
    if (screenWidthTwips <= 13000)
        return ScreenClass::Medium;
    return ScreenClass::Large;
}

int dragLeft(int position, int outerWidth)
{
    if (position < SplitLimitH + SplitOffsetH)
        return SplitLimitH + SplitOffsetH;
    if (position > outerWidth - SplitLimitH)
        return outerWidth - SplitLimitH;
    return position;
}

int dragTop(int position, int outerHeight)
{
    if (position < SplitLimitV)
        return SplitLimitV;
    if (position > outerHeight - (SplitOffsetV + SplitLimitV))
        return outerHeight - (SplitOffsetV + SplitLimitV);
    return position;
}

int sizeControlsLeft(int x, int outerWidth)
{
    if (x < 1500)
        return 1500;
    if (x > outerWidth - 1500)
        return outerWidth - 1500;
    return x;
}

int sizeControlsTop(int y, int outerHeight)
{
    if (y < 1500)
        return 1500;
    if (y > outerHeight - 1500)
        return outerHeight - 1500;
    return y;
}

// A position outside the table's bounds is moved to the bound and then put through the drag and
// size rules, so the window's size has the last word. A position within the bounds comes back
// unchanged and unflagged.
SplitterPositions splitterLimits(ScreenClass screen, int left, int top, int outerWidth,
                                 int outerHeight, int leastLeft)
{
    struct Bounds
    {
        int leftMin, leftMax, topMin, topMax;
    };
    static constexpr Bounds Table[3] = {{5445, 7315, 2000, 4900},
                                        {5445, 9175, 2000, MediumVerticalBound},
                                        {5445, 13080, 2000, 9220}};
    Bounds b = Table[static_cast<int>(screen)];
    // Whole tools come before the table's room for the views.
    b.leftMin = std::max(b.leftMin, leastLeft);
    // Raised too, so that it cannot fall below the lower bound: on a medium screen a leastLeft of
    // 9500 makes both bounds 9500.
    b.leftMax = std::max(b.leftMax, leastLeft);
    SplitterPositions s{left, top, false, false};
    const auto adjust = [&] {
        s.left = sizeControlsLeft(dragLeft(s.left, outerWidth), outerWidth);
    };
    const auto adjustV = [&] { s.top = sizeControlsTop(dragTop(s.top, outerHeight), outerHeight); };
    if (s.left < b.leftMin) {
        s.left = b.leftMin;
        s.correctedLeft = true;
        adjust();
    }
    if (s.left > b.leftMax) {
        s.left = b.leftMax;
        s.correctedLeft = true;
        adjust();
    }
    if (s.top < b.topMin) {
        s.top = b.topMin;
        s.correctedTop = true;
        adjustV();
    }
    if (s.top > b.topMax) {
        s.top = b.topMax;
        s.correctedTop = true;
        adjustV();
    }
    return s;
}

// The second term is the upper limit of dragLeft, so the tools cannot ask for an edge beyond it.
int leastPanelLeft(int toolsLeastWidth, int outerWidth)
{
    return std::min(toolsLeastWidth + design::ToolPanelsGap, outerWidth - SplitLimitH);
}

TwipsSize leastClientSize(int toolsLeastWidth, int leftToolsHeight)
{
    // The drag rule keeps the right-hand panel's left edge SplitLimitH before the outer right
    // edge, which lies FrameSide past the inner one.
    return {toolsLeastWidth + design::ToolPanelsGap + SplitLimitH - 2 * FrameSide,
            design::Tleft.top + leftToolsHeight + design::Tstats.height + design::TFHeight +
                design::StatusHeight};
}

namespace {

// The clamp to the signed 16-bit range lets the caller narrow the values without wrapping.
int pixels16(double twips, double twipsPerPixel)
{
    const int v = roundEven(twips / twipsPerPixel);
    return std::clamp(v, -32768, 32767);
}

} // namespace

// At 15 twips per pixel, a window at 0 and 12000 wide with a splitterH of 4000 gives a left edge
// of 8100 twips, 540 pixels, and a width of 3750 twips, 250 pixels.
PixelRect previewPlacement(int windowLeft, int windowTop, int windowWidth, int innerHeight,
                           int statusHeight, int splitterH, int splitterV, double twipsPerPixelX,
                           double twipsPerPixelY)
{
    const int t = splitterV + 1720;
    return {pixels16(windowLeft + windowWidth - splitterH + 100, twipsPerPixelX),
            pixels16(windowTop + t, twipsPerPixelY), pixels16(splitterH - 250, twipsPerPixelX),
            pixels16(innerHeight - t + statusHeight - 50, twipsPerPixelY)};
}

} // namespace corvane::trellon::ui
