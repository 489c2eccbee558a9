#pragma once
// VB's slider: change on every change of its value (dragged, clicked, keys, or set by the
// program), scroll while the user drags the knob, click after a click on it, mouseUp with the
// button that was released. Positions Min..Max, small and large steps as VB's SmallChange and
// LargeChange.
//
//   Slider moveRate(window);
//   moveRate.setRange(0, 9);
//   connect(&moveRate, &Slider::click, this, &Window::MoverateSlider1_Click);
#include <QSlider>

namespace corvane::platform {

class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);
    void setGeometryTwips(int left, int top, int width, int height);

signals:
    void change(int value);
    void scroll(int value);
    void click();
    void mouseUp(int button, int shift);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace corvane::platform
