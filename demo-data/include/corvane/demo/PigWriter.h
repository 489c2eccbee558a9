#pragma once
// Writers of made-up PIG files and .256 palettes, for tests and for the demo installation.
#include "corvane/formats/Palette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::demo {

struct PigTexture
{
    std::string name; // at most 8 characters are stored
    int width = 64;   // up to 4095
    int height = 64;
    std::vector<std::uint8_t> pixels; // width x height palette indices, row by row
    bool rle = true;                  // run-length code it (RLE_BIG when a row needs it)
    std::uint8_t extraFlags = 0;      // further header flags (transparent, ...)
};

struct GeneratedFile
{
    std::string name;
    std::string bytes;
};

// One row in the engine's run-length code: runs of up to 31, pixels 0xE0-0xFF as runs of one,
// a final 0xE0.
std::string encodeRleRow(const std::uint8_t* pixels, int width);

// A whole run-length coded bitmap: 4-byte total size, the row lengths (two bytes each when big),
// the rows. big is set when a row code is longer than 255 bytes.
std::string encodeRleBitmap(const std::vector<std::uint8_t>& pixels, int width, int height,
                            bool& big);

// A PIG file (version 2) holding the textures in order: entry i is the game's bitmap i + 1.
std::string writePig(const std::vector<PigTexture>& textures);

// A .256 file: the palette's colours and 34 fade tables (the engine's 9472 bytes).
std::string writePalette256(const formats::Palette& palette);

// A made-up palette, different for each seed; colour 255 is (63, 63, 63) as in the game.
formats::Palette madeUpPalette(int seed);

// A made-up 64 x 64 texture: stripes, checks and rings chosen by seed, never index 255.
std::vector<std::uint8_t> madeUpTexturePixels(int seed);

// The six palettes of the PIG sets as loose files (ALIEN1.256, ALIEN2.256, FIRE.256, GROUPA.256,
// ICE.256, WATER.256); a caller puts them into a HOG archive or beside the PIG files.
std::vector<GeneratedFile> setPaletteFiles();

// The demo installation's textures: GROUPA.PIG with 100 made-up 64 x 64 textures (entry i is
// bitmap i + 1, so a model whose textures go through plain object-bitmap tables finds them) and
// the six palettes of setPaletteFiles().
std::vector<GeneratedFile> demoPigAndPalettes();

} // namespace corvane::demo
