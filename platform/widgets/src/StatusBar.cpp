/*
 * Draws a row of status panels, each with text, date or time and an optional picture, inside a
 * single widget. Methods count panels from 1, while the vectors behind them start at 0. A change
 * to a panel runs layoutPanels, which gets its widths from panelWidths and stores the rectangles;
 * painting, clicks and tooltips then read them through panelRect. Date and time are not stored but
 * taken from the clock function whenever the text is needed, with a timer asking for repaints.
 */
#include "corvane/platform/StatusBar.h"

#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace corvane::platform {

namespace {
constexpr int Gap = 2;     // between panels
constexpr int Padding = 3; // inside a panel, left and right of its contents
constexpr int PictureSize = 16;
} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    clock_ = [] { return QDateTime::currentDateTime(); };
    setMouseTracking(true);
}

int StatusBar::addPanel(const Panel& panel)
{
    panels_.push_back(panel);
    // One timer serves all date and time panels; it starts with the first of them.
    if ((panel.style == Date || panel.style == Time) && !clockTimer_)
        clockTimer_ = startTimer(1000);
    layoutPanels();
    update();
    // The count is also the new panel's index for the other methods.
    return panelCount();
}

void StatusBar::setText(int index, const QString& text)
{
    if (!valid(index))
        return;
    panels_[index - 1].text = text;
    layoutPanels();
    update();
}

// Date and time panels ignore their stored text and format the clock's current value in the
// default locale. An invalid index gives an empty string.
QString StatusBar::text(int index) const
{
    if (!valid(index))
        return {};
    const Panel& p = panels_[index - 1];
    const QLocale locale;
    switch (p.style) {
    case Date:
        return locale.toString(clock_().date(), QLocale::ShortFormat);
    case Time:
        return locale.toString(clock_().time(), QLocale::ShortFormat);
    case Text:
        break;
    }
    return p.text;
}

void StatusBar::setPicture(int index, const QPixmap& picture)
{
    if (!valid(index))
        return;
    panels_[index - 1].picture = picture;
    layoutPanels();
    update();
}

QPixmap StatusBar::picture(int index) const
{
    return valid(index) ? panels_[index - 1].picture : QPixmap();
}

void StatusBar::setPanelVisible(int index, bool visible)
{
    if (!valid(index))
        return;
    panels_[index - 1].visible = visible;
    layoutPanels();
    update();
}

void StatusBar::setWidthTwips(int index, int twips)
{
    if (!valid(index))
        return;
    panels_[index - 1].widthTwips = twips;
    layoutPanels();
    update();
}

QRect StatusBar::panelRect(int index) const
{
    // A bar resized while hidden hears of it late.
    if (laidOutSize_ != size())
        layoutPanels();
    return valid(index) && index <= static_cast<int>(rects_.size()) ? rects_[index - 1] : QRect();
}

void StatusBar::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
    layoutPanels();
    update();
}

int StatusBar::contentWidth(int index) const
{
    const Panel& p = panels_[index - 1];
    // A text 40 pixels wide needs 46 with padding on both sides; a picture adds 16 and another 3,
    // making 65.
    int w = 2 * Padding + fontMetrics().horizontalAdvance(text(index));
    if (!p.picture.isNull())
        w += PictureSize + Padding;
    return w;
}

std::vector<int> StatusBar::panelWidths(const std::vector<bool>& yielded) const
{
    // Fixed and content-sized panels first; springs share what is left, never below their
    // minimum (then the bar runs out of room on the right, as the original did).
    int used = 0, springs = 0;
    // Hidden and yielded panels keep width 0 and take no gap either.
    std::vector<int> widths(panels_.size(), 0);
    const auto shown = [&](std::size_t i) { return panels_[i].visible && !yielded[i]; };
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const Panel& p = panels_[i];
        if (!shown(i))
            continue;
        const int minimum = twipsToPixels(p.minWidthTwips);
        switch (p.autoSize) {
        case Fixed:
            // A fixed panel still shows its whole text: it grows, and the springs give way.
            widths[i] = std::max(
                {minimum, twipsToPixels(p.widthTwips), contentWidth(static_cast<int>(i) + 1)});
            break;
        case Contents:
            widths[i] = std::max(minimum, contentWidth(static_cast<int>(i) + 1));
            break;
        case Spring:
            ++springs;
            break;
        }
        // A spring's width is still 0 here, so it adds just its gap.
        used += widths[i] + Gap;
    }
    if (springs) {
        // used counts a gap after every panel; the last one has none.
        const int left = std::max(0, width() - (used - Gap));
        const int share = left / springs;
        // Pixels left over by the division go one each to the first springs. In a bar of 201 with
        // fixed panels of 50 and 60 and two springs, used is 118, 85 remain, and the springs get
        // 43 and 42.
        int extra = left % springs;
        for (std::size_t i = 0; i < panels_.size(); ++i) {
            const Panel& p = panels_[i];
            if (!shown(i) || p.autoSize != Spring)
                continue;
            widths[i] = std::max(twipsToPixels(p.minWidthTwips), share + (extra-- > 0 ? 1 : 0));
        }
    }
    return widths;
}

