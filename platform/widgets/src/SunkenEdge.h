#pragma once
// The sunken edge two pixels wide that Windows draws around a control: the outer ring grey at
// the top and left, white at the bottom and right; the inner ring in the control's own dark and
// light shades.
#include <QColor>
#include <QPainter>
#include <QRect>

namespace corvane::platform {

inline constexpr int SunkenEdgePixels = 2;

inline void drawSunkenEdge(QPainter& p, const QRect& rect, const QColor& innerDark,
                           const QColor& innerLight)
{
    // A QRect's right and bottom are its last pixels: the edge lies on them, not inside them.
    const QRect& r = rect;
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect i = r.adjusted(1, 1, -1, -1);
    p.setPen(innerDark);
    p.drawLine(i.topLeft(), i.topRight());
    p.drawLine(i.topLeft(), i.bottomLeft());
    p.setPen(innerLight);
    p.drawLine(i.bottomLeft(), i.bottomRight());
    p.drawLine(i.topRight(), i.bottomRight());
}

} // namespace corvane::platform
