#include "corvane/platform/PictureBox.h"

#include "SunkenEdge.h"

#include "corvane/platform/VbEvents.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::platform {

namespace {
// Pixel positions past this are left to the painter as they are (no rounding to int).
constexpr double CoordLimit = 1 << 24;

QColor qcolor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}
} // namespace

// The painter on the persistent picture, with the surface's pen: its draw width and, in invert
// mode, an exclusive-or with white, which inverts what lies below whatever the colour. It stays
// open between figures (a view draws thousands of them at once) and is ended before the
// picture is shown, read, cleared or replaced.
QPainter& PictureBox::painter(Rgb color)
{
    syncSize();
    if (!painter_)
        painter_ = std::make_unique<QPainter>(&image_);
    QPen pen(drawMode() == DrawMode::Invert ? QColor(Qt::white) : qcolor(color));
    pen.setWidth(drawWidth());
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->setCompositionMode(drawMode() == DrawMode::Invert
                                     ? QPainter::RasterOp_SourceXorDestination
                                     : QPainter::CompositionMode_SourceOver);
    return *painter_;
}

void PictureBox::endPainting() const
{
    painter_.reset();
}

PictureBox::~PictureBox()
{
    endPainting();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    DrawSurface::setBackColor({255, 255, 255});
    fitPicture();
}

QRect PictureBox::innerRect() const
{
    const int b = borderStyle_ ? SunkenEdgePixels : 0;
    return rect().adjusted(b, b, -b, -b);
}

void PictureBox::setBorderStyle(int style)
{
    borderStyle_ = style ? 1 : 0;
    fitPicture();
    update();
}

void PictureBox::syncSize() const
{
    if (image_.size() != innerRect().size().expandedTo(QSize(0, 0))) {
        endPainting();
        fitPicture();
    }
}

void PictureBox::fitPicture() const
{
    endPainting();
    const QSize size = innerRect().size().expandedTo(QSize(0, 0));
    if (image_.size() != size) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(qcolor(backColor()));
        if (!image_.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, image_);
        }
        image_ = grown;
    }
    scale_.setSurfaceSize(size.width(), size.height());
}

void PictureBox::setBackColor(Rgb c)
{
    DrawSurface::setBackColor(c);
    clear();
}

void PictureBox::raisePaint()
{
    // A handler that refreshes the box from its paint handler must not recurse.
    if (inPaint_)
        return;
    inPaint_ = true;
    emit paint();
    inPaint_ = false;
}

void PictureBox::refresh()
{
    if (!autoRedraw_) {
        raisePaint();
        paintedByRefresh_ = true;
    }
    update();
}

QPointF PictureBox::toPixel(double x, double y) const
{
    return {scale().toPixelX(x), scale().toPixelY(y)};
}

void PictureBox::clear()
{
    syncSize();
    endPainting();
    image_.fill(qcolor(backColor()));
    update();
}

namespace {

// Liang-Barsky: the part of the line from a to b inside [left, right] x [top, bottom]; false when
// none is.
bool clipLine(QPointF& a, QPointF& b, double left, double top, double right, double bottom)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF from = a;
    a = {from.x() + t0 * dx, from.y() + t0 * dy};
    b = {from.x() + t1 * dx, from.y() + t1 * dy};
    return true;
}

} // namespace

bool PictureBox::drawThinLine(QPointF a, QPointF b, Rgb color)
{
    // One pixel wide in copy mode, on whole pixels as the Windows platform drew: straight into
    // the picture. The painter's stroker takes microseconds a line, and a view at the editor's
    // limits draws thousands of lines at every change.
    if (drawWidth() != 1 || drawMode() != DrawMode::CopyPen || !std::isfinite(a.x()) ||
        !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    syncSize();
    if (image_.format() != QImage::Format_RGB32 || !image_.isDetached() || image_.isNull())
        return false;
    const int w = image_.width(), h = image_.height();
    if (!clipLine(a, b, -0.5, -0.5, w - 0.5, h - 0.5))
        return true;
    int x0 = static_cast<int>(std::lround(a.x())), y0 = static_cast<int>(std::lround(a.y()));
    const int x1 = static_cast<int>(std::lround(b.x())), y1 = static_cast<int>(std::lround(b.y()));
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb pixel = qRgb(color.r, color.g, color.b);
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h)
            bits[y0 * stride + x0] = pixel;
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return true;
}

