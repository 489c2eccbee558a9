#pragma once
// Window geometry of the suite is in twips: 1/1440 inch, 15 twips per logical pixel at 96 dpi.
// Qt's device-pixel ratio takes care of high-dpi screens. The rules here are plain functions;
// TwipsLayout.h places controls with them.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

namespace corvane::platform {

inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A control's rectangle as a window's layout gives it: left, top, width and height in twips.
struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// In pixels, each of the four values converted on its own, as setting a control's Left, Top,
// Width and Height one by one does (so the right edge is not always the converted left + width).
QRect toPixels(const TwipsRect& rect);
// Pixels back to twips (exact: whole pixels are whole multiples of 15 twips).
TwipsRect toTwips(const QRect& pixels);
// The top-left corner that centres a window of that size in an area (the screen's available
// area); halves go to the left and top, and a window larger than the area starts at its edge.
QPoint centredIn(const QRect& area, const QSize& size);

} // namespace corvane::platform
