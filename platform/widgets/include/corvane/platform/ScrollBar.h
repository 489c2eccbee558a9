#pragma once
// A scroll bar used as a spinner or a value bar. change is VB's Change: after a step of the keys
// or the wheel, after a line of the bar's menu, after setValue, and once when the left button
// that held an arrow, the track or the knob is released, with the value reached. A handler that
// opens a box therefore never runs while the button still holds the bar's auto-repeat (the repeat
// would go on stepping behind the box and open the next one), and a change stops any repeat
// before it is reported. scroll reports each value passed while the left button is held. Only the
// left button steps and holds the bar: the right one opens the menu, which takes its release; the
// middle one and the others do nothing.
//
//   ScrollBar count(Qt::Vertical, frame);
//   count.setRange(1, 19);
//   connect(&count, &ScrollBar::scroll, this, [this](int v) { box->setText(QString::number(v)); });
//   connect(&count, &ScrollBar::change, this, &Window::VScroll3_Change);
#include <QScrollBar>

namespace corvane::platform {

class ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    // True while a mouse button holds the bar (its steps are reported by scroll only).
    bool held() const { return held_; }
    // True while the held button's auto-repeat goes on stepping.
    bool repeating() const { return repeatAction() != SliderNoAction; }

signals:
    void change(int value);
    void scroll(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Ends a press as Qt's own release does, whichever button made it.
    void dropPress();
    void finishHold();

    bool held_ = false;
    bool pending_ = false;
    // A step of the wheel or of the menu, which no release will follow.
    bool direct_ = false;
};

} // namespace corvane::platform
