#include "corvane/preview/Textures.h"

#include "corvane/platform/Checks.h"
#include "corvane/preview/PolReader.h"

namespace corvane::preview {

using platform::checkedAt;

std::int32_t bitmapNumberOf(const QuibState& state, int i)
{
    const std::size_t ptr =
        static_cast<std::size_t>(state.PolyModel.first_texture) + static_cast<std::size_t>(i);
    if (ptr >= state.ObjBitmapPtr.size())
        return -1;
    const std::size_t obj = state.ObjBitmapPtr[ptr];
    if (obj >= state.ObjBitmap.size())
        return -1;
    return static_cast<std::int32_t>(state.ObjBitmap[obj]) - 1;
}

TextureOutcome readPigBytes(QuibState& state, std::span<const std::uint8_t> pigBytes,
                            bool pigOpened)
{
    if (state.PolyModel.n_textures > MaxModelTextures)
        return {true, "N_Textures > 20... ouch", 3};
    state.textureCount = state.PolyModel.n_textures;
    if (!state.PaletteLoaded || !pigOpened)
        return {};
    const auto directory = formats::readPigDirectory(pigBytes);
    if (!directory)
        return {};
    for (int i = 0; i < state.textureCount; ++i) {
        BITMAPDATA& b = checkedAt(state.bitmap, i);
        b.number = bitmapNumberOf(state, i);
        b.bitmap_array.fill(0);
        // A texture with no entry in the directory, or whose data is bad, stays blank.
        if (b.number < 0 || static_cast<std::size_t>(b.number) >= directory->bitmaps.size())
            continue;
        const auto& entry = checkedAt(directory->bitmaps, b.number);
        const std::size_t at = directory->dataStart + entry.offset;
        if (!formats::decodeTexture64(pigBytes, at, entry.rle(), b.bitmap_array))
            b.bitmap_array.fill(0);
    }
    state.PigLoaded = 1;
    ++state.textureGeneration;
    return {};
}

TextureOutcome read_pig(QuibState& state)
{
    std::string bytes;
    const bool opened = state.PaletteLoaded && readWindowsFile(state.PigName, bytes);
    return readPigBytes(
        state, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        opened);
}

void index2rgba(QuibState& state, int i, RgbaImage& out)
{
    BITMAPDATA& b = checkedAt(state.bitmap, i);
    b.transparent = false;
    for (std::size_t px = 0; px < b.bitmap_array.size(); ++px) {
        const std::size_t k = b.bitmap_array[px];
        const std::size_t p = state.palette_offset + 3 * k;
        out[px * 4 + 0] = static_cast<std::uint8_t>(4 * state.palette[p]);
        out[px * 4 + 1] = static_cast<std::uint8_t>(4 * state.palette[p + 1]);
        out[px * 4 + 2] = static_cast<std::uint8_t>(4 * state.palette[p + 2]);
        out[px * 4 + 3] = 255;
        if (k == 255) {
            out[px * 4 + 3] = 0;
            b.transparent = true;
        }
    }
}

} // namespace corvane::preview
