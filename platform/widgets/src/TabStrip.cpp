#include "corvane/platform/TabStrip.h"

#include "corvane/platform/Twips.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace corvane::platform {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent)
{
    bar_ = new QTabBar(this);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int) { emit click(); });
}

int TabStrip::addTab(const QString& caption)
{
    // The first tab becomes the selected one: that is no pick, so it raises nothing.
    const QSignalBlocker quiet(bar_);
    bar_->addTab(caption);
    bar_->resize(bar_->sizeHint().width(), bar_->sizeHint().height());
    update();
    return bar_->count();
}

int TabStrip::tabCount() const
{
    return bar_->count();
}

QString TabStrip::caption(int index) const
{
    return index >= 1 && index <= bar_->count() ? bar_->tabText(index - 1) : QString();
}

int TabStrip::selectedIndex() const
{
    return bar_->currentIndex() + 1;
}

void TabStrip::setSelectedIndex(int index)
{
    if (index >= 1 && index <= bar_->count())
        bar_->setCurrentIndex(index - 1);
}

void TabStrip::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                twipsToPixels(height));
}

QRect TabStrip::clientRect() const
{
    const int top = bar_->sizeHint().height();
    return rect().adjusted(2, top + 2, -2, -2);
}

QRect TabStrip::clientRectTwips() const
{
    const QRect r = clientRect().translated(pos());
    return {pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()),
            pixelsToTwips(r.height())};
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, bar_->sizeHint().height() - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = bar_->sizeHint();
    frame.tabBarRect = bar_->geometry();
    p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

void TabStrip::resizeEvent(QResizeEvent*)
{
    bar_->setGeometry(2, 0, std::min(width() - 4, bar_->sizeHint().width()),
                      bar_->sizeHint().height());
}

} // namespace corvane::platform
