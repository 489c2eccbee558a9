// PIG files on hostile bytes: the directory, every bitmap decoded at its own size as the
// editors take it and at 64 x 64 as the preview takes it, and the preview's read of a model's
// textures through the built-in tables.
#include "FuzzSupport.h"

#include "corvane/formats/Pig.h"
#include "corvane/preview/QuibState.h"
#include "corvane/preview/Textures.h"

#include <memory>
#include <vector>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::bytes(data, size);
    const auto directory = formats::readPigDirectory(file);
    if (directory) {
        std::vector<std::uint8_t> pixels;
        formats::Texture64 texture{};
        for (std::size_t i = 0; i < directory->bitmaps.size(); ++i) {
            const auto& entry = directory->bitmaps[i];
            formats::decodePigBitmap(file, *directory, i, pixels);
            formats::decodeTexture64(file, directory->dataStart + entry.offset, entry.rle(),
                                     texture);
        }
    }

    // The preview's own path: a model of the largest texture count whose textures name the
    // first bitmaps through the stand-in tables.
    auto owned = std::make_unique<preview::QuibState>();
    preview::QuibState& state = *owned;
    state.PaletteLoaded = 1;
    state.PolyModel.n_textures = preview::MaxModelTextures;
    for (std::size_t i = 0; i < state.ObjBitmap.size(); ++i) {
        state.ObjBitmap[i] = static_cast<std::uint16_t>(i + 1);
        state.ObjBitmapPtr[i] = static_cast<std::uint16_t>(i);
    }
    preview::readPigBytes(state, file, true);
    return 0;
}
