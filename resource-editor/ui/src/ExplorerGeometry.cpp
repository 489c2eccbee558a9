#include "corvane/rasq/ui/ExplorerGeometry.h"

#include "corvane/platform/Twips.h"
#include "corvane/rasq/RasqState.h"

#include <cmath>

namespace corvane::rasq::ui {

namespace {

// A control keeps its old size when the new one is one it cannot take.
void setSize(int& field, double value)
{
    if (value >= 0)
        field = static_cast<int>(std::lround(value));
}

} // namespace

TwipsRect toolbarButton(int index)
{
    return {index * ToolbarButtonPitch + 12, ToolbarButtonTop, ToolbarButtonSize,
            ToolbarButtonSize};
}

void enforceMinimumSize(int& width, int& height)
{
    if (height < MinWindowHeight)
        height = MinWindowHeight;
    if (width < MinWindowWidth)
        width = MinWindowWidth;
}

double storedSplitter(std::string_view storedText)
{
    // Val(): the leading number of the text, 0 when there is none.
    double x = static_cast<double>(support::leadingInteger(storedText));
    if (x < 300)
        x = 2500;
    return x;
}

void SizeControls(ExplorerLayout& l, double& x, int windowWidth)
{
    if (x < 1500)
        x = 1500;
    if (x > windowWidth - 1500)
        x = windowWidth - 1500;
    setSize(l.blocks.width, x - 140);
    l.splitter.left = static_cast<int>(std::lround(x));
    l.elements.left = static_cast<int>(std::lround(x + 40));
    setSize(l.elements.width, windowWidth - (l.blocks.width + 380));
    l.preview.left = l.elements.left;
    l.preview.width = l.elements.width;
    l.splitter.top = l.blocks.top;
    l.splitter.height = l.blocks.height;
}

double resizeLayout(ExplorerLayout& l, int windowWidth, int windowHeight,
                    std::string_view storedSplitterText, int statusHeight)
{
    // The heights were drawn for a status bar of 255 twips; a taller one takes its height from
    // the controls above it instead of covering their bottom.
    const int height = windowHeight - (statusHeight - StatusBarHeight);
    setSize(l.blocks.height, height - 1485);
    setSize(l.elements.height, height - 1485 - l.preview.height);
    setSize(l.elements.width, windowWidth - 2785);
    l.splitter.height = l.blocks.height;
    l.splitterBarHeight = l.blocks.height;
    const long w = std::lround(static_cast<double>(windowWidth - ProgressLeft - 250));
    if (w > 0)
        l.progressWidth = static_cast<int>(w);
    // Right under the list, so that its last line ends where the status bar begins (960 twips
    // above the outer bottom put that line's lower part under the status bar).
    l.preview.top = height - 1005 - l.preview.height;
    double x = storedSplitter(storedSplitterText);
    const double passed = x;
    SizeControls(l, x, windowWidth);
    l.previewButtonsLeft = l.preview.width - 1450;
    return passed;
}

int dragBarLeft(int splitterLeft, int mouseX, int windowWidth)
{
    const int p = splitterLeft + mouseX;
    if (p < 0)
        return 0;
    if (p > windowWidth)
        return windowWidth;
    return p;
}

PixelRect previewSquare(const TwipsRect& o, int statusHeight, double tx, double ty)
{
    // nearbyint rounds halves to even under the default rounding mode, as the original's CInt.
    const auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    return {round((o.left + o.width - 1140) / tx),
            round((o.top + o.height - statusHeight - 1040) / ty), round(960 / tx), round(960 / ty)};
}

TwipsRect outerFromClient(int clientLeftPx, int clientTopPx, int clientWidthPx, int clientHeightPx)
{
    constexpr int t = platform::TwipsPerPixel;
    return {clientLeftPx * t - FrameSide, clientTopPx * t - FrameTop,
            clientWidthPx * t + 2 * FrameSide, clientHeightPx * t + FrameTop + FrameSide};
}

} // namespace corvane::rasq::ui
