/*
 * Converts rectangles field by field between twips and pixels, and centres one box in another.
 */
#include "corvane/platform/Twips.h"

#include <algorithm>

namespace corvane::platform {

QRect toPixels(const TwipsRect& rect)
{
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width),
            twipsToPixels(rect.height)};
}

TwipsRect toTwips(const QRect& pixels)
{
    return {pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y()), pixelsToTwips(pixels.width()),
            pixelsToTwips(pixels.height())};
}

QPoint centredIn(const QRect& area, const QSize& size)
{
    // A box too large starts at the area's edge: width 100 against 140 gives max(0, -20), so 0.
    const int x = area.x() + std::max(0, (area.width() - size.width()) / 2);
    const int y = area.y() + std::max(0, (area.height() - size.height()) / 2);
    return {x, y};
}

} // namespace corvane::platform
