#pragma once
// A POL file's element-file container ("HMEL", version, element number), the game's 734-byte
// polygon-model header, where the byte code lies and the two model numbers after it: read once,
// bounds-checked, for every program that opens a POL file. It reads what the file holds and how
// far the file reaches; it judges nothing. Each program applies its own rules to the values
// (the editor wants 1 to 10 submodels, the viewer 0 to 10, the preview looks at none) and says
// what is wrong in its own messages.
#include "corvane/formats/ModelByteCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace corvane::formats {

inline constexpr std::uint32_t PolSignature = 0x4C454D48; // "HMEL"
inline constexpr std::size_t PolContainerSize = 12;
inline constexpr std::size_t PolModelHeaderSize = 734;
inline constexpr std::size_t PolCodeOffset = PolContainerSize + PolModelHeaderSize; // 746
// Where the header's two texture fields lie in the file (the viewer patches them in place).
inline constexpr std::size_t PolTextureCountOffset = 742;
inline constexpr std::size_t PolFirstTextureOffset = 743;
inline constexpr std::size_t PolSubmodelSlots = 10;

// The polygon-model header as stored, every field unjudged.
struct PolModelHeader
{
    std::int32_t nModels = 0;
    std::uint32_t modelDataSize = 0; // a value past 2^31 is no size any file holds
    std::int32_t modelData = 0;
    std::array<std::uint32_t, PolSubmodelSlots> submodelPtrs{};
    std::array<FixVector, PolSubmodelSlots> submodelOffsets{};
    std::array<FixVector, PolSubmodelSlots> submodelNorms{};
    std::array<FixVector, PolSubmodelSlots> submodelPnts{};
    std::array<std::int32_t, PolSubmodelSlots> submodelRads{};
    std::array<std::uint8_t, PolSubmodelSlots> submodelParents{};
    std::array<FixVector, PolSubmodelSlots> submodelMins{};
    std::array<FixVector, PolSubmodelSlots> submodelMaxs{};
    FixVector mins;
    FixVector maxs;
    std::int32_t rad = 0;
    std::uint8_t nTextures = 0;
    std::uint16_t firstTexture = 0;
    std::uint8_t simplerModel = 0;
    std::array<std::uint8_t, PolModelHeaderSize> raw{}; // the header's bytes as stored
};

// What a POL file holds, as far as it reaches. A field the file is too short for stays zero and
// its flag says so; nothing is read past the end.
struct PolHeaderRead
{
    bool hasSignature = false; // the first 4 bytes
    bool hasVersion = false;   // the first 8 bytes
    bool complete = false;     // the container and the whole model header
    std::uint32_t signature = 0;
    std::int32_t version = 0;
    std::int32_t elementNumber = 0;
    PolModelHeader header;
    // The byte code, model_data_size bytes from PolCodeOffset, when the file holds them all.
    bool codeFits = false;
    std::span<const std::uint8_t> code;
    // The dying and dead model numbers after the byte code, when the file holds them.
    bool hasModelNumbers = false;
    std::int32_t dyingModel = 0;
    std::int32_t deadModel = 0;

    bool isHmel() const { return hasSignature && signature == PolSignature; }
};

PolHeaderRead readPolHeader(std::span<const std::uint8_t> file);

} // namespace corvane::formats
