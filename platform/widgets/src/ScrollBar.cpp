#include "corvane/platform/ScrollBar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace corvane::platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    connect(this, &QScrollBar::valueChanged, this, [this](int value) {
        if (held_ && !direct_) {
            pending_ = true;
            emit scroll(value);
        } else {
            emit change(value);
        }
    });
}

void ScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        held_ = true;
    QScrollBar::mousePressEvent(event);
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton)
        finishHold();
}

void ScrollBar::wheelEvent(QWheelEvent* event)
{
    direct_ = true;
    QScrollBar::wheelEvent(event);
    direct_ = false;
}

void ScrollBar::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu takes the release of any button still down: a hold ends here.
    setRepeatAction(SliderNoAction);
    setSliderDown(false);
    finishHold();
    direct_ = true;
    QScrollBar::contextMenuEvent(event);
    direct_ = false;
}

void ScrollBar::hideEvent(QHideEvent* event)
{
    // A bar hidden under the pointer gets no release: its steps count as finished.
    setRepeatAction(SliderNoAction);
    setSliderDown(false);
    finishHold();
    QScrollBar::hideEvent(event);
}

void ScrollBar::finishHold()
{
    held_ = false;
    if (!pending_)
        return;
    pending_ = false;
    emit change(value());
}

} // namespace corvane::platform
