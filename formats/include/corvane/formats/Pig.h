#pragma once
// The game's PIG texture files: the "PPIG" header, the directory of 18-byte bitmap headers and
// the bitmaps, plain or run-length coded. Every offset, size and row is checked against the file.
#include "corvane/formats/ByteReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane::formats {

inline constexpr std::uint8_t PigFlagTransparent = 1;
inline constexpr std::uint8_t PigFlagSuperTransparent = 2;
inline constexpr std::uint8_t PigFlagNoLighting = 4;
inline constexpr std::uint8_t PigFlagRle = 8;
inline constexpr std::uint8_t PigFlagPagedOut = 16;
inline constexpr std::uint8_t PigFlagRleBig = 32;

inline constexpr std::size_t PigHeaderSize = 12;
inline constexpr std::size_t PigEntrySize = 18;

struct PigBitmapHeader
{
    std::string name;         // up to 8 characters
    std::uint8_t dflags = 0;  // animation frame number and the ABM bit
    std::uint8_t width = 0;   // low 8 bits
    std::uint8_t height = 0;  // low 8 bits
    std::uint8_t whExtra = 0; // bits 8-11 of width (low nibble) and height (high nibble)
    std::uint8_t flags = 0;
    std::uint8_t aveColor = 0;
    std::uint32_t offset = 0; // from the start of the data area

    int fullWidth() const { return width + ((whExtra & 0x0F) << 8); }
    int fullHeight() const { return height + ((whExtra & 0xF0) << 4); }
    bool rle() const { return (flags & PigFlagRle) != 0; }
    bool rleBig() const { return (flags & PigFlagRleBig) != 0; }
};

struct PigDirectory
{
    std::int32_t version = 0;
    std::vector<PigBitmapHeader> bitmaps; // PIG entry i is the game's bitmap number i + 1
    std::size_t dataStart = 0;            // 12 + 18 x count
};

// Reads the header and the whole directory. Fails (with a reason in error) when the file is not
// a PIG, the count is negative or the directory runs past the end of the file.
std::optional<PigDirectory> readPigDirectory(std::span<const std::uint8_t> file,
                                             std::string* error = nullptr);

// Decodes entry index at its own width x height, exactly as the engine does (one or two bytes of
// row length per row with RLE_BIG). Fails when the data or a row leaves the file or when a row
// does not give exactly width pixels.
bool decodePigBitmap(std::span<const std::uint8_t> file, const PigDirectory& directory,
                     std::size_t index, std::vector<std::uint8_t>& pixels,
                     std::string* error = nullptr);

// One run-length coded row as the engine expands it: a byte 0xE1-0xFF is a run of (byte & 0x1F)
// copies of the next byte, 0xE0 ends the row, any other byte is one pixel. Returns the number of
// pixels the row gives, or nullopt when the code ends inside a run or gives more than out holds.
std::optional<std::size_t> decodeRleRow(std::span<const std::uint8_t> code,
                                        std::span<std::uint8_t> out);

// A 64 x 64 texture as the model preview takes every bitmap: plain, 4096 bytes, or run-length
// coded with a 4-byte size, 64 one-byte row lengths and the rows; each row is cut at 64 pixels,
// and a run byte 0xE0 writes nothing but still takes the byte after it.
// Fails, leaving no partial pixels to be trusted, when the data or a row leaves the file or a
// row gives fewer than 64 pixels.
using Texture64 = std::array<std::uint8_t, 64 * 64>;
bool decodeTexture64(std::span<const std::uint8_t> file, std::size_t offset, bool rle,
                     Texture64& pixels);

} // namespace corvane::formats
