#pragma once
// A robot as the game's files have it, built with the demo writer: five jointed submodels (body,
// an arm with a hand on it, a head, a leg), flat polygons only and no textures, glows on three
// polygons, a link to a lower-detail model, and header sizes and sort planes that are the
// file's own (none of them what the editor's rules would compute).
#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ModelByteCode.h"

#include <cmath>
#include <cstdint>

namespace corvane::model::test {

inline std::int32_t robotFix(double v)
{
    return static_cast<std::int32_t>(std::lround(v * 65536));
}

// Eight corners of a box about (cx, cy, cz) in the submodel's own frame and its six faces,
// numbered from firstPoint; colour per submodel so that polygons can be told apart.
inline demo::PolSubmodel robotBox(std::uint8_t parent, formats::FixVector offset, double cx,
                                  double cy, double cz, double hx, double hy, double hz,
                                  std::uint16_t firstPoint, std::uint16_t colour)
{
    demo::PolSubmodel s;
    s.parent = parent;
    s.offset = offset;
    for (int i = 0; i < 8; ++i)
        s.points.push_back({robotFix(cx + (i & 1 ? hx : -hx)), robotFix(cy + (i & 2 ? hy : -hy)),
                            robotFix(cz + (i & 4 ? hz : -hz))});
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& face : faces) {
        demo::PolPolygon poly;
        poly.colour = colour;
        for (int k = 0; k < 4; ++k)
            poly.vertices.push_back(static_cast<std::uint16_t>(firstPoint + face[k]));
        s.polygons.push_back(poly);
        ++colour;
    }
    return s;
}

// Points 0-7 body, 8-15 arm, 16-23 hand, 24-31 head, 32-39 leg.
inline demo::PolDescription glowingRobot()
{
    const auto f = robotFix;
    demo::PolDescription d;
    d.nTextures = 0;
    d.firstTexture = 217;
    d.simplerModel = 43;
    d.elementNumber = 12;
    d.dyingModel = 44;
    d.deadModel = -1;
    auto body = robotBox(255, {}, 0, 0, 0, 2.0, 2.5, 1.5, 0, 0x0100);
    body.radius = f(3.625);
    body.mins = formats::FixVector{f(-2.125), f(-2.625), f(-1.625)};
    body.maxs = formats::FixVector{f(2.125), f(2.625), f(1.625)};
    body.polygons[0].glow = 0;
    body.polygons[3].glow = 1;
    // The arm's joint is its shoulder, three units above its points' middle.
    auto arm = robotBox(0, {f(2.75), f(1.5), 0}, 0, -1.5, 0, 0.5, 1.5, 0.5, 8, 0x0200);
    arm.radius = f(3.25);
    arm.normal = {f(0.6), f(0.8), 0};
    arm.planePoint = {f(2.25), f(1.5), f(0.25)};
    arm.polygons[2].glow = 2;
    auto hand = robotBox(1, {0, f(-3.5), f(0.25)}, 0, -0.25, 0, 0.375, 0.25, 0.375, 16, 0x0300);
    hand.radius = f(0.6875);
    hand.normal = {0, f(-1), 0};
    hand.planePoint = {f(2.75), f(-1.75), f(0.25)};
    auto head = robotBox(0, {0, f(3.25), f(-0.5)}, 0, 0.5, 0.125, 1.0, 0.75, 1.0, 24, 0x0400);
    head.radius = f(1.75);
    head.normal = {0, f(1), 0};
    head.planePoint = {0, f(2.5), 0};
    auto leg = robotBox(0, {f(-1), f(-2.5), 0}, 0, -1.75, 0, 0.5, 1.75, 0.5, 32, 0x0500);
    leg.radius = f(2.0625);
    leg.normal = {0, f(-1), 0};
    leg.planePoint = {f(-1), f(-2.5), 0};
    d.submodels = {body, arm, hand, head, leg};
    d.radius = f(7.5);
    d.mins = formats::FixVector{f(-2.5), f(-7.25), f(-1.875)};
    d.maxs = formats::FixVector{f(3.5), f(4.625), f(1.375)};
    return d;
}

} // namespace corvane::model::test
