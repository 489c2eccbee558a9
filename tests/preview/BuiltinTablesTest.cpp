#include "corvane/preview/BuiltinTables.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/demo/PolWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Textures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvane::preview {
namespace {

namespace fs = std::filesystem;

using testing::bytesOf;

// There is no directory in the result: a 13-byte name, a 4-byte size and the bytes follow each
// other per member. A reader reaches a member only by stepping over those before it, so one wrong
// size loses the rest.
std::string hog(const std::vector<demo::GeneratedFile>& files)
{
    std::string out = "DHF";
    for (const auto& f : files) {
        formats::putFixed(out, f.name, 13);
        formats::putU32(out, static_cast<std::uint32_t>(f.bytes.size()));
        out += f.bytes;
    }
    return out;
}

// A version-3 HAM with empty tables up to the object bitmaps, which hold n entries.
std::string ham(int version, int n, int models = 1)
{
    std::string out = "HAM!";
    formats::putI32(out, version);
    // Files below version 3 carry one more 32-bit value here. Without it a reader would take each
    // later count from four bytes too far on.
    if (version < 3)
        formats::putI32(out, 0);
    for (int table = 0; table < 9; ++table)
        formats::putI32(out, 0);
    formats::putI32(out, models);
    // The headers of the models come first and their data after the last header, hence two loops.
    // The size at byte 4 of a header must match the six bytes written per model below, or the
    // tables behind them are read from the wrong place.
    for (int m = 0; m < models; ++m) {
        std::string header(734, '\0');
        header[4] = 6; // model data size 6
        out += header;
    }
    for (int m = 0; m < models; ++m)
        out += "IDTA!!";
    out += std::string(static_cast<std::size_t>(models) * 8, '\0');
    formats::putI32(out, 0); // gauges
    formats::putI32(out, n);
    for (int i = 0; i < n; ++i)
        formats::putU16(out, static_cast<std::uint16_t>(1000 + i));
    // The pointers end the file and rise by one every two entries, so entry 9 holds 4. The tests
    // below rely on this when they patch bytes counted from the end.
    for (int i = 0; i < n; ++i)
        formats::putU16(out, static_cast<std::uint16_t>(i / 2));
    return out;
}

TEST(BuiltinTables, StandInsAreGreyRampsAndPlainTables)
{
    const auto t = standInTables();
    // Colour 255 of the sixth palette: a component goes up to 63, not 255.
    EXPECT_EQ(t.palette[768 * 5 + 3 * 255], 63);
    EXPECT_EQ(t.objBitmapPtr[37], 37);
    EXPECT_EQ(t.objBitmap[37], 38);
    EXPECT_EQ(t.objBitmap[600], 0);
    EXPECT_EQ(t.palettesFromGame, 0);
}

TEST(BuiltinTables, ObjectBitmapTablesComeFromTheHam)
{
    // Both layouts must lead to the same tables, which shows that the extra value of version 2 is
    // skipped.
    for (const int version : {2, 3}) {
        const auto t = objectBitmapTablesFromHam(bytesOf(ham(version, 700)));
        ASSERT_TRUE(t) << version;
        EXPECT_EQ(t->objBitmap[0], 1000);
        EXPECT_EQ(t->objBitmap[599], 1599);
        EXPECT_EQ(t->objBitmap[600], 0) << "only 600 entries are kept";
        EXPECT_EQ(t->objBitmapPtr[9], 4);
    }
    // The counts end at byte 48 (4 + 4 + 9 * 4 + 4), so 60 bytes stop 12 bytes into the model
    // header.
    EXPECT_FALSE(objectBitmapTablesFromHam(bytesOf(ham(3, 10).substr(0, 60))));
    std::string pointerPast = ham(3, 10);
    pointerPast[pointerPast.size() - 2] = 10; // the last pointer names entry 10 of 10
    EXPECT_FALSE(objectBitmapTablesFromHam(bytesOf(pointerPast)));
    std::string bitmapPast = ham(3, 10);
    // Ten bitmaps and ten pointers of two bytes make 40, so this overwrites the first bitmap
    // entry.
    bitmapPast.replace(bitmapPast.size() - 40, 2, std::string("\x3d\x0a", 2)); // bitmap 2621
    EXPECT_FALSE(objectBitmapTablesFromHam(bytesOf(bitmapPast)));
    EXPECT_FALSE(objectBitmapTablesFromHam(bytesOf(std::string("HXM!"))));
    EXPECT_FALSE(objectBitmapTablesFromHam(bytesOf(ham(4, 10))));
}

TEST(BuiltinTables, HogEntriesAreFoundWithoutCase)
{
    const std::string h = hog({{"a.txt", "xyz"}, {"GROUPA.256", "pal"}});
    const auto e = hogEntry(bytesOf(h), "groupa.256");
    ASSERT_TRUE(e);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->data()), e->size()), "pal");
    EXPECT_FALSE(hogEntry(bytesOf(h), "fire.256"));
    // One byte less leaves the last member with two of its three bytes. It must count as missing
    // rather than come back short.
    EXPECT_FALSE(hogEntry(bytesOf(h.substr(0, h.size() - 1)), "groupa.256"));
    EXPECT_FALSE(hogEntry(bytesOf(std::string("XYZ")), "groupa.256"));
}

