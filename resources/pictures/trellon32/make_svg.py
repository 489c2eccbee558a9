#!/usr/bin/env python3
"""Writes trellon32's icon pictures as 32 x 32 SVG files into svg/.

The resource icons 101..106, 109..112 and 121..128 (point-order arrows, view-mode switches, view
axes) and the pictures of the nine icon bars, named <bar>_<index>: main, nav, remote, mode, point,
poly, uv and sub. All are drawn from a few shared motifs (arrows, the texture tile, points,
polygons, the submodel box) in a 16-colour palette. render.sh turns them into icons/*.png."""
import math
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg")

# The 16 colours.
BLACK, MAROON, GREEN, OLIVE = "#000000", "#800000", "#008000", "#808000"
NAVY, PURPLE, TEAL, SILVER = "#000080", "#800080", "#008080", "#c0c0c0"
GREY, RED, LIME, YELLOW = "#808080", "#ff0000", "#00ff00", "#ffff00"
BLUE, MAGENTA, CYAN, WHITE = "#0000ff", "#ff00ff", "#00ffff", "#ffffff"


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
            'viewBox="0 0 32 32">%s</svg>\n' % body)


def line(points, color, width=2.0, cap="round"):
    d = "M" + " L".join("%g %g" % p for p in points)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="%s" '
            'stroke-linejoin="round"/>' % (d, color, width, cap))


def poly(points, fill, stroke=BLACK, width=1.0):
    d = "M" + " L".join("%g %g" % p for p in points) + " Z"
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>'
            % (d, fill, stroke, width))


def dot(x, y, r=2.2, fill=BLACK, stroke=None):
    s = ' stroke="%s" stroke-width="1"' % stroke if stroke else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (x, y, r, fill, s)


def rect(x, y, w, h, fill, stroke=BLACK, width=1.0, rx=0):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" '
            'stroke-width="%g"/>' % (x, y, w, h, rx, fill, stroke, width))


def arrow(x1, y1, x2, y2, color=RED, width=3.0, head=5.0, outline=None):
    """A straight arrow from (x1, y1) to its head at (x2, y2)."""
    a = math.atan2(y2 - y1, x2 - x1)
    bx, by = x2 - head * math.cos(a), y2 - head * math.sin(a)
    left = (bx + head * 0.8 * math.sin(a), by - head * 0.8 * math.cos(a))
    right = (bx - head * 0.8 * math.sin(a), by + head * 0.8 * math.cos(a))
    out = ""
    if outline:
        out += line([(x1, y1), (bx, by)], outline, width + 2, "butt")
        out += poly([(x2, y2), left, right], outline, outline, 2)
    return out + line([(x1, y1), (bx, by)], color, width, "butt") + poly(
        [(x2, y2), left, right], color, color, 0.5)


def arc_arrow(cx, cy, r, start, end, color=RED, width=2.5, head=5.0):
    """An arc from angle start to end (degrees, counter-clockwise on screen when end > start)
    with its head at the end."""
    # Drawn as a polyline: arcs are not rendered alike everywhere.
    steps = max(8, int(abs(end - start) / 6))
    pts = []
    for k in range(steps + 1):
        a = math.radians(start + (end - start) * k / steps)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    a1 = math.radians(end)
    p1 = pts[-1]
    # The tangent at the end, in the direction of travel.
    sign = 1 if end > start else -1
    tx, ty = -math.sin(a1) * sign, -math.cos(a1) * sign
    nx, ny = -ty, tx
    tip = (p1[0] + tx * head, p1[1] + ty * head)
    left = (p1[0] + nx * head * 0.75, p1[1] + ny * head * 0.75)
    right = (p1[0] - nx * head * 0.75, p1[1] - ny * head * 0.75)
    return line(pts, color, width, "butt") + poly([tip, left, right], color, color, 0.5)


def texture(x=5, y=5, size=22, a=OLIVE, b=YELLOW):
    """The texture tile: a 4 by 4 checker."""
    cell = size / 4.0
    out = rect(x, y, size, size, b, BLACK, 1)
    for i in range(4):
        for j in range(4):
            if (i + j) % 2 == 0:
                out += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (
                    x + i * cell, y + j * cell, cell, cell, a)
    return out + rect(x, y, size, size, "none", BLACK, 1)


def small_texture():
    return texture(3, 3, 16)


