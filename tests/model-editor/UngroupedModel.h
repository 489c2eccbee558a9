#pragma once
// A POL file whose point numbers are not grouped by submodel, as some of the game's robots are:
// the child's point block comes first in the code and numbers its points 0..2, the root's
// numbers 3..5. Its header carries sizes and a sort plane of its own (none of them what the
// editor's rules would compute), as a model compiler leaves them. Every save renumbers it.
#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ModelByteCode.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::model::test {

inline std::string ungroupedModelPol()
{
    namespace fmt = corvane::formats;
    using fmt::FixVector;
    const auto f = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536)); };
    std::string code;
    const std::size_t childAt = code.size();
    fmt::putModelDefPStart(code, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    const std::vector<std::uint16_t> childCorners{0, 1, 2};
    const std::vector<fmt::FixUvl> uvls{{0, 0, 0}, {65536, 0, 0}, {0, 32768, 0}};
    fmt::putModelTmapPoly(code, {}, {0, 0, 65536}, 2, childCorners, uvls);
    fmt::putModelEof(code);
    const std::size_t rootAt = code.size();
    fmt::putModelDefPStart(code, 3,
                           std::vector<FixVector>{{0, 0, 0}, {0, 0, 65536}, {65536, 0, 0}});
    const std::vector<std::uint16_t> rootCorners{3, 4, 5};
    fmt::putModelFlatPoly(code, {}, {0, 65536, 0}, 0x7c00, rootCorners);
    fmt::putModelEof(code);
    demo::PolHeader h;
    h.nModels = 2;
    h.elementNumber = 17;
    h.nTextures = 3;
    h.submodelPtrs = {static_cast<std::uint32_t>(rootAt), static_cast<std::uint32_t>(childAt)};
    h.offsets[1] = {f(3), 0, 0};
    h.parents = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    h.norms[1] = {0, 0, 65536};
    h.pnts[1] = {f(3), 0, 0};
    h.rads = {f(1.75), f(1.5)};
    h.submodelMins[0] = {f(-0.125), f(-0.125), f(-0.125)};
    h.submodelMaxs[0] = {f(1.125), f(0.125), f(1.125)};
    h.submodelMins[1] = {f(-0.25), f(-0.25), f(-0.25)};
    h.submodelMaxs[1] = {f(1.25), f(1.25), f(0.25)};
    h.mins = {f(-0.25), f(-0.25), f(-0.25)};
    h.maxs = {f(4.5), f(1.5), f(1.25)};
    h.rad = f(5.5);
    return demo::assemblePol(h, code);
}

} // namespace corvane::model::test
