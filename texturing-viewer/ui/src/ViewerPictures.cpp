/*
 * Paints the toolbar and status icons in code, so no image files are needed. The three toolbar
 * functions pick a picture by index and hand a lambda to a shared helper, which prepares a
 * transparent square and runs the lambda at once. An index without a picture gives a null pixmap.
 * Coordinates are plain pixels with y growing downwards, reaching about 19.5, so another value of
 * ToolPicturePixels would not scale the drawings. Several helpers leave their pen and brush set on
 * the painter, so the order of the drawing steps matters.
 */
#include "corvane/glimra/ViewerPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <functional>

namespace corvane::glimra {

namespace {

const QColor Ink(40, 40, 40);
const QColor Outline(0, 150, 0); // the view's polygon outlines
const QColor FaceBlue(70, 110, 200);
const QColor TileLight(222, 196, 140);
const QColor TileDark(150, 104, 60);

// The callback has finished when this returns, so the lambdas may capture locals of their caller
// by reference. A QPixmap needs a running QGuiApplication, so these pictures cannot be made during
// static initialization.
QPixmap draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap picture(ToolPicturePixels, ToolPicturePixels);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return picture;
}

// A small texture: four squares of two browns in a dark frame.
void tile(QPainter& p, const QRectF& r)
{
    const double hw = r.width() / 2, hh = r.height() / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // Squares 0 and 3 lie on one diagonal and get the light brown. The column is i % 2 and the
        // row i / 2: in a 12 pixel tile at 2.5, square 3 starts at 8.5, 8.5.
        p.setBrush((i == 0 || i == 3) ? TileLight : TileDark);
        p.drawRect(QRectF(r.left() + (i % 2) * hw, r.top() + (i / 2) * hh, hw, hh));
    }
    // With a brush still set, the frame would paint over the squares. Callers also rely on the
    // brush being left empty.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 1));
    p.drawRect(r);
}

// A line ending in a filled head at `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double head = 4)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0)
        return;
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    // The shaft stops short of the tip so that its round end stays hidden in the head. From 7, 13
    // to 18, 13 with head 4 the line ends at x = 14.8, while the head runs from x = 14 to 18 and
    // is 5.6 wide at its base.
    p.drawLine(from, to - unit * head * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{to, to - unit * head + normal * head * 0.7,
                            to - unit * head - normal * head * 0.7});
    p.setBrush(Qt::NoBrush);
}

// A turning arrow around the centre; counter-clockwise for left.
void turn(QPainter& p, QPointF centre, double radius, bool left, const QColor& colour)
{
    QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    // Degrees count counter-clockwise from three o'clock, as drawArc has it, and drawArc takes
    // sixteenths of a degree. Left runs from 300 through 250 degrees to 550, which is 190; right
    // runs from 240 back to -10. The two arcs are mirror images, each with a gap of 110 degrees at
    // the bottom.
    const int start = left ? 300 : 240;
    const int span = left ? 250 : -250;
    p.drawArc(box, start * 16, span * 16);
    const double end = (start + span) * M_PI / 180.0;
    // The sine is subtracted because y grows downwards. For a left turn of radius 7 around 10, 10
    // the tip lands near 3.1, 11.2.
    const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    // The head points along the arc's direction at its end.
    const double along = end + (left ? M_PI / 2 : -M_PI / 2);
    const QPointF dir(std::cos(along), -std::sin(along));
    const QPointF normal(-dir.y(), dir.x());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The head reaches 3.5 beyond the arc's end and 1.5 back over it, and is 7 wide.
    p.drawPolygon(
        QPolygonF{tip + dir * 3.5, tip - dir * 1.5 + normal * 3.5, tip - dir * 1.5 - normal * 3.5});
    p.setBrush(Qt::NoBrush);
}

// The corners of a cube seen from above and the right: front square and the back one offset.
struct Cube
{
    QPointF f[4] = {{3, 8}, {13, 8}, {13, 18}, {3, 18}}; // front: top left, top right, ...
    // Back corner i is front corner i moved by 4, -5. face and cubeEdges rely on this matching
    // order.
    QPointF b[4] = {{7, 3}, {17, 3}, {17, 13}, {7, 13}}; // back
};

