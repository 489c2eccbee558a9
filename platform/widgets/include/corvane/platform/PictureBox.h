#pragma once
// A VB picture box: a widget that is a DrawSurface with its own user scale, whose picture persists
// (AutoRedraw): everything drawn goes into a picture kept by the box, so a repaint by the system
// shows it again without asking the program. Mouse events carry user coordinates, key events
// Windows key codes (VbEvents.h). BorderStyle 1 gives the sunken single border.
//
//   PictureBox view(parent);
//   view.setBackColor({0, 0, 0});
//   view.setScaleWidth(4); view.setScaleLeft(-2);     // user scale, VB style
//   view.drawCircle(0, 0, 0.1, {255, 128, 128});
//   connect(&view, &PictureBox::mouseDown, [](int button, int shift, double x, double y) {...});
#include "corvane/platform/DrawSurface.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace corvane::platform {

class PictureBox : public QWidget, public DrawSurface
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // 0 none, 1 fixed single (a sunken edge two pixels wide that the scale does not cover).
    void setBorderStyle(int style);
    int borderStyle() const { return borderStyle_; }
    // With AutoRedraw off, every repaint first raises paint() so the handler can draw anew.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoRedraw() const { return autoRedraw_; }

    // The persistent picture (the inner area, in pixels).
    const QImage& picture() const
    {
        syncSize();
        endPainting();
        return image_;
    }
    // Shows the picture again; with AutoRedraw off it raises paint() first (VB Refresh).
    void refresh();

    // The inner rectangle the scale covers, in the widget's pixels.
    QRect innerRect() const;

    void setBackColor(Rgb c) override;
    // VB's Visible: the box's own setting, so a box drawn before its window is first shown (a
    // form's load) draws, and keeps the picture.
    bool isVisible() const override { return isVisibleTo(window()); }
    void clear() override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb color) override;
    void drawCircle(double x, double y, double radius, Rgb color) override;
    void drawBox(double x1, double y1, double x2, double y2, Rgb color) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb color) override;
    void drawPoint(double x, double y, Rgb color) override;
    void drawText(double x, double y, std::string_view text, Rgb color) override;
    // VB PaintPicture: the picture stretched over the user rectangle, into the persistent
    // picture, so lines drawn afterwards lie over it (the alignment windows' texture tiles).
    void paintPicture(const QPixmap& picture, double x, double y, double width, double height);

signals:
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void click();
    void dblClick();
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    void keyPress(int keyAscii);
    void gotFocus();
    void lostFocus();
    void paint();
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPainter& painter(Rgb color);
    void endPainting() const;
    void syncSize() const override;
    void fitPicture() const;
    void raisePaint();
    QPointF toPixel(double x, double y) const;
    double userX(const QPointF& widgetPos) const;
    double userY(const QPointF& widgetPos) const;

    mutable QImage image_;
    // A one-pixel copy-pen line drawn into the picture directly; false leaves it to the painter.
    bool drawThinLine(QPointF a, QPointF b, Rgb color);
    mutable std::unique_ptr<QPainter> painter_;
    int borderStyle_ = 0;
    bool autoRedraw_ = true;
    bool inPaint_ = false;
    bool paintedByRefresh_ = false;
    bool pressed_ = false;
};

} // namespace corvane::platform
