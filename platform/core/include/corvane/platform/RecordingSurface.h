#pragma once
// A DrawSurface that draws nothing and remembers every call with the state it was made in, so
// tests of drawing code can check positions, colours, widths, modes and order.
//
//   RecordingSurface s(400, 300);            // pixels; twips scale until told otherwise
//   s.setScaleWidth(4); s.setScaleHeight(3); // user scale
//   paintSomething(s);
//   EXPECT_EQ(s.count(DrawOp::Line), 12);
#include "corvane/platform/DrawSurface.h"

#include <string>
#include <vector>

namespace corvane::platform {

struct DrawOp
{
    enum Kind
    {
        Clear,
        Line,
        Circle,
        Box,
        FillBox,
        Point,
        Text,
    };
    Kind kind = Clear;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // user coordinates as passed
    double radius = 0;
    Rgb color;
    int width = 1;
    DrawMode mode = DrawMode::CopyPen;
    std::string text;
};

class RecordingSurface : public DrawSurface
{
public:
    explicit RecordingSurface(int widthPx = 640, int heightPx = 480);

    void setSurfaceSize(int widthPx, int heightPx) { scale_.setSurfaceSize(widthPx, heightPx); }
    void setVisible(bool v) { visible_ = v; }

    bool isVisible() const override { return visible_; }
    void clear() override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb color) override;
    void drawCircle(double x, double y, double radius, Rgb color) override;
    void drawBox(double x1, double y1, double x2, double y2, Rgb color) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb color) override;
    void drawPoint(double x, double y, Rgb color) override;
    void drawText(double x, double y, std::string_view text, Rgb color) override;

    const std::vector<DrawOp>& ops() const { return ops_; }
    int count(DrawOp::Kind kind) const;
    void forget() { ops_.clear(); }

private:
    DrawOp make(DrawOp::Kind kind, Rgb color) const;

    bool visible_ = true;
    std::vector<DrawOp> ops_;
};

} // namespace corvane::platform
