/*
 * Lets the user drag a divider inside a container and reports its position, leaving the panes to
 * whoever listens. An invisible grab widget takes the mouse and calls press(), move() and
 * release(); a separate coloured bar appears for the drag and follows the pointer. The grab area
 * itself stays where it is meanwhile, so offsets are measured from a fixed place. Positions are in
 * twips.
 */
#include "corvane/platform/SplitterBar.h"

#include "corvane/platform/Twips.h"

#include <QMouseEvent>
#include <QWidget>

#include <limits>

namespace corvane::platform {

int clampSplitter(int position, const SplitterLimits& limits)
{
    if (position < limits.min)
        return limits.min;
    if (position > limits.max)
        return limits.max;
    return position;
}

// The invisible grab area; it hands its mouse events to the splitter.
class SplitterBar::Grab : public QWidget
{
public:
    Grab(SplitterBar* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setCursor(owner->orientation() == Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            owner_->press();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The position is relative to the grab area, which is why move() adds that area's own
        // origin.
        const QPointF p = event->position();
        owner_->move(
            pixelsToTwips(static_cast<int>(owner_->orientation() == Vertical ? p.x() : p.y())));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            owner_->release();
    }

private:
    SplitterBar* owner_;
};

SplitterBar::SplitterBar(QWidget* container, Orientation orientation)
    : QObject(container), orientation_(orientation), container_(container)
{
    grab_ = new Grab(this, container);
    bar_ = new QWidget(container);
    bar_->setAutoFillBackground(true);
    bar_->hide();
    setDragBarColor(QColor(128, 128, 128));
    // Until a rule is set, the full int range applies, so nothing is held back.
    limits_ = [] {
        return SplitterLimits{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    };
}

QWidget* SplitterBar::grabArea() const
{
    return grab_;
}

void SplitterBar::setGrabGeometryTwips(int left, int top, int width, int height)
{
    grabTwips_ = QRect(left, top, width, height);
    grab_->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                       twipsToPixels(height));
    grab_->raise();
}

QRect SplitterBar::grabGeometryTwips() const
{
    // While the widget still stands where it was put, the exact twips are returned and no rounding
    // creeps in; if it was moved directly, its real geometry counts.
    if (grabTwips_.isValid() && twipsToPixels(grabTwips_.x()) == grab_->x() &&
        twipsToPixels(grabTwips_.y()) == grab_->y())
        return grabTwips_;
    const QRect g = grab_->geometry();
    return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
            pixelsToTwips(g.height())};
}

void SplitterBar::setDragBarRule(std::function<QRect(const QRect&)> rule)
{
    barRule_ = std::move(rule);
}

void SplitterBar::setDragBarColor(const QColor& color)
{
    QPalette p = bar_->palette();
    p.setColor(QPalette::Window, color);
    bar_->setPalette(p);
}

void SplitterBar::setLimitsRule(std::function<SplitterLimits()> rule)
{
    limits_ = std::move(rule);
}

void SplitterBar::setLimits(int minTwips, int maxTwips)
{
    limits_ = [minTwips, maxTwips] { return SplitterLimits{minTwips, maxTwips}; };
}

int SplitterBar::dragPosition() const
{
    return position_;
}

void SplitterBar::press()
{
    const QRect grab = grabGeometryTwips();
    // A rule can give the visible bar another shape or place than the grab area; without one they
    // coincide.
    const QRect r = barRule_ ? barRule_(grab) : grab;
    bar_->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()),
                      twipsToPixels(r.height()));
    position_ = orientation_ == Vertical ? r.x() : r.y();
    bar_->show();
    bar_->raise();
    grab_->raise();
    moving_ = true;
    emit pressed();
}

void SplitterBar::move(int offsetTwips)
{
    if (!moving_)
        return;
    const QRect grab = grabGeometryTwips();
    // The limits are asked for at each move, so a rule may follow the container's current size.
    // Grabbed at 3000 and moved by 450 with limits 1000 to 3200, the bar stops at 3200.
    const int p =
        clampSplitter((orientation_ == Vertical ? grab.x() : grab.y()) + offsetTwips, limits_());
    position_ = p;
    if (orientation_ == Vertical)
        bar_->move(twipsToPixels(p), bar_->y());
    else
        bar_->move(bar_->x(), twipsToPixels(p));
    emit moved(dragPosition());
}

void SplitterBar::release()
{
    if (!moving_)
        return;
    // The drag is fully ended before the signal, so a listener finds the bar hidden. A release
    // without a press reports nothing.
    const int at = dragPosition();
    bar_->hide();
    moving_ = false;
    emit released(at);
}

} // namespace corvane::platform
