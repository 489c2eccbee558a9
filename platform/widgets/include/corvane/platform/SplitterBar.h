#pragma once
// The splitters of the suite's windows, built as VB built them: an invisible grab area with the
// sizing pointer, and a grey drag bar that appears on the press, follows the mouse within the
// window's limits while the button is held, and disappears on the release, which reports where
// it was let go. The window then lays itself out (SizeControls) from that position; the bar
// changes no layout itself. Positions are twips in the container, the bar's left edge (a
// vertical splitter, dragged sideways) or top edge (a horizontal one).
//
//   SplitterBar split(window, SplitterBar::Vertical);
//   split.setGrabGeometryTwips(4200, 480, 135, 5000);
//   split.setDragBarRule([](QRect g) { return QRect(g.x(), g.y(), g.width() / 2, g.height() - 20);
//   }); split.setLimitsRule([this] { return SplitterLimits{0, widthTwips()}; }); connect(&split,
//   &SplitterBar::released, this, [this](int x) { SizeControls(x); });
#include <QColor>
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace corvane::platform {

struct SplitterLimits
{
    int min = 0;
    int max = 0;
};

// The drag rule of the suite's splitters: below min gives min, else above max gives max, else
// the position itself. When a small window makes min exceed max, the first test that applies
// decides, as in the original.
int clampSplitter(int position, const SplitterLimits& limits);

class SplitterBar : public QObject
{
    Q_OBJECT
public:
    enum Orientation
    {
        Vertical,   // a vertical bar, dragged left and right
        Horizontal, // a horizontal bar, dragged up and down
    };

    SplitterBar(QWidget* container, Orientation orientation);

    Orientation orientation() const { return orientation_; }
    QWidget* grabArea() const;
    QWidget* dragBar() const { return bar_; }

    void setGrabGeometryTwips(int left, int top, int width, int height);
    QRect grabGeometryTwips() const;
    // Where the drag bar appears on a press, from the grab area's rectangle (twips). By default
    // it covers the grab area.
    void setDragBarRule(std::function<QRect(const QRect& grabTwips)> rule);
    void setDragBarColor(const QColor& color);
    // Read at every move of the mouse; by default the drag is not limited.
    void setLimitsRule(std::function<SplitterLimits()> rule);
    void setLimits(int minTwips, int maxTwips);

    // SplitterMoving: between the press and the release.
    bool moving() const { return moving_; }
    // The drag bar's left (or top) edge, twips.
    int dragPosition() const;

signals:
    void pressed();
    void moved(int positionTwips);
    void released(int positionTwips);

private:
    class Grab;
    void press();
    void move(int offsetTwips);
    void release();

    Orientation orientation_;
    QWidget* container_;
    Grab* grab_;
    QWidget* bar_;
    std::function<QRect(const QRect&)> barRule_;
    std::function<SplitterLimits()> limits_;
    bool moving_ = false;
    QRect grabTwips_;  // as the window gave it, while the grab area stays there
    int position_ = 0; // twips, exact: pixels would round it
};

} // namespace corvane::platform