TEST(BuiltinTables, GameFolderGivesPalettesFromHogOrLooseFilesAndTheHamTables)
{
    const fs::path game = testing::sandboxRoot() / "game-hog";
    const auto palettes = demo::setPaletteFiles();
    testing::writeFile(game / "descent2.hog", hog({palettes[0], palettes[1]}));
    // A loose file beats the archive.
    testing::writeFile(game / "alien2.256", demo::writePalette256(demo::madeUpPalette(9)));
    testing::writeFile(game / "Descent2.ham", ham(3, 5));
    const auto t = tablesFromGame(game);
    // alien2 is both in the archive and loose but counts once. The four sets without a file keep
    // their grey ramps.
    EXPECT_EQ(t.palettesFromGame, 2);
    EXPECT_TRUE(t.tablesFromGame);
    const auto alien1 = demo::madeUpPalette(1);
    const auto alien2 = demo::madeUpPalette(9);
    EXPECT_TRUE(std::equal(alien1.rgb.begin(), alien1.rgb.end(), t.palette.begin()));
    EXPECT_TRUE(std::equal(alien2.rgb.begin(), alien2.rgb.end(), t.palette.begin() + 768));
    EXPECT_EQ(t.palette[768 * 2 + 3 * 128], 32) << "fire: grey stand-in";
    EXPECT_EQ(t.objBitmap[4], 1004);
    EXPECT_EQ(t.objBitmap[5], 0);
}

TEST(BuiltinTables, CacheIsReusedUntilTheGameFilesChange)
{
    const fs::path game = testing::sandboxRoot() / "game-cached";
    const fs::path cache = testing::sandboxRoot() / "cache-reused";
    testing::writeFile(game / "GROUPA.256", demo::writePalette256(demo::madeUpPalette(4)));
    const auto first = loadBuiltinTables(cache, game);
    EXPECT_EQ(first.palettesFromGame, 1);
    EXPECT_TRUE(fs::exists(cache / "PALETTE_256"));
    // Six palettes of 768 bytes.
    EXPECT_EQ(fs::file_size(cache / "PALETTE_256"), 4608u);
    EXPECT_EQ(fs::file_size(cache / "BITMAP_I_BIN"), 1250u);

    // Poke the cache: an unchanged game keeps using it.
    std::string cached = testing::readFile(cache / "PALETTE_256");
    // 5 is a valid component, and a rebuilt table would have 0 here because alien1 has no file.
    // Reading 5 back therefore proves that the cache was used.
    cached[0] = 5;
    testing::writeFile(cache / "PALETTE_256", cached);
    EXPECT_EQ(loadBuiltinTables(cache, game).palette[0], 5);

    // A changed game file builds it again.
    testing::writeFile(game / "GROUPA.256", demo::writePalette256(demo::madeUpPalette(5)));
    // The new palette file is as long as the old one, so a comparison of sizes alone would miss
    // the change.
    const auto rebuilt = loadBuiltinTables(cache, game);
    EXPECT_EQ(rebuilt.palette[0], 0) << "alien1 is a grey stand-in again";
    EXPECT_EQ(rebuilt.palette[768 * 3 + 30], demo::madeUpPalette(5).rgb[30]);

    // A damaged cache is not trusted.
    cached = testing::readFile(cache / "PALETTE_256");
    // Components end at 63, so 64 marks the table as damaged even though its length is still
    // right.
    cached[1] = 64;
    testing::writeFile(cache / "PALETTE_256", cached);
    EXPECT_EQ(loadBuiltinTables(cache, game).palette[1], 0);
}

