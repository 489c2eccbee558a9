/*
 * A horizontal slider that passes on Qt's value and drag signals as change and scroll, reports
 * mouse releases, and adds a click when a press ends inside it.
 */
#include "corvane/platform/Slider.h"

#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QMouseEvent>

namespace corvane::platform {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setPageStep(5);
    setSingleStep(1);
    connect(this, &QSlider::valueChanged, this, &Slider::change);
    connect(this, &QSlider::sliderMoved, this, &Slider::scroll);
}

void Slider::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                twipsToPixels(height));
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    QSlider::mousePressEvent(event);
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so the knob is already let go when listeners run. The click
    // follows mouseUp, for the left button only.
    QSlider::mouseReleaseEvent(event);
    emit mouseUp(vbButton(event->button()), vbShift(event->modifiers()));
    if (pressed_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit click();
    pressed_ = false;
}

} // namespace corvane::platform
