#pragma once
// The game's 256-colour palettes: .256 files of exactly 9472 bytes (256 colours of three 6-bit
// components, then 34 fade tables).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane::formats {

inline constexpr std::size_t PaletteFileSize = 9472;
inline constexpr std::size_t PaletteColorBytes = 768;

struct Palette
{
    std::array<std::uint8_t, PaletteColorBytes> rgb{}; // red, green, blue; 0 to 63 each
};

// The colours of a .256 file; nullopt (with a reason) when the size is not 9472 bytes or a
// component is above 63.
std::optional<Palette> readPalette256(std::span<const std::uint8_t> file,
                                      std::string* error = nullptr);

// A grey ramp: colour i is (i / 4, i / 4, i / 4). The stand-in when the game gives no palette.
Palette greyRampPalette();

} // namespace corvane::formats
