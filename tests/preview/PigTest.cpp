/*
 * Checks the reading of PIG texture files and 256-colour palettes. Files made by the demo writer
 * go through readPigDirectory first, whose offsets then lead either to decodePigBitmap, for
 * bitmaps of various sizes, or to decodeTexture64, for 64 x 64 textures. Intact files must give
 * back the pixels that were written; copies with patched or missing bytes must be refused. The two
 * decoders treat the code byte 0xE0 differently, which the run-length tests pin down.
 */
#include "corvane/formats/Pig.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/formats/Palette.h"
#include "corvane/testing/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace corvane::formats {
namespace {

using testing::bytesOf;

// Each value appears three times running, so the packed form contains real runs. At 64 x 64 the
// values pass through the whole byte range, including those from 0xE0 up that look like run codes.
std::vector<std::uint8_t> ramp(int w, int h)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h));
    for (int i = 0; i < w * h; ++i)
        px[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i / 3) % 256);
    return px;
}

TEST(PigDirectory, ReadsEveryEntryOfAWrittenFile)
{
    demo::PigTexture a{"rock", 64, 64, ramp(64, 64), true, PigFlagTransparent};
    demo::PigTexture b{"cockpit", 320, 200, ramp(320, 200), false, 0};
    const std::string pig = demo::writePig({a, b});
    const auto dir = readPigDirectory(bytesOf(pig));
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->version, 2);
    ASSERT_EQ(dir->bitmaps.size(), 2u);
    // A 12-byte header (signature, version, count) and 18 bytes per entry; bitmap offsets count
    // from here.
    EXPECT_EQ(dir->dataStart, 12u + 2 * 18);
    EXPECT_EQ(dir->bitmaps[0].name, "rock");
    EXPECT_TRUE(dir->bitmaps[0].rle());
    EXPECT_EQ(dir->bitmaps[0].flags & PigFlagTransparent, PigFlagTransparent);
    // 320 does not fit the entry's single width byte, so the upper bits must come from the shared
    // extra byte.
    EXPECT_EQ(dir->bitmaps[1].fullWidth(), 320);
    EXPECT_EQ(dir->bitmaps[1].fullHeight(), 200);
    EXPECT_FALSE(dir->bitmaps[1].rle());
}

TEST(PigDirectory, RefusesMalformedHeaders)
{
    const std::string good = demo::writePig({{"a", 64, 64, ramp(64, 64), true, 0}});
    struct Row
    {
        const char* what;
        std::string file;
    };
    std::string badSignature = good;
    badSignature[0] = 'X';
    std::string negative = good;
    // The count sits at byte 8. These bytes make it -1, which must not pass as a huge unsigned
    // number.
    negative.replace(8, 4, std::string("\xff\xff\xff\xff", 4));
    std::string huge = good;
    // 65536 entries of 18 bytes need over a megabyte, far more than the file has.
    huge.replace(8, 4, std::string("\x00\x00\x01\x00", 4));
    const Row rows[] = {
        {"empty", ""},
        {"signature only", "PPIG"},
        {"bad signature", badSignature},
        {"negative count", negative},
        {"directory past the end", huge},
        {"directory cut", good.substr(0, 12 + 10)},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(readPigDirectory(bytesOf(row.file), &error)) << row.what;
        EXPECT_FALSE(error.empty()) << row.what;
    }
}

TEST(PigBitmap, RunLengthAndPlainBitmapsDecodeToTheirPixels)
{
    // Rows without repeats longer than 255 pixels need two-byte row lengths (RLE_BIG).
    std::vector<std::uint8_t> big(300 * 10);
    // Values stay below 200, under the run codes, and neighbours differ, so a row of 300 pixels
    // takes at least 300 code bytes and its length does not fit one byte.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i % 200);
    // 0xF3 lies in the range of the run codes, so it can only be stored as the colour of a run.
    std::vector<std::uint8_t> runs(64 * 64, 0xF3);
    const std::vector<demo::PigTexture> textures = {
        {"ramp", 64, 64, ramp(64, 64), true, 0},
        {"plain", 64, 64, ramp(64, 64), false, 0},
        {"runs", 64, 64, runs, true, 0},
        {"big", 300, 10, big, true, 0},
    };
    const std::string pig = demo::writePig(textures);
    const auto dir = readPigDirectory(bytesOf(pig));
    ASSERT_TRUE(dir);
    EXPECT_TRUE(dir->bitmaps[3].rleBig());
    for (std::size_t i = 0; i < textures.size(); ++i) {
        std::vector<std::uint8_t> px;
        std::string error;
        ASSERT_TRUE(decodePigBitmap(bytesOf(pig), *dir, i, px, &error)) << i << ": " << error;
        EXPECT_EQ(px, textures[i].pixels) << textures[i].name;
    }
}