void PictureBox::drawLine(double x1, double y1, double x2, double y2, Rgb color)
{
    const QPointF a = toPixel(x1, y1), b = toPixel(x2, y2);
    if (!drawThinLine(a, b, color))
        painter(color).drawLine(a, b);
    update();
}

void PictureBox::drawCircle(double x, double y, double radius, Rgb color)
{
    // On whole pixels, as the Windows platform drew its circles; the painter's fast path for
    // whole-pixel ellipses is many times quicker than its stroked one, and a view draws a circle
    // for every point.
    const QPointF c = toPixel(x, y);
    const double rPixels = scale().lengthToPixels(radius);
    if (!(rPixels > 0) || !std::isfinite(c.x()) || !std::isfinite(c.y()) ||
        std::abs(c.x()) > CoordLimit || std::abs(c.y()) > CoordLimit || rPixels > CoordLimit) {
        painter(color).drawEllipse(c, rPixels, rPixels);
        update();
        return;
    }
    const int r = std::max(1, static_cast<int>(std::lround(rPixels)));
    const int cx = static_cast<int>(std::lround(c.x())), cy = static_cast<int>(std::lround(c.y()));
    painter(color).drawEllipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
    update();
}

void PictureBox::drawBox(double x1, double y1, double x2, double y2, Rgb color)
{
    painter(color).drawRect(QRectF(toPixel(x1, y1), toPixel(x2, y2)).normalized());
    update();
}

void PictureBox::fillBox(double x1, double y1, double x2, double y2, Rgb color)
{
    const QRectF r = QRectF(toPixel(x1, y1), toPixel(x2, y2)).normalized();
    painter(color).fillRect(r, drawMode() == DrawMode::Invert ? QColor(Qt::white) : qcolor(color));
    update();
}

void PictureBox::drawPoint(double x, double y, Rgb color)
{
    painter(color).drawPoint(toPixel(x, y));
    update();
}

void PictureBox::drawText(double x, double y, std::string_view text, Rgb color)
{
    QPainter& p = painter(color);
    p.setFont(font());
    p.drawText(toPixel(x, y) + QPointF(0, p.fontMetrics().ascent()),
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    update();
}

void PictureBox::paintPicture(const QPixmap& picture, double x, double y, double width,
                              double height)
{
    if (picture.isNull())
        return;
    QPainter& p = painter({});
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawPixmap(QRectF(toPixel(x, y), toPixel(x + width, y + height)).normalized(), picture,
                 QRectF(picture.rect()));
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (!autoRedraw_ && !paintedByRefresh_)
        raisePaint();
    paintedByRefresh_ = false;
    syncSize();
    endPainting();
    QPainter p(this);
    const QRect inner = innerRect();
    p.drawImage(inner.topLeft(), image_);
    if (borderStyle_) {
        drawSunkenEdge(p, rect(), QColor(0, 0, 0), QColor(192, 192, 192));
    }
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    fitPicture();
    emit resized();
}

double PictureBox::userX(const QPointF& pos) const
{
    return scale().fromPixelX(pos.x() - innerRect().left());
}

double PictureBox::userY(const QPointF& pos) const
{
    return scale().fromPixelY(pos.y() - innerRect().top());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    pressed_ = true;
    emit mouseDown(vbButton(event->button()), vbShift(event->modifiers()), userX(event->position()),
                   userY(event->position()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(vbButton(event->buttons()), vbShift(event->modifiers()),
                   userX(event->position()), userY(event->position()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(vbButton(event->button()), vbShift(event->modifiers()), userX(event->position()),
                 userY(event->position()));
    if (pressed_ && rect().contains(event->position().toPoint()))
        emit click();
    pressed_ = false;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Windows sends down, up, double click, up: the second press raises no MouseDown of its own.
    pressed_ = true;
    Q_UNUSED(event);
    emit dblClick();
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(vbKeyCode(event), vbShift(event->modifiers()));
    if (const int ascii = vbKeyAscii(event))
        emit keyPress(ascii);
}

void PictureBox::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit keyUp(vbKeyCode(event), vbShift(event->modifiers()));
}

void PictureBox::focusInEvent(QFocusEvent*)
{
    emit gotFocus();
}

void PictureBox::focusOutEvent(QFocusEvent*)
{
    emit lostFocus();
}

} // namespace corvane::platform
