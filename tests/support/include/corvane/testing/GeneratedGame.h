#pragma once
// A small generated game installation for the tests of the texture cache: a GroupA PIG file of
// five textures, the GroupA palette (loose or inside DESCENT2.HOG) and a HAM file whose
// object-bitmap tables lead texture t through pointer (3t mod 600) to PIG bitmap
// ((3t mod 600) mod 5) + 1. No marker file: it counts as a real game.
#include "corvane/demo/PigWriter.h"
#include "corvane/formats/Palette.h"

#include <filesystem>
#include <vector>

namespace corvane::testing {

inline constexpr int GeneratedGamePigEntries = 5;

struct GeneratedGame
{
    std::filesystem::path dir;
    formats::Palette palette;
    std::vector<demo::PigTexture> textures; // entry i is PIG bitmap i + 1, named "wall<i>ab"
};

// Writes the installation into dir (created as needed).
GeneratedGame writeGeneratedGame(const std::filesystem::path& dir, bool paletteInHog = false);

// The PIG entry (0 to 4) that texture t shows.
int generatedGamePigEntry(int texture);

} // namespace corvane::testing