TEST(PigBitmap, DamagedRunLengthDataIsRefusedNotOverrun)
{
    const std::string good = demo::writePig({{"a", 64, 64, ramp(64, 64), true, 0}});
    // With one entry the bitmap's data starts at byte 30: four bytes of total size, 64 row lengths
    // of one byte, then the rows. So data + 4 + 64 is the first code byte of row 0, and 0xE0 there
    // ends the row without a pixel.
    const std::size_t data = 12 + 18;
    struct Row
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut = 0;
    };
    const Row rows[] = {
        {"offset past the end", 12 + 14, 0x7F},
        {"total size too small", data, 0x02},
        {"row length longer than the data", data + 4, 0xFF},
        {"row too short", data + 4 + 64, 0xE0},
        {"file cut inside the rows", 0, 0, good.size() - 30},
    };
    for (const auto& row : rows) {
        // A row either cuts the file or patches one byte, never both; cut = 0 means patch.
        std::string pig = row.cut ? good.substr(0, row.cut) : good;
        if (!row.cut)
            pig[row.at] = static_cast<char>(row.value);
        const auto dir = readPigDirectory(bytesOf(pig));
        // The directory must still read, so that the refusal below comes from the bitmap's data.
        ASSERT_TRUE(dir) << row.what;
        std::vector<std::uint8_t> px;
        std::string error;
        EXPECT_FALSE(decodePigBitmap(bytesOf(pig), *dir, 0, px, &error)) << row.what;
        EXPECT_FALSE(error.empty()) << row.what;
    }
    std::vector<std::uint8_t> px;
    const auto dir = readPigDirectory(bytesOf(good));
    EXPECT_FALSE(decodePigBitmap(bytesOf(good), *dir, 1, px)) << "no such bitmap";
}

TEST(PigBitmap, HugeEntriesOverLittleDataAreRefusedBeforeTheirPixelsAreAllocated)
{
    // Found by fuzzing: every entry of a directory could claim 4095 x 4095 pixels over a few
    // bytes of data, and each decode zeroed 16 MB before finding the data missing.
    std::string pig = demo::writePig(
        {{"a", 64, 64, ramp(64, 64), true, 0}, {"b", 64, 64, ramp(64, 64), false, 0}});
    // The two entries start at bytes 12 and 30, the first run-length coded and the second plain,
    // so both ways of checking the size are tried.
    for (const std::size_t entry : {std::size_t{12}, std::size_t{12 + 18}}) {
        pig[entry + 9] = static_cast<char>(0xFF); // width and height 4095
        pig[entry + 10] = static_cast<char>(0xFF);
        // This byte holds the upper four bits of both sides: 0xF and 0xFF together make 0xFFF, or
        // 4095.
        pig[entry + 11] = static_cast<char>(0xFF);
    }
    const auto dir = readPigDirectory(bytesOf(pig));
    ASSERT_TRUE(dir);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(dir->bitmaps[i].fullWidth(), 4095);
        ASSERT_EQ(dir->bitmaps[i].fullHeight(), 4095);
        std::vector<std::uint8_t> px;
        std::string error;
        EXPECT_FALSE(decodePigBitmap(bytesOf(pig), *dir, i, px, &error)) << i;
        EXPECT_FALSE(error.empty()) << i;
        // The capacity shows whether the buffer was ever grown to the claimed size, even if it was
        // emptied again.
        EXPECT_LT(px.capacity(), 4095u * 4095u) << i;
    }
}

TEST(PigBitmap, DenseRunLengthBitmapsStillDecode)
{
    // The size check before the allocation lets through every bitmap the code can give: rows of
    // runs of 31 are the densest code there is.
    std::vector<std::uint8_t> runs(62 * 4, 0x05);
    const std::string pig = demo::writePig({{"runs", 62, 4, runs, true, 0}});
    const auto dir = readPigDirectory(bytesOf(pig));
    ASSERT_TRUE(dir);
    std::vector<std::uint8_t> px;
    std::string error;
    ASSERT_TRUE(decodePigBitmap(bytesOf(pig), *dir, 0, px, &error)) << error;
    EXPECT_EQ(px, runs);
}