enum class Face
{
    Front,
    Back,
    Right,
    Left,
    Top,
    Bottom,
};

// The corners follow the outline round; in another order the polygon would cross itself. Back,
// Left and Bottom lie on the far side of the cube but are given in full, as if it were
// transparent.
QPolygonF face(const Cube& c, Face which)
{
    switch (which) {
    case Face::Front:
        return {c.f[0], c.f[1], c.f[2], c.f[3]};
    case Face::Back:
        return {c.b[0], c.b[1], c.b[2], c.b[3]};
    case Face::Right:
        return {c.f[1], c.b[1], c.b[2], c.f[2]};
    case Face::Left:
        return {c.f[0], c.b[0], c.b[3], c.f[3]};
    case Face::Top:
        return {c.f[0], c.b[0], c.b[1], c.f[1]};
    case Face::Bottom:
        return {c.f[3], c.b[3], c.b[2], c.f[2]};
    }
    return {};
}

void cubeEdges(QPainter& p, const Cube& c, const QColor& colour, double width = 1)
{
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    // One pass draws a front edge, a back edge and the edge joining them, twelve lines in four
    // passes. The % 4 closes the squares.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(c.f[i], c.f[(i + 1) % 4]);
        p.drawLine(c.b[i], c.b[(i + 1) % 4]);
        p.drawLine(c.f[i], c.b[i]);
    }
}

// A preset's picture: the cube with the face the view looks at filled.
QPixmap viewPicture(std::initializer_list<Face> faces)
{
    // The list is captured without its elements being copied. That holds because draw runs the
    // lambda while the caller's list still exists.
    return draw([faces](QPainter& p) {
        const Cube c;
        // Shades go by position in the list: for preset 17 the front gets the plain blue, the top
        // the lighter and the right side the darker one.
        const QColor shades[3] = {FaceBlue, FaceBlue.lighter(130), FaceBlue.darker(130)};
        int n = 0;
        for (Face f : faces) {
            p.setPen(Qt::NoPen);
            p.setBrush(shades[n++ % 3]);
            p.drawPolygon(face(c, f));
        }
        // The edges come last so that the fills do not cover them.
        cubeEdges(p, c, Ink);
    });
}

} // namespace

