/*
 * Maps user coordinates to pixels and back, and records drawing calls as a list of operations
 * instead of painting them. The scale's extents follow the pixel size until an edge or extent is
 * set by hand, which freezes them in user mode. Recorded coordinates stay as the caller gave them,
 * unconverted, in call order.
 */
#include "corvane/platform/DrawSurface.h"
#include "corvane/platform/RecordingSurface.h"
#include "corvane/platform/Twips.h"

#include <algorithm>

namespace corvane::platform {

void UserScale::setSurfaceSize(int widthPx, int heightPx)
{
    widthPx_ = std::max(0, widthPx);
    heightPx_ = std::max(0, heightPx);
    followSize();
}

void UserScale::setMode(ScaleMode mode)
{
    // Switching to user mode keeps the origin and extents in force, so the mapping does not jump;
    // the other modes start again at 0.
    mode_ = mode;
    if (mode_ != ScaleMode::User) {
        left_ = 0;
        top_ = 0;
    }
    followSize();
}

// Must run after each change of pixel size or mode: 200 pixels give a width of 3000 in twips mode
// and 200 in pixel mode.
void UserScale::followSize()
{
    switch (mode_) {
    case ScaleMode::User:
        break;
    case ScaleMode::Twips:
        width_ = pixelsToTwips(widthPx_);
        height_ = pixelsToTwips(heightPx_);
        break;
    case ScaleMode::Pixels:
        width_ = widthPx_;
        height_ = heightPx_;
        break;
    }
}

void UserScale::setLeft(double v)
{
    // Leaving the automatic modes keeps a later resize from overwriting the value; the other three
    // stay as they were.
    mode_ = ScaleMode::User;
    left_ = v;
}

void UserScale::setTop(double v)
{
    mode_ = ScaleMode::User;
    top_ = v;
}

void UserScale::setWidth(double v)
{
    mode_ = ScaleMode::User;
    width_ = v;
}

void UserScale::setHeight(double v)
{
    mode_ = ScaleMode::User;
    height_ = v;
}

double UserScale::toPixelX(double x) const
{
    // A negative width mirrors the axis: with left 100, width -100 and 400 pixels, x = 50 gives
    // -50 * 400 / -100 = 200.
    return width_ == 0 ? 0 : (x - left_) * widthPx_ / width_;
}

double UserScale::toPixelY(double y) const
{
    return height_ == 0 ? 0 : (y - top_) * heightPx_ / height_;
}

double UserScale::fromPixelX(double px) const
{
    return widthPx_ == 0 ? left_ : left_ + px * width_ / widthPx_;
}

double UserScale::fromPixelY(double py) const
{
    return heightPx_ == 0 ? top_ : top_ + py * height_ / heightPx_;
}

double UserScale::lengthToPixels(double length) const
{
    // Lengths use the horizontal scale alone, without its sign, so a mirrored axis does not turn a
    // radius negative.
    return width_ == 0 ? 0 : length * widthPx_ / (width_ < 0 ? -width_ : width_);
}

RecordingSurface::RecordingSurface(int widthPx, int heightPx)
{
    scale_.setSurfaceSize(widthPx, heightPx);
}

DrawOp RecordingSurface::make(DrawOp::Kind kind, Rgb color) const
{
    DrawOp op;
    op.kind = kind;
    op.color = color;
    op.width = drawWidth();
    op.mode = drawMode();
    return op;
}

void RecordingSurface::clear()
{
    // Earlier operations stay in the list, so count() still includes what was drawn before a
    // clear.
    ops_.push_back(make(DrawOp::Clear, backColor()));
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, Rgb color)
{
    DrawOp op = make(DrawOp::Line, color);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    ops_.push_back(op);
}

void RecordingSurface::drawCircle(double x, double y, double radius, Rgb color)
{
    DrawOp op = make(DrawOp::Circle, color);
    op.x1 = x, op.y1 = y, op.radius = radius;
    ops_.push_back(op);
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2, Rgb color)
{
    DrawOp op = make(DrawOp::Box, color);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    ops_.push_back(op);
}

void RecordingSurface::fillBox(double x1, double y1, double x2, double y2, Rgb color)
{
    DrawOp op = make(DrawOp::FillBox, color);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    ops_.push_back(op);
}

void RecordingSurface::drawPoint(double x, double y, Rgb color)
{
    DrawOp op = make(DrawOp::Point, color);
    op.x1 = x, op.y1 = y;
    ops_.push_back(op);
}

void RecordingSurface::drawText(double x, double y, std::string_view text, Rgb color)
{
    DrawOp op = make(DrawOp::Text, color);
    op.x1 = x, op.y1 = y, op.text = std::string(text);
    ops_.push_back(op);
}

int RecordingSurface::count(DrawOp::Kind kind) const
{
    return static_cast<int>(std::count_if(ops_.begin(), ops_.end(),
                                          [kind](const DrawOp& op) { return op.kind == kind; }));
}

} // namespace corvane::platform