TEST(RleRow, RunsLiteralsAndTheEndOfRow)
{
    struct Row
    {
        std::vector<std::uint8_t> code;
        std::size_t room;
        std::optional<std::size_t> pixels;
        std::vector<std::uint8_t> expected;
    };
    // Codes from 0xE0 up hold a count in their low five bits, so 0xE5 7 is five 7s, and 0xE0 ends
    // the row. In the second row 0xF0 is a pixel written as a run of one, and the 9 behind the end
    // is not read. No code at all is a valid row of 0 pixels, unlike a refusal, which gives no
    // number.
    const Row rows[] = {
        {{0xE5, 7, 0xE0}, 8, 5, {7, 7, 7, 7, 7}},
        {{1, 2, 0xE1, 0xF0, 0xE0, 9}, 8, 3, {1, 2, 0xF0}},
        {{0xE3}, 8, std::nullopt, {}},    // run without its colour
        {{0xE9, 1}, 8, std::nullopt, {}}, // run past the room
        {{1, 2, 3}, 2, std::nullopt, {}}, // literal past the room
        {{}, 4, 0, {}},
    };
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        std::vector<std::uint8_t> out(rows[r].room, 0);
        const auto got = decodeRleRow(rows[r].code, out);
        EXPECT_EQ(got, rows[r].pixels) << "row " << r;
        if (got) {
            EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<long>(*got)),
                      rows[r].expected)
                << "row " << r;
        }
    }
}

TEST(Texture64, RunsAreCutAtTheRowEndAndE0TakesItsByte)
{
    // Row 0: 0xE5 7 (five 7s), 0xE0 9 (nothing, but takes the 9), then 0xFF 3 twice: 62 more,
    // cut at 64. Rows 1-63: 31 + 31 ones, then a run of two 2s.
    Texture64 px{};
    // The size word is left at zero and the texture must still decode, so the rows are found
    // through their lengths alone: 8 for row 0 and 6 for the others.
    std::string whole(4, '\0');
    whole += '\x08';
    for (int y = 1; y < 64; ++y)
        whole += '\x06';
    const std::uint8_t row0[] = {0xE5, 7, 0xE0, 9, 0xFF, 3, 0xFF, 3};
    whole.append(reinterpret_cast<const char*>(row0), sizeof row0);
    for (int y = 1; y < 64; ++y)
        whole += std::string("\xFF\x01\xFF\x01\xE2\x02", 6);
    ASSERT_TRUE(decodeTexture64(bytesOf(whole), 0, true, px));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(px[static_cast<std::size_t>(x)], 7) << x;
    for (int x = 5; x < 64; ++x)
        EXPECT_EQ(px[static_cast<std::size_t>(x)], 3) << x;
    // The two runs of 31 fill columns 0 to 61, and the 2s take the last two.
    EXPECT_EQ(px[64 + 61], 1);
    EXPECT_EQ(px[64 + 62], 2);
    EXPECT_EQ(px[64 + 63], 2);

    // A row whose code runs out before 64 pixels: the texture is refused, not read past.
    std::string shortRows = whole;
    // Cuts row 1 to its first four code bytes, which give only 31 + 31 = 62 pixels.
    shortRows[4 + 1] = '\x04';
    EXPECT_FALSE(decodeTexture64(bytesOf(shortRows), 0, true, px));
}

