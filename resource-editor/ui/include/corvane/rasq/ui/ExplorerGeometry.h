#pragma once
// Where the explorer's controls go, in twips, as plain functions of the window's outer size and
// the splitter position, so the rules are tested without a window. "Window width/height" are the
// outer size the layout rules were drawn for (frame, caption and menu included); the window turns
// its client area into that size with outerFromClient.
#include "corvane/platform/Twips.h"

#include <optional>
#include <string_view>

namespace corvane::rasq::ui {

using platform::TwipsRect;

inline constexpr int ToolbarButtonSize = 350;
inline constexpr int ToolbarButtonPitch = 420;
inline constexpr int ToolbarButtonTop = 12;
inline constexpr int ProgressLeft = 6312;
inline constexpr int ProgressLabelTop = 0;
inline constexpr int ProgressLabelHeight = 255;
inline constexpr int ProgressBarTop = 240;
inline constexpr int ProgressBarHeight = 195;
inline constexpr int TreeLeft = 120;
inline constexpr int ListTop = 480;
inline constexpr int PreviewStripHeight = 975;
inline constexpr int SplitterWidth = 135;
inline constexpr int StatusBarHeight = 255;
inline constexpr int StartSplitter = 4200;
inline constexpr int MinWindowWidth = 3000;
// Tall enough for the toolbar row, the preview strip and the status bar inside the frame, so that
// the strip's five lines are whole at the smallest size (1500 twips left no room for the strip).
inline constexpr int MinWindowHeight = 2460;

// The frame the rules assume around the client area: 60 twips of border at the left, right and
// bottom, and caption, menu bar and border (690 twips) above the client area.
inline constexpr int FrameSide = 60;
inline constexpr int FrameTop = 690;

// The toolbar button i at its place.
TwipsRect toolbarButton(int index);

// The explorer's controls.
struct ExplorerLayout
{
    TwipsRect blocks{TreeLeft, ListTop, 0, 0};        // HAM_Blocks
    TwipsRect splitter{0, ListTop, SplitterWidth, 0}; // imgSplitter
    int splitterBarHeight = 0;                        // picSplitter's height
    TwipsRect elements{0, ListTop, 0, 0};             // HAM_Elements
    TwipsRect preview{0, 0, 0, PreviewStripHeight};   // HAM_Preview
    int progressWidth = 0;                            // wwbar and wwlabel; 0 = as designed
    int previewButtonsLeft = 0;                       // both PIcon, inside HAM_Preview
    bool operator==(const ExplorerLayout&) const = default;
};

// The outer size a window must at least have; a smaller one is set to this (each side alone).
void enforceMinimumSize(int& width, int& height);

// The splitter position a resize lays out: the stored text's number, 2500 when below 300.
double storedSplitter(std::string_view storedText);

// SizeControls: lays tree, splitter, list and strip around x and clamps x to 1500 .. width-1500
// (the caller stores the value it passed in, before clamping). A size a control cannot take
// (negative) leaves that control as it was.
void SizeControls(ExplorerLayout& layout, double& x, int windowWidth);

// The resize rules (after the minimum size): heights and widths from the outer size, then
// SizeControls with the stored splitter position. The returned value is that position.
// statusHeight is the status bar's real height: the controls end above it whatever it is, and
// the preview strip lies between the list and the status bar, all five of its lines in view.
double resizeLayout(ExplorerLayout& layout, int windowWidth, int windowHeight,
                    std::string_view storedSplitterText, int statusHeight = StatusBarHeight);

// Where the dragged splitter bar goes for a mouse x over the splitter image: 0 .. window width.
int dragBarLeft(int splitterLeft, int mouseX, int windowWidth);

// TI_Adapt's square in screen pixels: 960 x 960 twips, its left edge 1140 twips left of the
// outer right edge, its bottom edge status + 80 twips above the outer bottom edge. Halves round
// to even.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};
PixelRect previewSquare(const TwipsRect& outerScreenTwips, int statusHeight, double twipsPerPixelX,
                        double twipsPerPixelY);

// The outer rectangle (screen twips) the rules see for a client area in screen pixels (client =
// everything below the menu bar, status bar included).
TwipsRect outerFromClient(int clientLeftPx, int clientTopPx, int clientWidthPx, int clientHeightPx);

} // namespace corvane::rasq::ui
