/*
 * Keeps a list of frames in twips and paints them as red outlines, asking for a repaint when the
 * list changes.
 */
#include "corvane/trellon/ui/FormSurface.h"

#include <QPainter>

namespace corvane::trellon::ui {

FormSurface::FormSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName("ZoltMainFormSurface");
    setMouseTracking(true);
}

void FormSurface::clearDrawing()
{
    if (frames_.empty())
        return;
    frames_.clear();
    update();
}

void FormSurface::drawFrame(const platform::TwipsRect& rect)
{
    frames_.push_back(rect);
    update();
}

void FormSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    for (const auto& f : frames_) {
        const QRect r = platform::toPixels(f);
        // The pen is two pixels wide and straddles its line; one pixel inward keeps it inside the
        // frame.
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
}

} // namespace corvane::trellon::ui
