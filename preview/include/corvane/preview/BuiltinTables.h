#pragma once
// The preview's palettes and object-bitmap tables. They are game data, so they are built from
// the game installation the preview is pointed at (the six set palettes, loose or inside the
// game's HOG archive, and the object-bitmap tables of its HAM file) into a cache beside the
// program, with plain stand-ins (grey ramps, tables that lead texture n to PIG entry n) for
// whatever the game does not give.
#include "corvane/formats/GameTables.h"
#include "corvane/formats/Hog.h"
#include "corvane/preview/QuibState.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace corvane::preview {

struct BuiltinTables
{
    std::array<std::uint16_t, BuiltinTableSize> objBitmap{};    // "BITMAP_I_BIN"
    std::array<std::uint16_t, BuiltinTableSize> objBitmapPtr{}; // "BITMAP_P_BIN"
    std::array<std::uint8_t, BuiltinPaletteBytes> palette{};    // "PALETTE_256"
    int palettesFromGame = 0;                                   // of the six
    bool tablesFromGame = false;
};

// Grey ramps and tables that lead model texture n to PIG entry n.
BuiltinTables standInTables();

// The readers of the game's tables live with the other format readers.
using formats::hogEntry;
using formats::objectBitmapTablesFromHam;
using ObjectBitmapTables = formats::ObjectBitmapTables;
static_assert(formats::ObjectBitmapTableSize == BuiltinTableSize);
static_assert(formats::ObjectBitmapTableFilled == BuiltinTableFilled);

// Builds the tables from a game folder (host path): "<set>.256" files in the folder win over
// those inside DESCENT2.HOG; the tables come from DESCENT2.HAM.
BuiltinTables tablesFromGame(const std::filesystem::path& gameDir);

// The tables for a game folder through the cache folder: reused while the game files it was
// built from are unchanged, else built again and stored. An empty gameDir gives the stand-ins.
BuiltinTables loadBuiltinTables(const std::filesystem::path& cacheDir,
                                const std::filesystem::path& gameDir);

// Copies the tables into the state and sets PaletteLoaded.
void applyTables(QuibState& state, const BuiltinTables& tables);

} // namespace corvane::preview
