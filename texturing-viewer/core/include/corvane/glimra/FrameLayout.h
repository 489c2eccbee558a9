#pragma once
// The main window's layout in pixels: the two tool strips along the top, the corner strip along
// the left edge below them and the status bar along the bottom; the information list in the
// bottom-left corner above the status bar, the view (65 % of the width) right of the corner tool
// strip, the browser beside it, and the tool panel right of the information list.
namespace corvane::glimra {

struct PixelRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct FrameMetrics
{
    int clientWidth = 0;
    int clientHeight = 0;
    int upperToolbarHeight = 0; // uppertoolbar
    int lowerToolsHeight = 0;   // LowerTools
    int thirdStripWidth = 0;    // thirdtb
    int statusBarHeight = 0;    // sbStatusBar
};

struct FrameRects
{
    PixelRect listView1; // the model information list
    PixelRect xyView;    // the OpenGL view
    PixelRect obList;    // the browser
    PixelRect xzView;    // the tool panel
    friend bool operator==(const FrameRects&, const FrameRects&) = default;
};

struct AlignedRects
{
    PixelRect upperToolbar; // uppertoolbar
    PixelRect lowerTools;   // LowerTools
    PixelRect thirdStrip;   // thirdtb
    PixelRect statusBar;    // sbStatusBar
    friend bool operator==(const AlignedRects&, const AlignedRects&) = default;
};

// The controls that place themselves by their edge: they take the whole width (the corner strip
// the height between the top strips and the status bar, none when the window is lower).
AlignedRects ViewerAlignedLayout(const FrameMetrics& metrics);

// The width of the browser's texture column: its fitted width, or less when the columns beside it
// would otherwise push the last one (the point counts) past the room the list shows (the list's
// width inside its frame and scroll bar); never below least.
int BrowserTextureColumnWidth(int room, int otherColumns, int fitted, int least);

// The layout from the current places: a control whose new size would be negative keeps its
// place (and later steps read that place), as a failed move is skipped.
FrameRects ViewerFrameLayout(const FrameMetrics& metrics, const FrameRects& current);

} // namespace corvane::glimra
