#pragma once
// The biggest model the viewer's tables hold, as the viewer's benchmarks draw it.
#include "corvane/demo/PolWriter.h"

#include <cstdint>
#include <string>

namespace corvane::bench {

// A 17 x 17 grid of points, each cell two textured triangles: 512 polygons over 20 textures,
// the most the viewer's tables hold.
inline std::string fiveHundredTwelvePolygons()
{
    demo::PolDescription d;
    d.nTextures = 20;
    d.firstTexture = 0;
    demo::PolSubmodel root;
    root.parent = 255;
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x <= 16; ++x)
            root.points.push_back({(x - 8) * 65536, (y - 8) * 65536, ((x + y) % 3) * 16384});
    const auto at = [](int x, int y) { return static_cast<std::uint16_t>(y * 17 + x); };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int texture = (x + y) % 20;
            demo::PolPolygon a;
            a.vertices = {at(x, y), at(x, y + 1), at(x + 1, y + 1)};
            a.texture = texture;
            a.uvls = {{0, 0, 0}, {0, 65536, 0}, {65536, 65536, 0}};
            demo::PolPolygon b;
            b.vertices = {at(x, y), at(x + 1, y + 1), at(x + 1, y)};
            b.texture = texture;
            b.uvls = {{0, 0, 0}, {65536, 65536, 0}, {65536, 0, 0}};
            root.polygons.push_back(a);
            root.polygons.push_back(b);
        }
    d.submodels = {root};
    return demo::writePol(d);
}

} // namespace corvane::bench