// Rows are expanded 16 literal bytes at a time: literal stretches of every length around 16,
// run bytes (0xE0 and above) as pixel values, long runs and noise must all come back as written.
TEST(Texture64, EveryPatternComesBackAsWritten)
{
    // In the fourth pattern 0xE7 stands every 15 to 18 columns, so 14 to 17 literals lie between.
    // In the fifth the run byte moves along the diagonal and so meets each column once. In the
    // last, 40 equal pixels have to be split into 31 + 9.
    const std::vector<std::pair<const char*, std::function<std::uint8_t(int, int)>>> patterns = {
        {"noise", [](int x, int y) { return std::uint8_t(((x + 64 * y) * 2654435761u) >> 7); }},
        {"run values only", [](int, int) { return std::uint8_t(0xFF); }},
        {"ramp through the run values", [](int x, int y) { return std::uint8_t(x * 4 + y); }},
        {"stretches of 15 to 18 literals",
         [](int x, int y) { return std::uint8_t(x % (15 + y % 4) == 0 ? 0xE7 : x + 1); }},
        {"one run byte per row at every place",
         [](int x, int y) { return std::uint8_t(x == y ? 0xF0 : 3 * x + 1); }},
        {"runs of 31 and more", [](int x, int) { return std::uint8_t(x < 40 ? 9 : 200); }},
    };
    for (const auto& [name, pixel] : patterns) {
        demo::PigTexture t;
        t.name = "t";
        t.pixels.resize(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t.pixels[static_cast<std::size_t>(y * 64 + x)] = pixel(x, y);
        // The texture last in the file: its last row's code ends where the file does.
        const std::string file = demo::writePig({t});
        const auto dir = readPigDirectory(bytesOf(file));
        ASSERT_TRUE(dir) << name;
        // If the writer had stored the texture plain, the run-length decoder would not be tested
        // at all.
        ASSERT_TRUE(dir->bitmaps[0].rle()) << name;
        Texture64 px{};
        ASSERT_TRUE(
            decodeTexture64(bytesOf(file), dir->dataStart + dir->bitmaps[0].offset, true, px))
            << name;
        EXPECT_TRUE(std::equal(px.begin(), px.end(), t.pixels.begin())) << name;
        // Cut short by one byte, the last row can no longer give its 64 pixels.
        EXPECT_FALSE(decodeTexture64(bytesOf(file.substr(0, file.size() - 1)),
                                     dir->dataStart + dir->bitmaps[0].offset, true, px))
            << name;
    }
}

TEST(Texture64, PlainTexturesNeedAllTheirBytes)
{
    const std::string data(4096 + 10, '\x05');
    Texture64 px{};
    // From byte 10 exactly 4096 bytes are left. From byte 11 one is missing, and the last offset
    // lies far behind the end.
    EXPECT_TRUE(decodeTexture64(bytesOf(data), 10, false, px));
    EXPECT_EQ(px[4095], 5);
    EXPECT_FALSE(decodeTexture64(bytesOf(data), 11, false, px));
    EXPECT_FALSE(decodeTexture64(bytesOf(data), 1u << 30, false, px));
}

TEST(Palette256, ReadsColoursAndRefusesWrongSizesAndValues)
{
    const auto made = demo::madeUpPalette(3);
    const std::string file = demo::writePalette256(made);
    ASSERT_EQ(file.size(), PaletteFileSize);
    const auto read = readPalette256(bytesOf(file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgb, made.rgb);
    // Index 765 is the red of colour 255.
    EXPECT_EQ(read->rgb[765], 63);

    std::string error;
    EXPECT_FALSE(readPalette256(bytesOf(file.substr(1)), &error));
    // The message must name the expected size, so a user can tell what is wrong with the file.
    EXPECT_NE(error.find("9472"), std::string::npos);
    std::string bright = file;
    // Components end at 63, so a single 64 refuses the palette.
    bright[10] = 64;
    EXPECT_FALSE(readPalette256(bytesOf(bright), &error));
}

TEST(Palette256, GreyRampIsTheStandIn)
{
    const auto p = greyRampPalette();
    EXPECT_EQ(p.rgb[0], 0);
    EXPECT_EQ(p.rgb[3 * 255], 63);
    // The grey is the colour number divided by four: 128 gives 32, here in the green component.
    EXPECT_EQ(p.rgb[3 * 128 + 1], 32);
}

TEST(DemoPig, HoldsAHundredTexturesAndSixPalettes)
{
    const auto files = demo::demoPigAndPalettes();
    ASSERT_EQ(files.size(), 7u);
    EXPECT_EQ(files[0].name, "GROUPA.PIG");
    const auto dir = readPigDirectory(bytesOf(files[0].bytes));
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->bitmaps.size(), 100u);
    for (std::size_t i = 0; i < dir->bitmaps.size(); ++i) {
        Texture64 px{};
        // decodeTexture64 takes no width or height, so each demo texture has to be 64 x 64.
        EXPECT_TRUE(decodeTexture64(bytesOf(files[0].bytes),
                                    dir->dataStart + dir->bitmaps[i].offset, dir->bitmaps[i].rle(),
                                    px))
            << i;
    }
    // The PIG comes first, so the palettes start at index 1.
    for (std::size_t i = 1; i < files.size(); ++i)
        EXPECT_TRUE(readPalette256(bytesOf(files[i].bytes))) << files[i].name;
}

} // namespace
} // namespace corvane::formats
