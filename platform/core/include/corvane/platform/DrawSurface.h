#pragma once
// A drawing surface with its own user coordinates, as a VB picture box offers it: ScaleLeft/Top/
// Width/Height (or twips or pixels), Cls, Line, Circle, boxes, text, DrawWidth and an inverting
// draw mode for rubber bands. Engines draw through this interface only, so they stay free of
// widgets; PictureBox draws it with QPainter, RecordingSurface keeps a list for tests.
//
//   void paintGrid(DrawSurface& s) {
//       s.clear();
//       s.setDrawWidth(2);
//       s.drawLine(s.scaleLeft(), 0, s.scaleLeft() + s.scaleWidth(), 0, Rgb{64, 64, 64});
//   }
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::platform {

struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    // VB keeps colours as &H00BBGGRR.
    static constexpr Rgb fromVb(std::uint32_t bgr)
    {
        return {static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
    }
    constexpr std::uint32_t toVb() const
    {
        return r | (g << 8) | (static_cast<std::uint32_t>(b) << 16);
    }
};

// VB ScaleMode values the suite uses.
enum class ScaleMode : int
{
    User = 0,
    Twips = 1,
    Pixels = 3,
};

enum class DrawMode : int
{
    CopyPen = 13, // vbCopyPen
    Invert = 6,   // vbInvert: drawing the same figure twice leaves the picture as it was
};

// The mapping between a surface's user coordinates and its pixels. In twips and pixel mode the
// window follows the surface's size; in user mode it keeps its values when the size changes, so
// the picture stretches, as in VB.
class UserScale
{
public:
    void setSurfaceSize(int widthPx, int heightPx);
    int surfaceWidthPx() const { return widthPx_; }
    int surfaceHeightPx() const { return heightPx_; }

    ScaleMode mode() const { return mode_; }
    // Twips and pixels put the origin at the top left and the window at the surface's size in
    // that unit; User keeps the present window.
    void setMode(ScaleMode mode);

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    // Each setter switches to user mode, as setting a Scale property does in VB.
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);

    // Pixel positions of user coordinates and back; a zero width or height maps to 0.
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;
    // A horizontal length (circle radii are horizontal lengths, as in VB) in pixels.
    double lengthToPixels(double length) const;

private:
    void followSize();

    int widthPx_ = 0, heightPx_ = 0;
    ScaleMode mode_ = ScaleMode::Twips;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class DrawSurface
{
public:
    virtual ~DrawSurface() = default;

    // The user coordinate window (VB ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight, ScaleMode).
    double scaleLeft() const { return scale().left(); }
    double scaleTop() const { return scale().top(); }
    double scaleWidth() const { return scale().width(); }
    double scaleHeight() const { return scale().height(); }
    ScaleMode scaleMode() const { return scale().mode(); }
    void setScaleLeft(double v) { mutableScale().setLeft(v); }
    void setScaleTop(double v) { mutableScale().setTop(v); }
    void setScaleWidth(double v) { mutableScale().setWidth(v); }
    void setScaleHeight(double v) { mutableScale().setHeight(v); }
    void setScaleMode(ScaleMode m) { mutableScale().setMode(m); }
    const UserScale& scale() const
    {
        syncSize();
        return scale_;
    }

    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode mode) { drawMode_ = mode; }
    Rgb backColor() const { return backColor_; }
    // A picture box also clears its picture, as VB does when BackColor changes.
    virtual void setBackColor(Rgb c) { backColor_ = c; }

    virtual bool isVisible() const = 0;
    // Cls: the whole surface in the back colour.
    virtual void clear() = 0;
    // Lines, outlines and points in the current draw width and draw mode; coordinates are user
    // coordinates, a circle's radius a horizontal length.
    virtual void drawLine(double x1, double y1, double x2, double y2, Rgb color) = 0;
    virtual void drawCircle(double x, double y, double radius, Rgb color) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, Rgb color) = 0;
    virtual void fillBox(double x1, double y1, double x2, double y2, Rgb color) = 0;
    virtual void drawPoint(double x, double y, Rgb color) = 0;
    // Text with its top left corner at (x, y), in the surface's font.
    virtual void drawText(double x, double y, std::string_view text, Rgb color) = 0;

protected:
    UserScale& mutableScale()
    {
        syncSize();
        return scale_;
    }
    // Brings the scale up to the surface's present size before it is read or used; a widget
    // resized while hidden learns its size late.
    virtual void syncSize() const {}

    mutable UserScale scale_;

private:
    int drawWidth_ = 1;
    DrawMode drawMode_ = DrawMode::CopyPen;
    Rgb backColor_{255, 255, 255};
};

} // namespace corvane::platform