def letter(ch, x, y, size, color, width=2.2):
    """X, Y, Z, U and V as strokes in a size-by-size box at x, y."""
    s = size
    shapes = {
        "X": [[(0, 0), (s, s)], [(s, 0), (0, s)]],
        "Y": [[(0, 0), (s / 2, s / 2), (s, 0)], [(s / 2, s / 2), (s / 2, s)]],
        "Z": [[(0, 0), (s, 0), (0, s), (s, s)]],
        "V": [[(0, 0), (s / 2, s), (s, 0)]],
    }
    return "".join(line([(x + px, y + py) for px, py in stroke], color, width, "square")
                   for stroke in shapes[ch])


def magnifier(plus):
    out = ('<circle cx="13" cy="13" r="8.5" fill="%s" stroke="%s" stroke-width="2.5"/>'
           % (WHITE, NAVY))
    out += line([(19.5, 19.5), (28, 28)], NAVY, 4.5)
    out += line([(9, 13), (17, 13)], RED, 2.5, "butt")
    if plus:
        out += line([(13, 9), (13, 17)], RED, 2.5, "butt")
    return out


def screen(body):
    """The preview's screen: the remote control's pictures stand on it."""
    return rect(1.5, 1.5, 29, 29, NAVY, BLACK, 1, 4) + body


def cube(cx=16, cy=17, s=7, fill=SILVER):
    top = [(cx - s, cy - s / 2), (cx, cy - s), (cx + s, cy - s / 2), (cx, cy)]
    left = [(cx - s, cy - s / 2), (cx, cy), (cx, cy + s), (cx - s, cy + s / 2)]
    right = [(cx, cy), (cx + s, cy - s / 2), (cx + s, cy + s / 2), (cx, cy + s)]
    return poly(top, WHITE) + poly(left, fill) + poly(right, GREY)


def triangle(fill=TEAL, stroke=BLACK):
    return poly([(4, 26), (16, 5), (28, 26)], fill, stroke, 1.5)


def points_cloud(color=BLACK):
    return "".join(dot(x, y, 2.4, color) for x, y in ((7, 9), (18, 6), (26, 14), (11, 20),
                                                     (22, 25)))


def submodel_box(fill=SILVER):
    return rect(3, 9, 20, 18, fill, BLACK, 1.5) + line([(3, 9), (8, 4), (28, 4), (23, 9)], BLACK,
                                                      1.5) + line([(28, 4), (28, 22), (23, 27)],
                                                                  BLACK, 1.5)


def red_x(x, y, s=8):
    return (line([(x, y), (x + s, y + s)], RED, 3) + line([(x + s, y), (x, y + s)], RED, 3))


def plus(x, y, s=8, color=GREEN):
    return (line([(x + s / 2, y), (x + s / 2, y + s)], color, 3.2, "butt") +
            line([(x, y + s / 2), (x + s, y + s / 2)], color, 3.2, "butt"))


def check(x, y, color=GREEN):
    return line([(x, y + 4), (x + 3.5, y + 8), (x + 10, y)], color, 3)


def eraser(x, y):
    return poly([(x, y + 6), (x + 6, y), (x + 12, y + 6), (x + 6, y + 12)], MAGENTA, BLACK, 1) + \
        poly([(x, y + 6), (x + 3, y + 3), (x + 9, y + 9), (x + 6, y + 12)], WHITE, BLACK, 1)


def tree(x=0, y=0, color=GREEN):
    t = lambda px, py: (x + px, y + py)
    return (line([t(16, 8), t(8, 18)], BLACK, 1.5) + line([t(16, 8), t(24, 18)], BLACK, 1.5) +
            line([t(8, 18), t(4, 26)], BLACK, 1.5) + line([t(8, 18), t(12, 26)], BLACK, 1.5) +
            dot(*t(16, 7), 3, color, BLACK) + dot(*t(8, 18), 3, color, BLACK) +
            dot(*t(24, 18), 3, color, BLACK) + dot(*t(4, 26), 2.5, color, BLACK) +
            dot(*t(12, 26), 2.5, color, BLACK))


def eye(x, y):
    return ('<path d="M%g %g q6 -6 12 0 q-6 6 -12 0z" fill="%s" stroke="%s" stroke-width="1.2"/>'
            % (x, y, WHITE, BLACK)) + dot(x + 6, y, 2.2, BLUE)


PICTURES = {}