// Pipes in the cache folder (a stale temporary name, a cache file replaced by one) neither block
// the preview's start nor keep the cache from being written.
TEST(BuiltinTables, PipesInTheCacheFolderNeitherBlockNorStopTheCache)
{
    const fs::path game = testing::sandboxRoot() / "game-piped";
    const fs::path cache = testing::sandboxRoot() / "cache-piped";
    testing::writeFile(game / "GROUPA.256", demo::writePalette256(demo::madeUpPalette(4)));
    fs::create_directories(cache);
    // Opening a pipe normally waits for its other end, so a mistake here would hang the test
    // rather than fail an expectation.
    ASSERT_EQ(::mkfifo((cache / "PALETTE_256.tmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((cache / "source.txt").c_str(), 0600), 0);
    const auto t = loadBuiltinTables(cache, game);
    EXPECT_EQ(t.palettesFromGame, 1);
    EXPECT_EQ(fs::file_size(cache / "PALETTE_256"), 4608u);
    EXPECT_EQ(fs::file_size(cache / "BITMAP_I_BIN"), 1250u);
    EXPECT_TRUE(fs::is_fifo(cache / "source.txt")) << "a pipe is not replaced";
    // The next start builds the tables again instead of reading the pipe.
    EXPECT_EQ(loadBuiltinTables(cache, game).palette[768 * 3 + 30], demo::madeUpPalette(4).rgb[30]);
}

TEST(BuiltinTables, NoGameGivesTheStandIns)
{
    const auto t = loadBuiltinTables(testing::sandboxRoot() / "cache-unused", {});
    EXPECT_EQ(t.objBitmap[3], 4);
    EXPECT_FALSE(fs::exists(testing::sandboxRoot() / "cache-unused"));
}

TEST(BuiltinTables, DemoInstallationShowsTheDemoModelTextured)
{
    // The demo game as set-up lays it out: HAM, palettes inside the HOG, GROUPA.PIG.
    const fs::path game = testing::sandboxRoot() / "demo-game";
    std::vector<demo::HogMember> hogEntries;
    std::string pig;
    // The palettes go into the HOG. The one file with another ending is the PIG, which is kept in
    // memory and read directly.
    for (const auto& f : demo::demoPigAndPalettes()) {
        if (f.name.ends_with(".256"))
            hogEntries.push_back({f.name, f.bytes});
        else
            pig = f.bytes;
    }
    testing::writeFile(game / "DESCENT2.HAM", demo::demoHam());
    testing::writeFile(game / "DESCENT2.HOG", demo::makeHog(hogEntries));
    const auto tables = tablesFromGame(game);
    EXPECT_EQ(tables.palettesFromGame, 6);

    QuibState state;
    applyTables(state, tables);
    // Selects the groupa palette, the fourth set, to go with GROUPA.PIG.
    state.palette_offset = 768 * 3;
    const std::string pol = demo::demoRobotPol();
    ASSERT_EQ(readPolBytes(state, bytesOf(pol)).kind, ReadOutcome::Ok);
    ASSERT_GT(state.PolyModel.n_textures, 0);
    ASSERT_FALSE(readPigBytes(state, bytesOf(pig), true).fatal);
    for (int i = 0; i < state.textureCount; ++i) {
        EXPECT_GE(state.bitmap[static_cast<std::size_t>(i)].number, 0) << i;
        const auto& px = state.bitmap[static_cast<std::size_t>(i)].bitmap_array;
        // A texture counts as blank when its pixels all equal the first one.
        EXPECT_NE(std::count(px.begin(), px.end(), px[0]), static_cast<long>(px.size()))
            << "texture " << i << " is not blank";
    }
}

} // namespace
} // namespace corvane::preview
