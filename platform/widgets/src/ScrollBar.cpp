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
            return;
        }
        // The handler may open a box, which takes the release that would end a repeat: none may
        // go on stepping behind it.
        if (repeating())
            dropPress();
        emit change(value);
    });
}

void ScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Only the left button steps and holds the bar. Qt's bar lets the middle one hold an arrow
    // too (a style hint), and nothing ends that hold once a box has taken its release.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->accept();
        return;
    }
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
    dropPress();
    finishHold();
    direct_ = true;
    QScrollBar::contextMenuEvent(event);
    direct_ = false;
}

void ScrollBar::hideEvent(QHideEvent* event)
{
    // A bar hidden under the pointer gets no release: its steps count as finished.
    dropPress();
    finishHold();
    QScrollBar::hideEvent(event);
}

void ScrollBar::dropPress()
{
    // What the release does in Qt's bar: no repeat, no arrow or knob held down. A later move of
    // the pointer then has no pressed part to start the repeat again.
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QScrollBar::mouseReleaseEvent(&release);
    setRepeatAction(SliderNoAction);
    setSliderDown(false);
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