// Indexes 11 to 16 fill one face of the cube and 17 fills three. Numbers without a case, such as 4
// and 6, give a null pixmap.
QPixmap mainToolbarPicture(int index)
{
    switch (index) {
    case 1: // open: a folder
        return draw([](QPainter& p) {
            p.setPen(QPen(QColor(120, 90, 10), 1));
            p.setBrush(QColor(240, 200, 80));
            p.drawPolygon(QPolygonF{{2, 5}, {7, 5}, {9, 7}, {17, 7}, {17, 16}, {2, 16}});
            p.setBrush(QColor(252, 224, 120));
            p.drawPolygon(QPolygonF{{4, 9}, {19, 9}, {17, 16}, {2, 16}});
        });
    case 2: // save: a disk
        return draw([](QPainter& p) {
            p.setPen(QPen(Ink, 1));
            p.setBrush(QColor(60, 90, 170));
            p.drawRect(QRectF(2.5, 2.5, 15, 15));
            p.setBrush(QColor(235, 235, 235));
            p.drawRect(QRectF(5.5, 2.5, 9, 6));
            p.setBrush(QColor(30, 30, 30));
            p.drawRect(QRectF(11.5, 3.5, 2, 4));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 11.5, 11, 6));
        });
    case 3: // select texture: a texture with a pointer on it
        return draw([](QPainter& p) {
            tile(p, QRectF(2.5, 2.5, 12, 12));
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Ink);
            p.drawPolygon(QPolygonF{
                {10, 9}, {10, 19}, {12.5, 16.5}, {15, 19.5}, {16.5, 18.5}, {14, 15.5}, {17.5, 15}});
        });
    case 5: // alignment display: a polygon's corners over its texture
        return draw([](QPainter& p) {
            tile(p, QRectF(2.5, 2.5, 15, 15));
            // The tile left the brush empty, so this frame and the triangle below are outlines and
            // the texture shows through. The green brush is set afterwards, for the corner dots
            // alone.
            p.setPen(QPen(QColor(255, 255, 0), 1));
            p.drawRect(QRectF(2.5, 2.5, 15, 15));
            const QPolygonF corners{{4, 15}, {16, 13}, {9, 4}};
            p.setPen(QPen(QColor(0, 220, 0), 1.5));
            p.drawPolygon(corners);
            p.setBrush(QColor(0, 220, 0));
            for (const QPointF& c : corners)
                p.drawEllipse(c, 1.6, 1.6);
        });
    case 7: // indicator: the three axes
        return draw([](QPainter& p) {
            const QPointF origin(7, 13);
            arrow(p, origin, {18, 13}, QColor(210, 0, 0));
            arrow(p, origin, {7, 2}, QColor(0, 160, 0));
            arrow(p, origin, {2, 18}, QColor(0, 0, 220));
        });
    case 8: // points: the cube's corners
        return draw([](QPainter& p) {
            const Cube c;
            // The pale edges go down first, so the dots stand on top of them.
            cubeEdges(p, c, QColor(190, 190, 190));
            p.setPen(Qt::NoPen);
            p.setBrush(Ink);
            for (int i = 0; i < 4; ++i) {
                p.drawEllipse(c.f[i], 1.8, 1.8);
                p.drawEllipse(c.b[i], 1.8, 1.8);
            }
        });
    case 9: // wire frame: the outlines
        return draw([](QPainter& p) { cubeEdges(p, Cube{}, Outline, 1.5); });
    case 10: // textured: filled faces with a texture
        return draw([](QPainter& p) {
            const Cube c;
            p.setPen(Qt::NoPen);
            p.setBrush(TileDark);
            p.drawPolygon(face(c, Face::Right));
            p.setBrush(TileLight);
            p.drawPolygon(face(c, Face::Top));
            // The front face is upright and square, so its opposite corners f[0] and f[2] give the
            // tile its rectangle. The slanted faces get one plain colour each, and their outlines
            // follow last.
            tile(p, QRectF(c.f[0], c.f[2]));
            p.setPen(QPen(Ink, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(face(c, Face::Right));
            p.drawPolygon(face(c, Face::Top));
        });
    case 11:
        return viewPicture({Face::Front});
    case 12:
        return viewPicture({Face::Back});
    case 13:
        return viewPicture({Face::Right});
    case 14:
        return viewPicture({Face::Left});
    case 15:
        return viewPicture({Face::Top});
    case 16:
        return viewPicture({Face::Bottom});
    case 17:
        return viewPicture({Face::Front, Face::Top, Face::Right});
    default:
        return {};
    }
}

