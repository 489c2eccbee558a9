// PIG files on hostile bytes: the directory, bitmaps decoded at their own size as the editors
// take them and at 64 x 64 as the preview takes them, and the preview's read of a model's
// textures through the built-in tables.
#include "FuzzSupport.h"

#include "corvane/formats/Pig.h"
#include "corvane/preview/QuibState.h"
#include "corvane/preview/Textures.h"

#include <algorithm>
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
        // A game's PIG holds some 1,500 bitmaps, each decoded the same way: the first ones,
        // sixteen spread over the rest and the last stand for them all, so that a whole-size
        // file still runs many times a second. The directory is read whole.
        const std::size_t count = directory->bitmaps.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (i >= 16 && i + 1 != count && i % std::max<std::size_t>(count / 16, 1) != 0)
                continue;
            const auto& entry = directory->bitmaps[i];
            formats::decodePigBitmap(file, *directory, i, pixels);
            formats::decodeTexture64(file, directory->dataStart + entry.offset, entry.rle(),
                                     texture);
        }
    }

    // The preview's own path: a model of the largest texture count whose textures name the
    // first bitmaps through the stand-in tables. The state is made once: the read takes only
    // these settings from it and writes every texture it names anew, and a state per input,
    // larger than the sanitizer's allocator keeps for reuse, was mapped and faulted in afresh
    // for each one.
    static const std::unique_ptr<preview::QuibState> owned = [] {
        auto made = std::make_unique<preview::QuibState>();
        made->PaletteLoaded = 1;
        made->PolyModel.n_textures = preview::MaxModelTextures;
        for (std::size_t i = 0; i < made->ObjBitmap.size(); ++i) {
            made->ObjBitmap[i] = static_cast<std::uint16_t>(i + 1);
            made->ObjBitmapPtr[i] = static_cast<std::uint16_t>(i);
        }
        return made;
    }();
    preview::readPigBytes(*owned, file, true);
    return 0;
}