# --- resource icons ------------------------------------------------------------------------------
up = arrow(16, 28, 16, 4, RED, 6, 10)
down = arrow(16, 4, 16, 28, RED, 6, 10)
updown = arrow(10, 28, 10, 4, RED, 5, 8) + arrow(22, 4, 22, 28, RED, 5, 8)


def outline_arrow(x1, y1, x2, y2, w, head):
    return arrow(x1, y1, x2, y2, BLACK, w + 2, head + 1.5) + arrow(x1, y1, x2, y2, WHITE, w, head)


PICTURES["101"] = up
PICTURES["102"] = down
PICTURES["103"] = updown
PICTURES["104"] = outline_arrow(16, 28, 16, 4, 4, 9)
PICTURES["105"] = outline_arrow(16, 4, 16, 28, 4, 9)
PICTURES["106"] = outline_arrow(10, 28, 10, 4, 3, 7) + outline_arrow(22, 4, 22, 28, 3, 7)

diamond = (poly([(16, 5), (27, 16), (16, 27), (5, 16)], "none", WHITE, 2.5) +
           line([(13, 16), (19, 16)], RED, 2) + line([(16, 13), (16, 19)], RED, 2))
diamond_light = poly([(16, 5), (27, 16), (16, 27), (5, 16)], "none", BLACK, 4.5) + diamond
shapes = "".join(rect(x, y, 8, 8, WHITE, WHITE, 1, 1) for x in (6, 18) for y in (6, 18))
shapes_light = "".join(rect(x, y, 8, 8, WHITE, BLACK, 1.5, 1) for x in (6, 18) for y in (6, 18))
PICTURES["109"] = rect(1, 1, 30, 30, BLACK, BLACK) + diamond
PICTURES["110"] = diamond_light
PICTURES["111"] = rect(1, 1, 30, 30, BLACK, BLACK) + shapes
PICTURES["112"] = shapes_light


def axes(kind, shift=0):
    o = shift
    up_ = arrow(8 + o, 26 + o, 8 + o, 4 + o, BLUE, 3, 7, BLACK)
    right_ = arrow(8 + o, 26 + o, 29 + o, 26 + o, YELLOW, 3, 7, BLACK)
    diag = arrow(8 + o, 26 + o, 24 + o, 10 + o, RED, 3, 7, BLACK)
    return {"XY": up_ + right_, "XZ": diag + right_, "ZY": up_ + diag,
            "ISO": up_ + right_ + diag}[kind]


for n, kind in zip((121, 122, 123, 124), ("XY", "XZ", "ZY", "ISO")):
    PICTURES[str(n)] = axes(kind)
    PICTURES[str(n + 4)] = axes(kind, 1)

# --- main toolbar --------------------------------------------------------------------------------
page = poly([(7, 3), (20, 3), (26, 9), (26, 29), (7, 29)], WHITE, BLACK, 1.5) + \
    poly([(20, 3), (20, 9), (26, 9)], SILVER, BLACK, 1.2)
PICTURES["main_00"] = page + poly([(24, 2), (26, 6), (30, 6), (27, 9), (28, 13), (24, 11),
                                   (20, 13), (21, 9), (18, 6), (22, 6)], YELLOW, OLIVE, 1)
PICTURES["main_01"] = (poly([(3, 9), (11, 9), (14, 12), (27, 12), (27, 27), (3, 27)], OLIVE,
                            BLACK, 1.2) +
                       poly([(3, 27), (8, 16), (31, 16), (26, 27)], YELLOW, BLACK, 1.2))
PICTURES["main_02"] = (rect(4, 4, 24, 24, NAVY, BLACK, 1.2, 2) + rect(9, 4, 14, 9, SILVER) +
                       rect(18, 5.5, 3, 6, NAVY, NAVY) + rect(8, 17, 16, 11, WHITE) +
                       line([(11, 21), (21, 21)], GREY, 1.2) + line([(11, 24), (21, 24)], GREY,
                                                                   1.2))
PICTURES["main_03"] = texture(3, 3, 20) + poly([(18, 16), (18, 31), (22, 27), (25, 31), (27, 30),
                                                (24, 26), (29, 26)], WHITE, BLACK, 1.2)
