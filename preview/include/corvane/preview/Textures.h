#pragma once
// The model's textures from the chosen PIG file, and the conversion of a texture to RGBA with
// the chosen set's palette.
#include "corvane/preview/QuibState.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace corvane::preview {

struct TextureOutcome
{
    bool fatal = false; // "N_Textures > 20... ouch", exit code 3
    std::string message;
    int exitCode = 0;
};

// read_pig on PIG file bytes already in memory (pigBytes empty = the file could not be opened).
TextureOutcome readPigBytes(QuibState& state, std::span<const std::uint8_t> pigBytes,
                            bool pigOpened);

// read_pig: reads state.PigName.
TextureOutcome read_pig(QuibState& state);

// The PIG directory entry that model texture i names through the built-in tables, or -1.
std::int32_t bitmapNumberOf(const QuibState& state, int i);

// index2rgba without the GL part: the 64 x 64 RGBA image (red, green, blue, alpha bytes) of
// texture i; sets its transparent flag.
using RgbaImage = std::array<std::uint8_t, 64 * 64 * 4>;
void index2rgba(QuibState& state, int i, RgbaImage& out);

} // namespace corvane::preview
