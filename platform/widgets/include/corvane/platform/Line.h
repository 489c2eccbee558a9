#pragma once
// A line control (VB Line): end points in twips relative to its parent, drawn 1 pixel wide.
#include <QColor>
#include <QWidget>

namespace corvane::platform {

class Line : public QWidget
{
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    void setLine(int x1, int y1, int x2, int y2); // twips
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }

    void setBorderColor(const QColor& c);
    QColor borderColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_ = Qt::black;
};

} // namespace corvane::platform
