/*
 * Encodes textures and palettes as PIG and 256 file images, and makes up a repeatable set of both
 * from integer seeds. writePig grows the directory and the pixel data side by side and joins them
 * behind a short header; run-length textures go row by row through encodeRleRow.
 * demoPigAndPalettes puts one PIG and the made-up palettes together, as names with bytes, not as
 * files on disk.
 */
#include "corvane/demo/PigWriter.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/formats/Pig.h"

#include <cmath>

namespace corvane::demo {

using formats::putU16;
using formats::putU32;
using formats::putU8;

// A byte of 0xE0 or more is a run code whose low five bits count pixels. So a run stops at 31, and
// a lone pixel of 0xE0 or above must go out as a run of one: 5, 5, 5, 0xE1 becomes E3 05 E1 E1 E0.
std::string encodeRleRow(const std::uint8_t* pixels, int width)
{
    std::string out;
    int x = 0;
    while (x < width) {
        const std::uint8_t v = pixels[x];
        int run = 1;
        while (x + run < width && run < 31 && pixels[x + run] == v)
            ++run;
        if (run > 1 || v >= 0xE0) {
            putU8(out, static_cast<std::uint8_t>(0xE0 | run));
            putU8(out, v);
        } else {
            putU8(out, v);
        }
        x += run;
    }
    // A run of length zero ends the row; real runs are at least 1 long.
    putU8(out, 0xE0);
    return out;
}

std::string encodeRleBitmap(const std::vector<std::uint8_t>& pixels, int width, int height,
                            bool& big)
{
    std::vector<std::string> rows;
    // One row over 255 bytes widens every row's size entry to 16 bits, so all rows are encoded
    // before the table is begun.
    big = false;
    for (int y = 0; y < height; ++y) {
        rows.push_back(encodeRleRow(pixels.data() + static_cast<std::size_t>(y) * width, width));
        big = big || rows.back().size() > 255;
    }
    std::string table;
    std::string body;
    for (const auto& r : rows) {
        if (big)
            putU16(table, static_cast<std::uint16_t>(r.size()));
        else
            putU8(table, static_cast<std::uint8_t>(r.size()));
        body += r;
    }
    std::string out;
    // The length counts its own four bytes: a 64 by 64 bitmap of one colour has rows of 7 bytes
    // and gives 4 + 64 + 448 = 516.
    putU32(out, static_cast<std::uint32_t>(4 + table.size() + body.size()));
    return out + table + body;
}

std::string writePig(const std::vector<PigTexture>& textures)
{
    std::string dir;
    std::string data;
    for (const auto& t : textures) {
        std::uint8_t flags = t.extraFlags;
        std::string bytes;
        if (t.rle) {
            bool big = false;
            bytes = encodeRleBitmap(t.pixels, t.width, t.height, big);
            flags |= formats::PigFlagRle;
            if (big)
                flags |= formats::PigFlagRleBig;
        } else {
            bytes.assign(t.pixels.begin(), t.pixels.end());
        }
        formats::putFixed(dir, t.name, 8);
        putU8(dir, 0);
        putU8(dir, static_cast<std::uint8_t>(t.width & 0xFF));
        putU8(dir, static_cast<std::uint8_t>(t.height & 0xFF));
        // Bits 8 to 11 of both sizes share this byte, width in the low half. 320 by 480 gives low
        // bytes 0x40 and 0xE0 and 0x11 here; sizes above 4095 don't fit.
        putU8(dir, static_cast<std::uint8_t>(((t.width >> 8) & 0x0F) | ((t.height >> 4) & 0xF0)));
        putU8(dir, flags);
        putU8(dir, t.pixels.empty() ? 0 : t.pixels[0]);
        // Taken before the bytes are appended, so it is the texture's start, counted from the end
        // of the directory.
        putU32(dir, static_cast<std::uint32_t>(data.size()));
        data += bytes;
    }
    std::string out = "PPIG";
    putU32(out, 2);
    putU32(out, static_cast<std::uint32_t>(textures.size()));
    return out + dir + data;
}

// After the colours come 34 tables of 256 bytes. Level 16 maps colour 100 to 50, levels 31 to 33
// change nothing, and colour 255 keeps its number at every level.
std::string writePalette256(const formats::Palette& palette)
{
    std::string out(palette.rgb.begin(), palette.rgb.end());
    // Fade tables: level l darkens every colour to the palette entry nearest to l/32 of it; a
    // made-up palette needs no more than the identity at full light and index 0 below.
    for (int level = 0; level < 34; ++level)
        for (int i = 0; i < 256; ++i)
            putU8(out, static_cast<std::uint8_t>(level >= 31 || i == 255 ? i : i * level / 32));
    return out;
}

formats::Palette madeUpPalette(int seed)
{
    formats::Palette p;
    for (int i = 0; i < 255; ++i) {
        const double t = i / 254.0;
        const double phase = seed * 1.1;
        const auto comp = [&](double shift) {
            const double v = 0.5 + 0.5 * std::sin(6.2831853 * (t + shift) + phase);
            // Components stay within 0 to 63, and the last factor brightens the ramp from a
            // quarter at index 0 to full at 254.
            return static_cast<std::uint8_t>(std::lround(v * 63.0 * (0.25 + 0.75 * t)));
        };
        p.rgb[i * 3 + 0] = comp(0.0);
        p.rgb[i * 3 + 1] = comp(1.0 / 3.0);
        p.rgb[i * 3 + 2] = comp(2.0 / 3.0);
    }
    p.rgb[765] = p.rgb[766] = p.rgb[767] = 63;
    return p;
}

std::vector<std::uint8_t> madeUpTexturePixels(int seed)
{
    std::vector<std::uint8_t> px(64 * 64);
    // For seeds from 0 up, both colours lie in 16 to 215, so the dots' extra 20 reaches 235 at
    // most and never wraps.
    const int a = 16 + (seed * 37) % 200;
    const int b = 16 + (seed * 91 + 50) % 200;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool on = false;
            switch (seed % 4) {
            case 0:
                on = ((x / 8) + (y / 8)) % 2 == 0;
                break;
            case 1:
                on = (y / 4) % 2 == 0;
                break;
            case 2:
                on = ((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 64 % 2 == 0;
                break;
            default:
                on = ((x + y) / 6) % 2 == 0;
                break;
            }
            px[static_cast<std::size_t>(y) * 64 + x] =
                static_cast<std::uint8_t>((on ? a : b) + (x % 4 == 0 && y % 4 == 0 ? 20 : 0));
        }
    }
    return px;
}

std::vector<GeneratedFile> setPaletteFiles()
{
    static const char* const names[] = {"ALIEN1.256", "ALIEN2.256", "FIRE.256",
                                        "GROUPA.256", "ICE.256",    "WATER.256"};
    std::vector<GeneratedFile> out;
    int seed = 1;
    for (const char* n : names)
        out.push_back({n, writePalette256(madeUpPalette(seed++))});
    return out;
}

std::vector<GeneratedFile> demoPigAndPalettes()
{
    std::vector<PigTexture> textures;
    for (int i = 0; i < 100; ++i) {
        PigTexture t;
        t.name = "demo" + std::to_string(i);
        t.pixels = madeUpTexturePixels(i);
        textures.push_back(std::move(t));
    }
    std::vector<GeneratedFile> out{{"GROUPA.PIG", writePig(textures)}};
    for (auto& f : setPaletteFiles())
        out.push_back(std::move(f));
    return out;
}

} // namespace corvane::demo
