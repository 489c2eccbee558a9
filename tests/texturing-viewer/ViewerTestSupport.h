#pragma once
// Fixtures of the viewer's tests: generated POL files in the sandbox, and an independent walk
// that finds where each textured polygon's texture number and coordinates lie.
#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/testing/Sandbox.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::glimra::test {

inline std::int32_t fix(double v)
{
    return static_cast<std::int32_t>(std::lround(v * 65536));
}

// Two submodels: the root holds a textured quad, a flat triangle and a textured triangle; the
// child (offset 0, 2, 0 from the root) a textured quad.
inline demo::PolDescription sampleModel()
{
    using formats::FixUvl;
    demo::PolDescription d;
    d.nTextures = 3;
    d.firstTexture = 10;
    demo::PolSubmodel root;
    root.parent = 255;
    root.offset = {fix(1), 0, 0};
    root.points = {{0, 0, 0}, {fix(4), 0, 0}, {fix(4), fix(4), 0}, {0, fix(4), 0}, {0, 0, fix(2)}};
    demo::PolPolygon quad;
    quad.vertices = {0, 1, 2, 3};
    quad.texture = 1;
    quad.uvls = {FixUvl{0, 0, 100}, FixUvl{65536, 0, 200}, FixUvl{65536, 65536, 300},
                 FixUvl{0, 65536, 16777217}};
    demo::PolPolygon flat;
    flat.vertices = {0, 1, 4};
    flat.colour = 0x7c00;
    demo::PolPolygon tri;
    tri.vertices = {0, 4, 1};
    tri.texture = 2;
    tri.uvls = {FixUvl{fix(0.5), fix(0.25), 0}, FixUvl{fix(-1.5), fix(3), 0},
                FixUvl{fix(2), fix(-2), fix(1)}};
    root.polygons = {quad, flat, tri};
    demo::PolSubmodel child;
    child.parent = 0;
    child.offset = {0, fix(2), 0};
    child.points = {{0, 0, 0}, {fix(1), 0, 0}, {fix(1), fix(1), 0}, {0, fix(1), 0}};
    demo::PolPolygon cquad;
    cquad.vertices = {5, 6, 7, 8};
    cquad.texture = 0;
    cquad.uvls = {FixUvl{0, 0, 0}, FixUvl{fix(0.5), 0, 0}, FixUvl{fix(0.5), fix(0.5), 0},
                  FixUvl{0, fix(0.5), 0}};
    child.polygons = {cquad};
    d.submodels = {root, child};
    return d;
}

// Writes bytes into the sandbox and returns the host path, which the suite's paths pass through.
inline std::string writeModelFile(const std::string& name, const std::string& bytes)
{
    return testing::writeFile(testing::driveC() / name, bytes).string();
}

struct PatchPlace
{
    std::size_t texturePos = 0;
    std::size_t uvlPos = 0;
    int corners = 0;
};

// Walks the byte code with nothing but the record lengths of the format: one entry per textured
// polygon, in code order.
inline std::vector<PatchPlace> independentPatchPlaces(const std::string& file)
{
    formats::ByteReader r(file);
    const std::size_t start = 746;
    const std::size_t size = r.u32At(16);
    std::vector<PatchPlace> places;
    std::size_t at = start;
    while (at < start + size) {
        const std::uint16_t op = r.u16At(static_cast<std::int64_t>(at));
        const std::size_t n = r.u16At(static_cast<std::int64_t>(at + 2));
        const std::size_t pad = n % 2 == 0 ? 2 : 0;
        switch (op) {
        case 0:
            at += 2;
            break;
        case 1:
            at += 4 + 12 * n;
            break;
        case 2:
            at += 30 + 2 * n + pad;
            break;
        case 3:
            places.push_back({at + 28, at + 30 + 2 * n + pad, static_cast<int>(n)});
            at += 30 + 2 * n + pad + 12 * n;
            break;
        case 4:
            at += 32;
            break;
        case 5:
            at += 36;
            break;
        case 6:
            at += 20;
            break;
        case 7:
            at += 8 + 12 * n;
            break;
        case 8:
            at += 4;
            break;
        default:
            return {};
        }
    }
    return places;
}

} // namespace corvane::glimra::test
