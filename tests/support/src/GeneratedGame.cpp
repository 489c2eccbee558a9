/*
 * Builds the generated game on disk and predicts which picture each texture shows. The HAM tables
 * and generatedGamePigEntry encode the same mapping, so a change to one needs the same change in
 * the other. The returned struct keeps the palette and textures that were written, for comparison
 * with what is loaded.
 */
#include "corvane/testing/GeneratedGame.h"

#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/testing/Sandbox.h"

#include <string>

namespace corvane::testing {

namespace {

// A version-3 HAM with empty tables up to 600 object bitmaps.
std::string hamWithTables()
{
    std::string out = "HAM!";
    formats::putI32(out, 3);
    for (int table = 0; table < 9; ++table)
        formats::putI32(out, 0);
    formats::putI32(out, 0); // models
    formats::putI32(out, 0); // gauges
    formats::putI32(out, 600);
    for (int i = 0; i < 600; ++i)
        formats::putU16(out, static_cast<std::uint16_t>(i % GeneratedGamePigEntries + 1));
    // Texture 201 points to slot 603 % 600 = 3, whose bitmap number is 3 % 5 + 1 = 4.
    for (int i = 0; i < 600; ++i)
        formats::putU16(out, static_cast<std::uint16_t>((i * 3) % 600));
    return out;
}

} // namespace

int generatedGamePigEntry(int texture)
{
    // Counts from 0, one less than the HAM's bitmap number: texture 201 gives 3.
    return ((texture * 3) % 600) % GeneratedGamePigEntries;
}

GeneratedGame writeGeneratedGame(const std::filesystem::path& dir, bool paletteInHog)
{
    GeneratedGame g;
    g.dir = dir;
    g.palette = demo::madeUpPalette(7);
    for (int i = 0; i < GeneratedGamePigEntries; ++i) {
        demo::PigTexture t;
        t.name = "wall" + std::to_string(i) + "ab";
        t.pixels = demo::madeUpTexturePixels(i + 3);
        // Entries 0, 2 and 4 set the flag, 1 and 3 do not.
        t.rle = i % 2 == 0;
        g.textures.push_back(t);
    }
    writeFile(g.dir / "groupa.pig", demo::writePig(g.textures));
    writeFile(g.dir / "DESCENT2.HAM", hamWithTables());
    const std::string pal = demo::writePalette256(g.palette);
    if (paletteInHog)
        writeFile(g.dir / "DESCENT2.HOG", demo::makeHog({{"GROUPA.256", pal}}));
    else
        writeFile(g.dir / "GroupA.256", pal);
    return g;
}

} // namespace corvane::testing
