#pragma once
// The preview's palettes and object-bitmap tables. They are game data, so they are built from
// the game installation the preview is pointed at (the six set palettes, loose or inside the
// game's HOG archive, and the object-bitmap tables of its HAM file) into a cache beside the
// program, with plain stand-ins (grey ramps, tables that lead texture n to PIG entry n) for
// whatever the game does not give.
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

// The object-bitmap tables of a HAM file (versions 2 and 3): the first 600 entries of each;
// nullopt when the file does not parse that far or the tables do not hold together (a pointer
// past the table, a bitmap number above 2620).
struct ObjectBitmapTables
{
    std::array<std::uint16_t, BuiltinTableSize> objBitmap{};
    std::array<std::uint16_t, BuiltinTableSize> objBitmapPtr{};
};
std::optional<ObjectBitmapTables> objectBitmapTablesFromHam(std::span<const std::uint8_t> ham);

// The bytes of a named entry of a HOG archive ("DHF", then name[13], length, data, ...), the
// name compared without case; nullopt when the archive has no such entry or is malformed before.
std::optional<std::span<const std::uint8_t>> hogEntry(std::span<const std::uint8_t> hog,
                                                      const std::string& name);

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