// Recomputes the rectangles from scratch. It is const because panelRect calls it when the size no
// longer matches the one noted here.
void StatusBar::layoutPanels() const
{
    laidOutSize_ = size();
    rects_.assign(panels_.size(), QRect());
    const int h = height();
    std::vector<bool> yielded(panels_.size(), false);
    std::vector<int> widths = panelWidths(yielded);
    // True while some visible spring is narrower than its contents.
    const auto springCut = [&] {
        for (std::size_t i = 0; i < panels_.size(); ++i)
            if (panels_[i].visible && panels_[i].autoSize == Spring &&
                contentWidth(static_cast<int>(i) + 1) > widths[i])
                return true;
        return false;
    };
    // The springs' texts take the room first: yielding panels step aside, rightmost first.
    for (std::size_t i = panels_.size(); i-- > 0 && springCut();) {
        if (!panels_[i].visible || !panels_[i].yields)
            continue;
        yielded[i] = true;
        // Widths are worked out again after each panel that steps aside, so no more of them go
        // than the springs' texts need.
        widths = panelWidths(yielded);
    }
    int x = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        if (!panels_[i].visible || yielded[i])
            continue;
        // Skipped panels keep a null rectangle: they are not painted and cannot be clicked.
        rects_[i] = QRect(x, 0, widths[i], h);
        x += widths[i] + Gap;
    }
}

QSize StatusBar::sizeHint() const
{
    return {200, std::max(fontMetrics().height(), PictureSize) + 4};
}

bool StatusBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // A cut text is shown whole while the pointer rests on its panel.
    const auto* help = static_cast<QHelpEvent*>(event);
    for (int i = 1; i <= panelCount(); ++i) {
        const QRect r = panelRect(i);
        if (!r.contains(help->pos()))
            continue;
        // Only a panel too narrow for its contents gets a tooltip; passing its rectangle makes the
        // tip vanish once the pointer leaves it.
        if (contentWidth(i) > r.width()) {
            QToolTip::showText(help->globalPos(), text(i), this, r);
            return true;
        }
        break;
    }
    // Reached between panels or over a text that fits: a tip still open from another panel must
    // go.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    for (int i = 1; i <= panelCount(); ++i) {
        const Panel& panel = panels_[i - 1];
        const QRect r = panelRect(i);
        if (r.isEmpty())
            continue;
        if (panel.bevel != NoBevel) {
            const QColor dark(128, 128, 128), light(255, 255, 255);
            const QRect b = r.adjusted(0, 0, -1, -1);
            p.setPen(panel.bevel == Inset ? dark : light);
            p.drawLine(b.topLeft(), b.topRight());
            p.drawLine(b.topLeft(), b.bottomLeft());
            p.setPen(panel.bevel == Inset ? light : dark);
            p.drawLine(b.bottomLeft(), b.bottomRight());
            p.drawLine(b.topRight(), b.bottomRight());
        }
        QRect content = r.adjusted(Padding, 1, -Padding, -1);
        p.save();
        // Keeps a text that is too long off the bevel and the neighbouring panel.
        p.setClipRect(r.adjusted(1, 1, -1, -1));
        if (!panel.picture.isNull()) {
            p.drawPixmap(QRect(content.left(), r.top() + (r.height() - PictureSize) / 2,
                               PictureSize, PictureSize),
                         panel.picture);
            // The text starts 19 pixels further right, after the picture and its padding.
            content.setLeft(content.left() + PictureSize + Padding);
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(content, static_cast<int>(panel.alignment | Qt::AlignVCenter), text(i));
        p.restore();
    }
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    layoutPanels();
}

void StatusBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), pixelsToTwips(at.x()),
                   pixelsToTwips(at.y()));
}

// The click is reported at the press, without waiting for the release; the gaps between panels
// report nothing.
void StatusBar::mousePressEvent(QMouseEvent* event)
{
    for (int i = 1; i <= panelCount(); ++i)
        if (panelRect(i).contains(event->position().toPoint())) {
            emit panelClick(i);
            return;
        }
}

void StatusBar::timerEvent(QTimerEvent* event)
{
    // A repaint is enough for the clock to advance, as paintEvent fetches each text anew.
    if (event->timerId() == clockTimer_)
        update();
}

} // namespace corvane::platform
