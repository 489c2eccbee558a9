/*
 * Reads PIG files built in memory into a QuibState and checks which bitmap each texture slot of a
 * model gets, and how a slot becomes RGBA. SetUp fills the lookup tables, model() parses a
 * one-square model that sets the number of textures and the first one, and readPigBytes then uses
 * both, so a test calls them in that order. The bitmaps start as one solid colour index, so a
 * single pixel tells which PIG entry it came from.
 */
#include "corvane/preview/Textures.h"
#include "PolFixture.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/PolReader.h"
#include "corvane/testing/Bytes.h"

#include <gtest/gtest.h>

namespace corvane::preview {
namespace {

using testing::bytesOf;

demo::PigTexture filled(const std::string& name, std::uint8_t index)
{
    demo::PigTexture t;
    t.name = name;
    t.pixels.assign(64 * 64, index);
    return t;
}

class Textures : public ::testing::Test
{
protected:
    void SetUp() override { applyTables(state_, standInTables()); }

    void model(std::uint8_t nTextures, std::uint16_t first)
    {
        ASSERT_EQ(readPolBytes(state_, bytesOf(fixture::polFile(fixture::square(1, true, 0),
                                                                nTextures, first)))
                      .kind,
                  ReadOutcome::Ok);
    }

    QuibState state_;
};

TEST_F(Textures, EachModelTextureTakesItsBitmapThroughTheTables)
{
    // Texture 0 is looked up at 1 + 0 = 1: ObjBitmapPtr[1] is 0, ObjBitmap[0] is 2, and the table
    // counts PIG entries from one, so it gets entry 1, the bitmap filled with 20.
    model(3, 1);
    state_.ObjBitmapPtr[1] = 0;
    state_.ObjBitmapPtr[2] = 2;
    state_.ObjBitmapPtr[3] = 0; // shares bitmap of texture 0
    state_.ObjBitmap[0] = 2;    // PIG entry 1
    state_.ObjBitmap[2] = 3;    // PIG entry 2
    const std::string pig = demo::writePig({filled("a", 10), filled("b", 20), filled("c", 30)});
    ASSERT_FALSE(readPigBytes(state_, bytesOf(pig), true).fatal);
    EXPECT_EQ(state_.textureCount, 3);
    EXPECT_EQ(state_.bitmap[0].number, 1);
    EXPECT_EQ(state_.bitmap[1].number, 2);
    EXPECT_EQ(state_.bitmap[2].number, 1);
    EXPECT_EQ(state_.bitmap[0].bitmap_array[100], 20);
    EXPECT_EQ(state_.bitmap[1].bitmap_array[100], 30);
    EXPECT_EQ(state_.bitmap[2].bitmap_array, state_.bitmap[0].bitmap_array);
    EXPECT_EQ(state_.PigLoaded, 1);
}

TEST_F(Textures, TwentyTexturesAreReadAndTwentyOneEndTheProgram)
{
    std::vector<demo::PigTexture> all;
    for (int i = 0; i < 25; ++i)
        all.push_back(filled("t" + std::to_string(i), static_cast<std::uint8_t>(i)));
    const std::string pig = demo::writePig(all);
    model(20, 0);
    ASSERT_FALSE(readPigBytes(state_, bytesOf(pig), true).fatal);
    // Slot 19 is the last one allowed, and with the tables unchanged it takes entry 19, whose
    // pixels hold 19.
    EXPECT_EQ(state_.bitmap[19].bitmap_array[0], 19);
    model(21, 0);
    const auto out = readPigBytes(state_, bytesOf(pig), true);
    EXPECT_TRUE(out.fatal);
    EXPECT_EQ(out.message, "N_Textures > 20... ouch");
    EXPECT_EQ(out.exitCode, 3);
}

TEST_F(Textures, BadOrMissingBitmapsStayBlank)
{
    // The offset byte changed below is at 12 + 18 + 14 + 3 = 47, the highest byte of a
    // little-endian value, so the offset becomes at least 0x40000000.
    std::string pig = demo::writePig({filled("a", 9), filled("b", 9)});
    // Entry 1's offset points far beyond the file.
    pig[12 + 18 + 14 + 3] = '\x40';
    model(3, 0); // texture 2 names PIG entry 2, which does not exist
    ASSERT_FALSE(readPigBytes(state_, bytesOf(pig), true).fatal);
    EXPECT_EQ(state_.bitmap[0].bitmap_array[5], 9);
    EXPECT_EQ(state_.bitmap[1].bitmap_array[5], 0);
    EXPECT_EQ(state_.bitmap[2].bitmap_array[5], 0);
    // The lookup still gives 2, for it reads the tables and not the PIG; the blank slot comes from
    // the missing entry.
    EXPECT_EQ(bitmapNumberOf(state_, 2), 2);

    state_.PolyModel.first_texture = 620; // beyond the filled tables
    EXPECT_EQ(bitmapNumberOf(state_, 10), -1);
}

TEST_F(Textures, NoPigOrAWrongSignatureLeavesThePreviousTextures)
{
    model(1, 0);
    ASSERT_FALSE(readPigBytes(state_, bytesOf(demo::writePig({filled("a", 77)})), true).fatal);
    std::string bad = demo::writePig({filled("a", 5)});
    bad[0] = 'Q';
    readPigBytes(state_, bytesOf(bad), true);
    EXPECT_EQ(state_.bitmap[0].bitmap_array[0], 77);
    readPigBytes(state_, {}, false);
    EXPECT_EQ(state_.bitmap[0].bitmap_array[0], 77);
}

TEST_F(Textures, ConversionScalesThePaletteAndMakesIndex255Transparent)
{
    model(1, 0);
    state_.palette[768 * 2 + 3 * 7 + 0] = 63;
    state_.palette[768 * 2 + 3 * 7 + 1] = 0;
    state_.palette[768 * 2 + 3 * 7 + 2] = 10;
    state_.palette_offset = 768 * 2;
    demo::PigTexture t = filled("x", 7);
    t.pixels[1] = 255;
    ASSERT_FALSE(readPigBytes(state_, bytesOf(demo::writePig({t})), true).fatal);
    RgbaImage rgba;
    // Each palette value is multiplied by four: 63 gives 252 and 10 gives 40. Index 7 is found at
    // 1536 + 3 * 7 = 1557.
    index2rgba(state_, 0, rgba);
    EXPECT_EQ(rgba[0], 252);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[2], 40);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[4 + 3], 0);
    EXPECT_TRUE(state_.bitmap[0].transparent);

    // With no pixel of 255 left the flag must go back to false, so a second read may not keep the
    // first one's answer.
    t.pixels[1] = 7;
    ASSERT_FALSE(readPigBytes(state_, bytesOf(demo::writePig({t})), true).fatal);
    index2rgba(state_, 0, rgba);
    EXPECT_FALSE(state_.bitmap[0].transparent);
}

} // namespace
} // namespace corvane::preview