// Indexes 12 to 14 have no case and give a null pixmap, as does a number outside 0 to 17.
QPixmap wholeTexturePicture(int index)
{
    const QColor red(200, 20, 20);
    const QRectF small(5.5, 5.5, 9, 9);
    const QPointF mid(10, 10);
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3: { // move the texture: an arrow over it
        // A row holds the arrow's start x, y and end x, y: left, right, up, down. Row 0 goes from
        // 16, 10 to 3, 10.
        static constexpr std::array<std::array<double, 4>, 4> Moves = {
            {{16, 10, 3, 10}, {4, 10, 17, 10}, {10, 16, 10, 3}, {10, 4, 10, 17}}};
        const auto& m = Moves[static_cast<std::size_t>(index)];
        return draw([&m, &red](QPainter& p) {
            tile(p, QRectF(3.5, 3.5, 13, 13));
            arrow(p, {m[0], m[1]}, {m[2], m[3]}, red, 5);
        });
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: { // stretch: arrows out (larger) or in (smaller), across, along or both ways
        // Even indexes point outwards and odd ones inwards: 4 and 5 across, 6 and 7 along, 8 and 9
        // both ways. Index 7 thus draws two vertical arrows towards the texture.
        const bool out = index % 2 == 0;
        const bool across = index == 4 || index == 5 || index >= 8;
        const bool along = index == 6 || index == 7 || index >= 8;
        return draw([=](QPainter& p) {
            tile(p, small);
            // Takes the two ends of an arrow by their distance from the middle and lets `out`
            // decide which of them gets the head.
            const auto pair = [&](QPointF inner, QPointF outer) {
                if (out)
                    arrow(p, inner, outer, red, 3.5);
                else
                    arrow(p, outer, inner, red, 3.5);
            };
            // Both ways is drawn as four diagonal arrows. The return keeps the straight ones from
            // being added, since across and along are true here as well.
            if (index >= 8) {
                pair({7, 7}, {1.5, 1.5});
                pair({13, 13}, {18.5, 18.5});
                pair({13, 7}, {18.5, 1.5});
                pair({7, 13}, {1.5, 18.5});
                return;
            }
            if (across) {
                pair({6, 10}, {0.5, 10});
                pair({14, 10}, {19.5, 10});
            }
            if (along) {
                pair({10, 6}, {10, 0.5});
                pair({10, 14}, {10, 19.5});
            }
        });
    }
    case 10:
    case 11: // rotate: a turning arrow around the texture
        return draw([=](QPainter& p) {
            // The tile's corners lie about 5 pixels from the middle, so an arc of radius 7 clears
            // them.
            tile(p, QRectF(6.5, 6.5, 7, 7));
            turn(p, mid, 7, index == 10, red);
        });
    case 15:
    case 16: { // mirror: the texture's two halves about a dashed axis
        // Index 15 puts the halves left and right of a vertical axis, 16 above and below a
        // horizontal one. The different browns tell the two halves apart.
        const bool leftRight = index == 15;
        return draw([=](QPainter& p) {
            p.setPen(QPen(Ink, 1));
            p.setBrush(TileDark);
            if (leftRight) {
                p.drawPolygon(QPolygonF{{2, 4}, {8, 10}, {2, 16}});
                p.setBrush(TileLight);
                p.drawPolygon(QPolygonF{{18, 4}, {12, 10}, {18, 16}});
                p.setPen(QPen(red, 1.5, Qt::DashLine));
                p.drawLine(QPointF(10, 1), QPointF(10, 19));
            } else {
                p.drawPolygon(QPolygonF{{4, 2}, {10, 8}, {16, 2}});
                p.setBrush(TileLight);
                p.drawPolygon(QPolygonF{{4, 18}, {10, 12}, {16, 18}});
                p.setPen(QPen(red, 1.5, Qt::DashLine));
                p.drawLine(QPointF(1, 10), QPointF(19, 10));
            }
        });
    }
    case 17: // reset: the texture laid square again
        return draw([&](QPainter& p) {
            tile(p, QRectF(2.5, 2.5, 10, 10));
            turn(p, {13, 13}, 5, true, QColor(0, 120, 0));
        });
    default:
        return {};
    }
}

QPixmap pointPicture(int index)
{
    // This check must come before the cast below, which would turn -1 into a huge array index.
    if (index < 0 || index > 3)
        return {};
    // The current corner of a polygon and the way it moves.
    static constexpr std::array<std::array<double, 2>, 4> Ways = {
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    const auto& w = Ways[static_cast<std::size_t>(index)];
    return draw([&w](QPainter& p) {
        const QPointF corner(10, 10);
        p.setPen(QPen(Outline, 1.5));
        p.drawLine(corner, QPointF(3, 17));
        p.drawLine(corner, QPointF(17, 17));
        arrow(p, corner, corner + QPointF(w[0], w[1]) * 8.5, QColor(200, 20, 20), 4);
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0, 0, 230));
        // The dot is painted last and covers the start of the arrow and the meeting point of the
        // two edges.
        p.drawEllipse(corner, 2.5, 2.5);
    });
}

// A fixed 16 by 16 pixels with a painter of its own, as the shared helper works in the toolbar
// size. True gives a white tick on green, false a white cross on red.
QPixmap statusPicture(bool ok)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ok ? QColor(0, 160, 0) : QColor(200, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    if (ok) {
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 5);
    } else {
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
    }
    return picture;
}

} // namespace corvane::glimra