PICTURES["main_04"] = (texture(2, 2, 14) + arrow(15, 15, 21, 19, RED, 2, 4) +
                       poly([(12, 30), (17, 18), (31, 18), (26, 30)], YELLOW, BLACK, 1.2) +
                       line([(14.5, 24), (28.5, 24)], OLIVE, 1.2) +
                       line([(21.5, 18), (19, 30)], OLIVE, 1.2))
PICTURES["main_05"] = (rect(2, 3, 28, 26, WHITE, BLACK, 1.2) + rect(2, 3, 28, 5, NAVY) +
                       "".join(line([(2 + 7 * i, 8), (2 + 7 * i, 29)], SILVER, 1) for i in (1, 2, 3)) +
                       "".join(line([(2, 8 + 7 * j), (30, 8 + 7 * j)], SILVER, 1) for j in (1, 2)) +
                       poly([(8, 25), (11, 12), (25, 11), (23, 24)], "none", RED, 2) +
                       dot(8, 25, 2, BLUE) + dot(11, 12, 2, BLUE) + dot(25, 11, 2, BLUE) +
                       dot(23, 24, 2, BLUE))


def gear():
    out = ""
    for k in range(8):
        a = math.radians(k * 45)
        cx, cy = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
        out += '<circle cx="%g" cy="%g" r="3.4" fill="%s" stroke="%s"/>' % (cx, cy, GREY, BLACK)
    return out + ('<circle cx="16" cy="16" r="10" fill="%s" stroke="%s" stroke-width="1.2"/>'
                  '<circle cx="16" cy="16" r="4" fill="%s" stroke="%s"/>' % (GREY, BLACK, WHITE,
                                                                            BLACK))


PICTURES["main_06"] = gear()

# --- view navigation -----------------------------------------------------------------------------
PICTURES["nav_00"] = magnifier(True)
PICTURES["nav_01"] = magnifier(False)
frame = rect(3, 6, 26, 20, WHITE, BLACK, 1.5)
PICTURES["nav_02"] = frame + arrow(7, 16, 26, 16, BLUE, 3.5, 8)
PICTURES["nav_03"] = frame + arrow(25, 16, 6, 16, BLUE, 3.5, 8)
PICTURES["nav_04"] = frame + arrow(16, 8, 16, 25, BLUE, 3.5, 7)
PICTURES["nav_05"] = frame + arrow(16, 24, 16, 7, BLUE, 3.5, 7)
PICTURES["nav_06"] = ('<circle cx="16" cy="16" r="10" fill="none" stroke="%s" stroke-width="2.5"/>'
                      % RED + line([(16, 2), (16, 30)], BLACK, 2) + line([(2, 16), (30, 16)],
                                                                          BLACK, 2) +
                      dot(16, 16, 3, RED))
ROTATIONS = {11: (20, 160), 12: (160, 20), 13: (-70, 70), 14: (70, -70)}
for k, (a, b) in ROTATIONS.items():
    PICTURES["nav_%02d" % k] = cube(16, 17, 6) + arc_arrow(16, 17, 12.5, a, b, GREEN, 2.8, 6)

# --- preview remote control ----------------------------------------------------------------------
PICTURES["remote_00"] = screen(cube(13, 18, 7) + arrow(19, 13, 28, 4, YELLOW, 2.5, 6))
PICTURES["remote_01"] = screen(cube(16, 16, 6) + arc_arrow(16, 16, 11, 200, -70, YELLOW, 2.2,
                                                           4.5))
PICTURES["remote_02"] = screen(rect(6, 5, 16, 21, WHITE, BLACK, 1) +
                               "".join(line([(9, y), (19, y)], BLACK, 1.5) for y in (9, 13, 17,
                                                                                    21)) +
                               poly([(19, 16), (19, 29), (22, 26), (25, 30), (27, 29), (24, 25),
                                     (28, 25)], YELLOW, BLACK, 1))
PICTURES["remote_03"] = screen(cube(16, 16, 5) + arc_arrow(16, 16, 10, 120, -30, LIME, 2.2, 4) +
                               arc_arrow(16, 16, 10, 300, 150, LIME, 2.2, 4))
PICTURES["remote_04"] = screen('<g transform="translate(3 3) scale(0.82)">%s</g>' %
                               magnifier(True))
PICTURES["remote_05"] = screen('<g transform="translate(3 3) scale(0.82)">%s</g>' %
                               magnifier(False))
