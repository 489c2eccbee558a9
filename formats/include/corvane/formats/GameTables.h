#pragma once
// Tables of the game's own files that several programs take: the object-bitmap tables of a HAM
// file, which lead a model's texture number to its bitmap in the PIG file. HOG archives: Hog.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace corvane::formats {

inline constexpr std::size_t ObjectBitmapTableSize = 625;
inline constexpr std::size_t ObjectBitmapTableFilled = 600; // entries taken from the file

// The object-bitmap tables of a HAM file (versions 2 and 3): the first 600 entries of each;
// nullopt when the file does not parse that far or the tables do not hold together (a pointer
// past the table, a bitmap number above 2620).
struct ObjectBitmapTables
{
    std::array<std::uint16_t, ObjectBitmapTableSize> objBitmap{};
    std::array<std::uint16_t, ObjectBitmapTableSize> objBitmapPtr{};
};
std::optional<ObjectBitmapTables> objectBitmapTablesFromHam(std::span<const std::uint8_t> ham);

// The PIG entry (0-based) of the bitmap that absolute model texture n shows, or -1 when the
// tables lead nowhere.
int pigEntryOfTexture(const ObjectBitmapTables& tables, int n);

} // namespace corvane::formats
