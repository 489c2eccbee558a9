#include "corvane/platform/ScrollBar.h"

#include <QMouseEvent>

namespace corvane::platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    connect(this, &QScrollBar::valueChanged, this, [this](int value) {
        if (held_) {
            pending_ = true;
            emit scroll(value);
        } else {
            emit change(value);
        }
    });
}

void ScrollBar::mousePressEvent(QMouseEvent* event)
{
    held_ = true;
    QScrollBar::mousePressEvent(event);
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton)
        finishHold();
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