for k, (a, b) in ROTATIONS.items():
    PICTURES["remote_%02d" % (k - 5)] = screen(cube(16, 17, 5) +
                                               arc_arrow(16, 17, 11, a, b, YELLOW, 2.5, 5))

# --- browser modes -------------------------------------------------------------------------------
PICTURES["mode_00"] = points_cloud(BLUE)
PICTURES["mode_01"] = (poly([(3, 27), (12, 5), (20, 27)], TEAL, BLACK, 1.2) +
                       poly([(15, 14), (29, 11), (29, 28), (17, 28)], GREEN, BLACK, 1.2))
PICTURES["mode_02"] = (poly([(5, 26), (9, 6), (27, 9), (24, 27)], SILVER, BLACK, 1) +
                       arrow(8, 21, 10, 10, RED, 2, 4) + arrow(13, 8, 23, 10, RED, 2, 4) +
                       arrow(25, 13, 23, 23, RED, 2, 4) + dot(5, 26, 2.4, BLUE) +
                       dot(9, 6, 2.4, BLUE) + dot(27, 9, 2.4, BLUE) + dot(24, 27, 2.4, BLUE))
PICTURES["mode_03"] = (texture(3, 3, 20) + poly([(6, 20), (9, 6), (21, 9), (19, 21)], "none",
                                                RED, 1.5) + dot(19, 21, 2.5, RED) +
                       letter("V", 23, 22, 7, BLUE, 2))
PICTURES["mode_04"] = (rect(11, 2, 10, 8, YELLOW, BLACK, 1) + rect(2, 21, 10, 8, SILVER, BLACK, 1)
                       + rect(20, 21, 10, 8, SILVER, BLACK, 1) +
                       line([(16, 10), (16, 15), (7, 15), (7, 21)], BLACK, 1.5) +
                       line([(16, 15), (25, 15), (25, 21)], BLACK, 1.5))

# --- point tools ---------------------------------------------------------------------------------
PICTURES["point_01"] = dot(12, 18, 5, BLUE, BLACK) + plus(18, 3, 11)
PICTURES["point_02"] = points_cloud(BLUE) + red_x(15, 15, 12)
PICTURES["point_03"] = letter("X", 4, 4, 11, BLACK) + dot(24, 22, 3, BLUE) + \
    arrow(20, 22, 4, 22, RED, 3, 6)
PICTURES["point_04"] = letter("X", 4, 4, 11, BLACK) + dot(8, 22, 3, BLUE) + \
    arrow(12, 22, 28, 22, RED, 3, 6)
PICTURES["point_05"] = letter("Y", 4, 4, 11, BLACK) + dot(23, 26, 3, BLUE) + \
    arrow(23, 22, 23, 4, RED, 3, 6)
PICTURES["point_06"] = letter("Y", 4, 4, 11, BLACK) + dot(23, 6, 3, BLUE) + \
    arrow(23, 10, 23, 28, RED, 3, 6)
PICTURES["point_07"] = letter("Z", 4, 4, 11, BLACK) + dot(10, 26, 3, BLUE) + \
    arrow(13, 23, 28, 8, RED, 3, 6)
PICTURES["point_08"] = letter("Z", 4, 4, 11, BLACK) + dot(26, 10, 3, BLUE) + \
    arrow(23, 13, 6, 28, RED, 3, 6)
PICTURES["point_09"] = (dot(6, 8, 2.4, BLUE) + dot(26, 6, 2.4, BLUE) + dot(25, 26, 2.4, BLUE) +
                        dot(7, 25, 2.4, BLUE) + line([(16, 9), (16, 23)], RED, 2) +
                        line([(9, 16), (23, 16)], RED, 2) +
                        '<circle cx="16" cy="16" r="4" fill="none" stroke="%s" stroke-width="2"/>'
                        % RED)
PICTURES["point_10"] = (rect(6, 6, 20, 20, "none", RED, 2.5) + dot(16, 16, 4.5, BLUE, BLACK))

