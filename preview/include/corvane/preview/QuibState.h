#pragma once
// Everything the model preview knows: the window's view flags and geometry, the PIG choice, the
// walked model, its textures and the built-in tables. One object per running preview; tests
// make a fresh one.
#include "corvane/formats/Pig.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace corvane::preview {

inline constexpr int MaxPoints = 800;
inline constexpr int MaxPolygons = 512; // as many as the polygon-model editor may build
inline constexpr int MaxCorners = 20;
inline constexpr int MaxModelTextures = 20;
inline constexpr int MaxSubmodels = 10;
inline constexpr int BuiltinTableSize = 625;
inline constexpr int BuiltinTableFilled = 600;
inline constexpr std::size_t BuiltinPaletteBytes = 6 * 768;

struct vpnt
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
};

struct pinfo
{
    std::int16_t Corners = 0;
    std::int16_t Colors = 0;
    std::int16_t Segment = 0;
    std::int16_t Polytype = 0; // 2 flat, 3 textured
    vpnt Normal;
    std::array<vpnt, MaxCorners> Bitmap{}; // u, v, l per corner
    std::array<std::int16_t, MaxCorners> Pointindex{};
};

struct model
{
    std::int32_t Vcount = 0;
    std::array<vpnt, MaxPoints> Vpoint{};
    std::int32_t Pcount = 0;
    std::array<pinfo, MaxPolygons + 1> Poly{}; // numbers 1 to Pcount
    std::int32_t Scount = 0;
    std::array<vpnt, MaxSubmodels> Soffset{};
};

// The fields of the 734-byte model header that the preview uses; the rest is read and kept.
struct POLYMODEL
{
    std::int32_t n_models = 0;
    std::int32_t model_data_size = 0;
    std::uint8_t n_textures = 0;
    std::uint16_t first_texture = 0;
    std::uint8_t simpler_model = 0;
    std::array<std::uint8_t, 734> raw{};
};

struct BITMAPDATA
{
    std::int32_t number = -1; // PIG directory entry, -1 for none
    bool transparent = false;
    formats::Texture64 bitmap_array{};
};

struct PigSet
{
    const char* name;
    const char* file;
    char usePig;
    int command;
    int paletteNumber;
};

// In the order they are probed and chained.
inline constexpr std::array<PigSet, 6> PigSets = {{
    {"Alien1", "alien1.pig", '1', 104, 0},
    {"Alien2", "alien2.pig", '2', 107, 1},
    {"Fire", "fire.pig", '3', 108, 2},
    {"Groupa", "groupa.pig", '4', 112, 3},
    {"Ice", "ice.pig", '5', 120, 4},
    {"Water", "water.pig", '6', 121, 5},
}};

struct QuibState
{
    QuibState();

    // Window and files.
    std::uint64_t hQuibClnt = 0;
    bool bQuibClnt = false;
    std::string CmdLineName;
    std::string PolName;
    std::string PigName;
    std::string PigDir;

    // View flags.
    int bCull = 1;
    int bLine = 1;
    int bDepth = 1;
    int bSize = 1;
    int bZoom = 0;
    int bColor = 1;
    int bSpin = 0;
    int bBkGndRed = 0;
    int bBkGndGreen = 0;
    int bBkGndBlue = 0;
    float BkGndColorRed = 0.0f;
    float BkGndColorGreen = 0.0f;
    float BkGndColorBlue = 0.0f;

    // View geometry.
    float xRot = 30.01f;
    float yRot = 30.01f;
    float nRange = 350.0f;
    int lastWidth = 0;
    int lastHeight = 0;
    int last_x = 0;
    int last_y = 0;

    // Load state.
    int ModelLoaded = 0;
    int ham_info_loaded = 0;
    int PaletteLoaded = 0;
    int GotPigDir = 0;
    int GotValidPig = 0;
    int PigLoaded = 0;
    std::array<bool, 6> setPresent{}; // bAlien1, bAlien2, bFire, bGroupa, bIce, bWater
    std::uint32_t palette_offset = 0;

    // The model and its textures.
    POLYMODEL PolyModel;
    std::unique_ptr<model> Model;
    std::int32_t textureCount = 0; // bitmapdata.count
    std::array<BITMAPDATA, MaxModelTextures> bitmap{};

    // Built-in tables.
    std::array<std::uint16_t, BuiltinTableSize> ObjBitmap{};
    std::array<std::uint16_t, BuiltinTableSize> ObjBitmapPtr{};
    std::array<std::uint8_t, BuiltinPaletteBytes> palette{};

    // Bumped whenever the model or its textures change, so the window rebuilds its GL objects.
    unsigned sceneGeneration = 0;
    unsigned textureGeneration = 0;
};

} // namespace corvane::preview
