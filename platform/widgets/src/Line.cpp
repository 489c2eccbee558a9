/*
 * Shows a straight line as a widget of its own: the ends are kept in twips in the parent's
 * coordinates, the widget covers their pixel box, and painting subtracts its position again.
 */
#include "corvane/platform/Line.h"

#include "corvane/platform/Twips.h"

#include <QPainter>

#include <algorithm>

namespace corvane::platform {

Line::Line(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Line::setLine(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    const int px1 = twipsToPixels(x1), py1 = twipsToPixels(y1);
    const int px2 = twipsToPixels(x2), py2 = twipsToPixels(y2);
    // The 1 counts both end pixels, so a level line keeps a height of 1; pixels 10 to 14 give
    // width 5.
    setGeometry(std::min(px1, px2), std::min(py1, py2), std::abs(px2 - px1) + 1,
                std::abs(py2 - py1) + 1);
    update();
}

void Line::setBorderColor(const QColor& c)
{
    color_ = c;
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(color_, 1));
    const QPoint origin = pos();
    painter.drawLine(QPoint(twipsToPixels(x1_), twipsToPixels(y1_)) - origin,
                     QPoint(twipsToPixels(x2_), twipsToPixels(y2_)) - origin);
}

} // namespace corvane::platform