# --- polygon and texture tools -------------------------------------------------------------------
tile = small_texture()
PICTURES["poly_00"] = tile + arrow(28, 25, 12, 25, RED, 3, 6)
PICTURES["poly_01"] = tile + arrow(12, 25, 28, 25, RED, 3, 6)
PICTURES["poly_02"] = tile + arrow(25, 28, 25, 11, RED, 3, 6)
PICTURES["poly_03"] = tile + arrow(25, 11, 25, 28, RED, 3, 6)
mid = texture(9, 9, 14)
PICTURES["poly_04"] = mid + arrow(9, 5, 1, 5, RED, 2, 4) + arrow(23, 5, 31, 5, RED, 2, 4)
PICTURES["poly_05"] = mid + arrow(1, 5, 9, 5, RED, 2, 4) + arrow(31, 5, 23, 5, RED, 2, 4)
PICTURES["poly_06"] = mid + arrow(5, 9, 5, 1, RED, 2, 4) + arrow(5, 23, 5, 31, RED, 2, 4)
PICTURES["poly_07"] = mid + arrow(5, 1, 5, 9, RED, 2, 4) + arrow(5, 31, 5, 23, RED, 2, 4)
PICTURES["poly_08"] = mid + arrow(9, 9, 2, 2, RED, 2, 4) + arrow(23, 23, 30, 30, RED, 2, 4)
PICTURES["poly_09"] = mid + arrow(2, 2, 9, 9, RED, 2, 4) + arrow(30, 30, 23, 23, RED, 2, 4)
PICTURES["poly_10"] = texture(8, 8, 16) + arc_arrow(16, 16, 13, 20, 160, RED, 2.5, 5)
PICTURES["poly_11"] = texture(8, 8, 16) + arc_arrow(16, 16, 13, 160, 20, RED, 2.5, 5)
PICTURES["poly_12"] = triangle() + rect(2, 2, 28, 28, "none", RED, 2.5)
PICTURES["poly_13"] = poly([(2, 28), (10, 8), (20, 28)], TEAL, BLACK, 1.5) + plus(19, 3, 11)
PICTURES["poly_14"] = triangle() + red_x(14, 16, 13)
PICTURES["poly_15"] = (texture(5, 8, 22) + line([(16, 2), (16, 31)], RED, 2) +
                       arrow(13, 4, 4, 4, BLUE, 2, 4) + arrow(19, 4, 28, 4, BLUE, 2, 4))
PICTURES["poly_16"] = (texture(8, 5, 22) + line([(2, 16), (31, 16)], RED, 2) +
                       arrow(4, 13, 4, 4, BLUE, 2, 4) + arrow(4, 19, 4, 28, BLUE, 2, 4))
reset = texture(3, 3, 20) + ('<circle cx="22" cy="22" r="9" fill="%s" stroke="%s"/>' % (WHITE,
                                                                                        BLACK)) + \
    arc_arrow(22, 22, 5.5, 100, 400, GREEN, 2.2, 3.5)
PICTURES["poly_17"] = reset

# --- texture-coordinate tools --------------------------------------------------------------------
uvq = [(5, 26), (8, 6), (27, 8), (25, 27)]
uvpoly = poly(uvq, SILVER, BLACK, 1)
PICTURES["uv_00"] = (uvpoly + line([(5, 26), (8, 6)], RED, 2.5) + dot(5, 26, 3.2, RED, BLACK) +
                     line([(5, 26), (5, 4)], BLUE, 1.5))
PICTURES["uv_01"] = (uvpoly + dot(5, 26, 2.4, BLUE) + line([(8, 6), (27, 8)], RED, 2.5) +
                     dot(8, 6, 3.2, RED, BLACK) + arc_arrow(13, 20, 7, 250, 110, GREEN, 2, 4))
small = poly([(9, 24), (11, 10), (24, 11), (23, 24)], SILVER, BLACK, 1)
PICTURES["uv_02"] = small + dot(23, 24, 3, RED, BLACK) + arrow(21, 24, 4, 28, BLUE, 2.5, 5)
PICTURES["uv_03"] = small + dot(23, 24, 3, RED, BLACK) + arrow(25, 24, 31, 24, BLUE, 2.5, 5)
PICTURES["uv_04"] = small + dot(23, 24, 3, RED, BLACK) + arrow(23, 21, 23, 2, BLUE, 2.5, 5)
PICTURES["uv_05"] = small + dot(23, 11, 3, RED, BLACK) + arrow(23, 13, 23, 31, BLUE, 2.5, 5)
PICTURES["uv_06"] = reset

# --- submodel tools ------------------------------------------------------------------------------
box = submodel_box()
PICTURES["sub_00"] = box + dot(9, 17, 2.2, BLUE) + dot(15, 21, 2.2, BLUE) + \
    arrow(30, 30, 17, 16, RED, 2.5, 5) + dot(29, 30, 2.4, BLUE)
