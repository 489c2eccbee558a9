#pragma once
// Small POL files for the preview's tests: an element file ("HMEL", 1, number), the 734-byte
// model header and byte code built with the shared record writers.
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::preview::fixture {

using formats::FixUvl;
using formats::FixVector;

inline constexpr std::int32_t One = 65536;

// A POL file around byte code: header fields the preview uses, everything else zero.
inline std::string polFile(const std::string& code, std::uint8_t nTextures = 0,
                           std::uint16_t firstTexture = 0, std::int32_t dataSizeField = -1)
{
    std::string out = "HMEL";
    formats::putU32(out, 1);
    formats::putU32(out, 0);
    std::string header(734, '\0');
    std::string sizes;
    formats::putI32(sizes, 1);
    formats::putI32(sizes,
                    dataSizeField >= 0 ? dataSizeField : static_cast<std::int32_t>(code.size()));
    header.replace(0, 8, sizes);
    header[730] = static_cast<char>(nTextures);
    header[731] = static_cast<char>(firstTexture & 0xFF);
    header[732] = static_cast<char>(firstTexture >> 8);
    out += header;
    out += code;
    formats::putI32(out, -1);
    formats::putI32(out, -1);
    return out;
}

// Points 0..n-1 given in model units.
inline void points(std::string& code, const std::vector<FixVector>& pts, std::uint16_t first = 0)
{
    formats::putModelDefPStart(code, first, pts);
}

inline FixVector units(double x, double y, double z)
{
    return {static_cast<std::int32_t>(x * One), static_cast<std::int32_t>(y * One),
            static_cast<std::int32_t>(z * One)};
}

// A square of side 2 x half (model units) in the plane z = 0, as four points and one flat or
// textured polygon. Unturned, it shows its front to the viewer; with backFacing its corners go
// the other way round and culling hides it.
inline std::string square(double half, bool textured, std::uint16_t material,
                          bool backFacing = false)
{
    const bool reversed = !backFacing;
    std::string code;
    points(code, {units(-half, -half, 0), units(-half, half, 0), units(half, half, 0),
                  units(half, -half, 0)});
    std::vector<std::uint16_t> v = {0, 1, 2, 3};
    if (reversed)
        v = {3, 2, 1, 0};
    const FixVector n{0, 0, backFacing ? -One : One};
    if (textured) {
        std::vector<FixUvl> uv = {{0, One, 0}, {0, 0, 0}, {One, 0, 0}, {One, One, 0}};
        if (reversed)
            uv = {{One, One, 0}, {One, 0, 0}, {0, 0, 0}, {0, One, 0}};
        formats::putModelTmapPoly(code, {}, n, material, v, uv);
    } else {
        formats::putModelFlatPoly(code, {}, n, material, v);
    }
    formats::putModelEof(code);
    return code;
}

} // namespace corvane::preview::fixture
