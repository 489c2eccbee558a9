/*
 * Reads a 256-colour palette with components from 0 to 63, and builds a grey ramp in the same
 * range.
 */
#include "corvane/formats/Palette.h"

namespace corvane::formats {

std::optional<Palette> readPalette256(std::span<const std::uint8_t> file, std::string* error)
{
    if (file.size() != PaletteFileSize) {
        if (error)
            *error = "a palette file has " + std::to_string(PaletteFileSize) + " bytes, not " +
                     std::to_string(file.size());
        return std::nullopt;
    }
    Palette p;
    for (std::size_t i = 0; i < PaletteColorBytes; ++i) {
        // One component out of range rejects the whole file.
        if (file[i] > 63) {
            if (error)
                *error = "colour component " + std::to_string(i) + " is above 63";
            return std::nullopt;
        }
        p.rgb[i] = file[i];
    }
    return p;
}

Palette greyRampPalette()
{
    Palette p;
    // Dividing by 4 fits 256 entries into that range: entries 0 to 3 give 0, entry 255 gives 63.
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            p.rgb[i * 3 + c] = static_cast<std::uint8_t>(i / 4);
    return p;
}

} // namespace corvane::formats