PICTURES["sub_01"] = box + check(8, 13, GREEN)
PICTURES["sub_02"] = tree(-2, 0) + ('<circle cx="23" cy="22" r="5" fill="%s" stroke="%s" '
                                    'stroke-width="2"/>' % (WHITE, NAVY)) + \
    line([(26.5, 25.5), (30.5, 29.5)], NAVY, 3)
PICTURES["sub_03"] = triangle(SILVER) + poly([(10, 24), (16, 12), (22, 24)], RED, BLACK, 1) + \
    eye(2, 6)
PICTURES["sub_04"] = box + dot(9, 15, 2.4, RED) + dot(16, 20, 2.4, RED) + dot(10, 23, 2.4, RED) + \
    check(19, 2, GREEN)
PICTURES["sub_05"] = box + poly([(6, 24), (11, 13), (17, 24)], RED, BLACK, 1) + check(19, 2, GREEN)
PICTURES["sub_06"] = points_cloud(BLUE) + eraser(16, 16)
PICTURES["sub_07"] = (poly([(3, 22), (10, 4), (17, 22)], TEAL, BLACK, 1.2) +
                      poly([(12, 10), (24, 8), (24, 20)], GREEN, BLACK, 1.2) + eraser(16, 16))
PICTURES["sub_08"] = box + dot(8, 14, 2.2, BLUE) + dot(13, 20, 2.2, BLUE) + eraser(17, 17)
PICTURES["sub_09"] = box + poly([(5, 24), (10, 13), (16, 24)], TEAL, BLACK, 1) + eraser(17, 17)
PICTURES["sub_10"] = ('<g transform="translate(-3 -2) scale(0.6)">%s</g>' % tree() +
                      '<g transform="translate(9 -2) scale(0.6)">%s</g>' % tree() +
                      ('<circle cx="20" cy="22" r="5.5" fill="%s" stroke="%s" stroke-width="2"/>'
                       % (WHITE, NAVY)) + line([(24, 26), (29, 31)], NAVY, 3))

# --- texture mapping dialog ----------------------------------------------------------------------
# Planar: the texture laid on a plane and projected down onto it.
PICTURES["map_00"] = (poly([(2, 22), (12, 14), (30, 14), (20, 22)], SILVER, BLACK, 1) +
                      texture(11, 2, 10) + arrow(16, 12, 16, 19, RED, 2, 3.5))
# Cylindrical: a cylinder with the texture's stripes around it.
PICTURES["map_01"] = (rect(7, 6, 18, 20, OLIVE, BLACK, 1) +
                      "".join(rect(7 + 6 * i, 6, 3, 20, YELLOW, "none", 0) for i in range(3)) +
                      '<ellipse cx="16" cy="6" rx="9" ry="3" fill="%s" stroke="%s"/>' % (WHITE, BLACK) +
                      '<path d="M7 26 A9 3 0 0 0 25 26" fill="none" stroke="%s"/>' % BLACK)
# Spherical: a globe with its equator and one meridian.
PICTURES["map_02"] = ('<circle cx="16" cy="16" r="12" fill="%s" stroke="%s" stroke-width="1.5"/>'
                      % (YELLOW, BLACK) +
                      '<ellipse cx="16" cy="16" rx="12" ry="4" fill="none" stroke="%s" '
                      'stroke-width="1.5"/>' % OLIVE +
                      '<ellipse cx="16" cy="16" rx="5" ry="12" fill="none" stroke="%s" '
                      'stroke-width="1.5"/>' % OLIVE)
# Get Center: the marked points and the cross at their average; greyed while none is marked.
def centre(color, cross):
    return ("".join(dot(x, y, 2.4, color) for x, y in ((6, 8), (26, 10), (9, 26), (24, 24))) +
            line([(16, 8), (16, 24)], cross, 2.5, "butt") + line([(8, 16), (24, 16)], cross, 2.5,
                                                                  "butt"))


PICTURES["107"] = centre(GREY, SILVER)
PICTURES["108"] = centre(BLUE, RED)
PICTURES["map_03"] = PICTURES["108"]
PICTURES["map_04"] = small_texture() + check(14, 16, GREEN)
PICTURES["map_05"] = small_texture() + red_x(16, 16, 12)


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, body in PICTURES.items():
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write(svg(body))


if __name__ == "__main__":
    main()
