#pragma once
// The main window's layout rules in twips, as plain functions: the panels placed on every
// resize, the single and quad arrangement of the four views, the view origins, the splitters'
// drag rules and screen-width limits, and the screen rectangle of the embedded preview.
#include "corvane/platform/Twips.h"

#include <array>

namespace corvane::trellon::ui {

using platform::TwipsRect;

// Design sizes the rules start from.
namespace design {
inline constexpr TwipsRect TBMain{0, 0, 14115, 435};
// Wide enough for "WireFrame View (ISO)" in the suite's font (1500 twips cut it short).
inline constexpr TwipsRect CaptionsFrame{9165, 1290, 1950, 435};
inline constexpr TwipsRect Tleft{0, 500, 500, 13035};
inline constexpr TwipsRect Tstats{0, 9840, 495, 3000};
inline constexpr int TFWidth = 10875;
inline constexpr int TFHeight = 1275;
inline constexpr TwipsRect FrameTextured{8580, 0, 2295, 1275};
inline constexpr TwipsRect FrameFlat{6000, 0, 2295, 1275};
// The polygon tools and their step boxes end here: the surface frames never lie over them.
inline constexpr int PolygonToolsRight = 5610;
inline constexpr TwipsRect Tright{13140, 0, 3375, 13455};
inline constexpr TwipsRect T0{13200, 0, 2175, 495};
inline constexpr int THWidth = 2175;
inline constexpr int THHeight = 255;
inline constexpr TwipsRect OBList{13200, 720, 3195, 6075};
inline constexpr TwipsRect VertSplitter{0, 7320, 2085, 100};
inline constexpr TwipsRect TIso{14220, 6900, 2115, 915};
inline constexpr TwipsRect imgSplitter{13080, 0, 125, 13005};
inline constexpr int StatusHeight = 285;
// Between the tool panels and the right-hand panel.
inline constexpr int ToolPanelsGap = 30;
// Around what a tool panel keeps at its right edge, beside its tools.
inline constexpr int RightEdgeGap = 60;
inline constexpr int ClientWidth = 14385;
inline constexpr int ClientHeight = 10185;
} // namespace design

// The frame a window of the editor is measured with: a window's stored outer size is the client
// area plus a border of FrameSide on the left, right and bottom and FrameTop above (title and menu
// bar), whatever the desktop draws.
inline constexpr int FrameSide = 60;
inline constexpr int FrameTop = 615;

// The window's measures: outer size (frame included) and inner size of the client area, twips.
struct WindowMeasures
{
    int outerWidth = 0;
    int outerHeight = 0;
    int innerWidth = 0;
    int innerHeight = 0;
    int statusHeight = design::StatusHeight;
};

// The panels that every resize places.
struct PanelLayout
{
    TwipsRect OBList, Tright, T0, CaptionsFrame, TIso, TH, TF, FrameTextured, FrameFlat, Tleft,
        Tstats, TBMain, imgSplitter, VertSplitter;
};

// The right-hand panel keeps the width splitterH from the inner right edge; the views' area,
// the tool panels and the top bar take what is left.
PanelLayout layoutPanels(const WindowMeasures& w, int splitterH, int splitterV);

// Views: 0 XY, 1 XZ, 2 ZY, 3 ISO.
using ViewRects = std::array<TwipsRect, 4>;
TwipsRect singleSize(const WindowMeasures& w, const PanelLayout& p);
// The 2 by 2 arrangement; viewOrient 1 puts XZ top left, ZY top right, XY bottom left.
ViewRects quadLayout(const WindowMeasures& w, const PanelLayout& p, bool viewOrient);

// A view box's user scale: the scale's size is kept, its origin moves to the centre.
struct ViewScale
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
ViewScale centerViewOrigin(ViewScale s);
// The scale the views start with: one unit per 1000 twips of the box's size at that moment.
ViewScale initialViewScale(const TwipsRect& box);
// The scale of a view box whose inner size changes from old to new pixels: it keeps its units per
// pixel in both directions (its zoom), so a bigger box shows more of the model and never a
// stretched picture. A box without a size or scale before takes the starting scale of its new
// size.
ViewScale resizedViewScale(const ViewScale& s, int oldWidthPx, int oldHeightPx, int newWidthPx,
                           int newHeightPx, int twipsPerPixel);

// The zoom-out steps (each multiplies a centred view window by zoomFactor, as Page Down does)
// after which a model reaching extentH and extentV from the origin on the view's two axes lies
// inside the window with a margin for its point circles; none when it fits already, and no step
// once the window is 100 units high (the keys' limit).
int zoomOutStepsToFit(double width, double height, double extentH, double extentV,
                      float zoomFactor);

// Screen-width classes of the splitter limits.
enum class ScreenClass
{
    Small,  // below 10501 twips
    Medium, // 10501 to 13000
    Large,  // 13001 and more
};
ScreenClass screenClass(int screenWidthTwips);

inline constexpr int SplitLimitH = 2400;
inline constexpr int SplitLimitV = 2000;
inline constexpr int SplitOffsetH = 3050;
inline constexpr int SplitOffsetV = 0;
// The medium screens' lowest place of the horizontal bar under the browser.
inline constexpr int MediumVerticalBound = 6700;

// Drag rules: where a drag bar ends for a mouse position (twips of the window).
int dragLeft(int position, int outerWidth);
int dragTop(int position, int outerHeight);
// The released positions as SizeControls and SizeControlsVert apply them.
int sizeControlsLeft(int x, int outerWidth);
int sizeControlsTop(int y, int outerHeight);

// The splitters as the limits leave them: the screen class's table first, each correction then
// applied as a release at that place (the drag rule and SizeControls). Applied once per resize,
// so a window too small for both rules settles instead of bouncing.
struct SplitterPositions
{
    int left = 0; // imgSplitter left
    int top = 0;  // VertSplitter top
    bool correctedLeft = false;
    bool correctedTop = false;
};
// leastLeft: the right-hand panel never starts left of it, whatever the screen's table allows.
SplitterPositions splitterLimits(ScreenClass screen, int left, int top, int outerWidth,
                                 int outerHeight, int leastLeft = 0);

// Where the right-hand panel starts at the least, so that the tool panels keep their least
// width: as far as the right-hand panel's narrowest place (the drag rule's) allows, in a window
// too narrow for both.
int leastPanelLeft(int toolsLeastWidth, int outerWidth);
// The least client area that holds the tool panels at their least width beside the right-hand
// panel at its narrowest, and above them the left column's tools (leftToolsHeight from its top)
// with the view status under them.
struct TwipsSize
{
    int width = 0;
    int height = 0;
    bool operator==(const TwipsSize&) const = default;
};
TwipsSize leastClientSize(int toolsLeastWidth, int leftToolsHeight);

// The embedded preview's screen rectangle in pixels, from the window's outer left, top and
// width and its inner height (twips) and the screen's twips per pixel.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};
PixelRect previewPlacement(int windowLeft, int windowTop, int windowWidth, int innerHeight,
                           int statusHeight, int splitterH, int splitterV, double twipsPerPixelX,
                           double twipsPerPixelY);

// Round half to even, as the editor turns twips into whole numbers.
int roundEven(double v);

} // namespace corvane::trellon::ui
