/*
 * Checks that readPolHeader takes each field from its own offset and reports how much of a short
 * or damaged file it could use. Both tests start from one small file made by written(): a header,
 * two bytes of code and two model numbers. The first pokes distinct values into fields the writer
 * leaves zero, so a field read from a wrong place shows up. The second cuts the file at its
 * boundaries or overstates the code size, and compares the flags.
 */
#include "corvane/formats/PolHeader.h"
#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/testing/Bytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane::formats;
namespace demo = corvane::demo;
using corvane::testing::bytesOf;

namespace {

// The explicit length is needed: taken from the literal alone, the string would be empty.
const std::string Code = std::string("\x00\x00", 2); // one d_eof

std::string written()
{
    demo::PolHeader h;
    h.elementNumber = 77;
    h.nModels = 3;
    h.submodelPtrs = {0, 40, 80};
    h.offsets[2] = {1, -2, 3};
    h.parents = {255, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    h.nTextures = 5;
    h.firstTexture = 0xABCD;
    h.dyingModel = 12;
    h.deadModel = -7;
    return demo::assemblePol(h, Code);
}

} // namespace

TEST(PolHeader, ReadsEveryFieldFromItsPlaceInTheFile)
{
    std::string file = written();
    // The writer leaves these zero; each gets a value of its own at its offset.
    pokeU32(file, 20, 0x11111111);               // model_data
    // Start of the array, 12 bytes for each vector, 4 for each component: 184 + 108 + 8 = 300, the
    // last number before the next array at 304. Taking the last element also checks the array's
    // length.
    pokeU32(file, 184 + 12 * 9 + 8, 0x22222222); // submodel_norms[9].z
    pokeU32(file, 304 + 12, 0x33333333);         // submodel_pnts[1].x
    pokeU32(file, 424 + 4 * 9, 0x44444444);      // submodel_rads[9]
    pokeU32(file, 474 + 12 * 2 + 4, 0x55555555); // submodel_mins[2].y
    pokeU32(file, 594 + 12 * 9 + 8, 0x66666666); // submodel_maxs[9].z
    pokeU32(file, 714, 0x77777777);              // mins.x
    // The leading 0 keeps the value positive in a signed 32-bit field, where 0x88888888 would read
    // as negative.
    pokeU32(file, 726 + 8, 0x08888888);          // maxs.z
    pokeU32(file, 738, 0x09999999);              // rad
    file[745] = 3;                               // simpler_model
    const auto read = readPolHeader(bytesOf(file));

    ASSERT_TRUE(read.complete);
    EXPECT_TRUE(read.isHmel());
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(read.elementNumber, 77);
    const auto& h = read.header;
    EXPECT_EQ(h.nModels, 3);
    EXPECT_EQ(h.modelDataSize, Code.size());
    EXPECT_EQ(h.modelData, 0x11111111);
    EXPECT_EQ(h.submodelPtrs[1], 40u);
    EXPECT_EQ(h.submodelPtrs[2], 80u);
    EXPECT_EQ(h.submodelOffsets[2], (FixVector{1, -2, 3}));
    EXPECT_EQ(h.submodelNorms[9].z, 0x22222222);
    EXPECT_EQ(h.submodelPnts[1].x, 0x33333333);
    EXPECT_EQ(h.submodelRads[9], 0x44444444);
    EXPECT_EQ(h.submodelParents[0], 255);
    EXPECT_EQ(h.submodelParents[2], 1);
    EXPECT_EQ(h.submodelMins[2].y, 0x55555555);
    EXPECT_EQ(h.submodelMaxs[9].z, 0x66666666);
    EXPECT_EQ(h.mins.x, 0x77777777);
    EXPECT_EQ(h.maxs.z, 0x08888888);
    EXPECT_EQ(h.rad, 0x09999999);
    EXPECT_EQ(h.nTextures, 5);
    EXPECT_EQ(h.firstTexture, 0xABCD);
    EXPECT_EQ(h.simplerModel, 3);
    // raw begins after the container, so offsets in the file are reduced by its size. The low byte
    // of 0xABCD comes first.
    EXPECT_EQ(h.raw[PolTextureCountOffset - PolContainerSize], 5);
    EXPECT_EQ(h.raw[PolFirstTextureOffset - PolContainerSize], 0xCD);
    ASSERT_TRUE(read.codeFits);
    // Comparing addresses shows that code is a view into the file's bytes and not a copy, so the
    // file must outlive the result.
    EXPECT_EQ(read.code.data(), bytesOf(file).data() + PolCodeOffset);
    EXPECT_EQ(read.code.size(), Code.size());
    ASSERT_TRUE(read.hasModelNumbers);
    EXPECT_EQ(read.dyingModel, 12);
    EXPECT_EQ(read.deadModel, -7);
}

TEST(PolHeader, SaysHowFarAShortOrDamagedFileReaches)
{
    const std::string whole = written();
    // Overwrites the stored code size at byte 16 and leaves the file's length alone. With
    // 0xFFFFFFF0 a 32-bit sum of code offset and size would wrap to a small number and seem to
    // fit.
    auto withSize = [&](std::uint32_t size) {
        std::string s = whole;
        pokeU32(s, 16, size);
        return s;
    };
    struct Row
    {
        const char* name;
        std::string file;
        // In the order the file is read: in these rows, once a flag is false, the ones after it
        // are false too.
        bool signature, version, complete, code, numbers;
    };
    const Row rows[] = {
        {"empty", "", false, false, false, false, false},
        {"three bytes", whole.substr(0, 3), false, false, false, false, false},
        {"the signature", whole.substr(0, 4), true, false, false, false, false},
        {"the container", whole.substr(0, 12), true, true, false, false, false},
        {"one byte short of the header", whole.substr(0, PolCodeOffset - 1), true, true, false,
         false, false},
        {"the header without code", whole.substr(0, PolCodeOffset), true, true, true, false, false},
        {"the code without model numbers", whole.substr(0, PolCodeOffset + Code.size()), true, true,
         true, true, false},
        {"one model number", whole.substr(0, whole.size() - 4), true, true, true, true, false},
        {"whole", whole, true, true, true, true, true},
        {"model_data_size past the file", withSize(100), true, true, true, false, false},
        {"model_data_size near 2^32", withSize(0xFFFFFFF0), true, true, true, false, false},
    };
    for (const auto& row : rows) {
        // Adds the row's name to any failure below, since the checks carry no text of their own.
        SCOPED_TRACE(row.name);
        const auto read = readPolHeader(bytesOf(row.file));
        EXPECT_EQ(read.hasSignature, row.signature);
        EXPECT_EQ(read.hasVersion, row.version);
        EXPECT_EQ(read.complete, row.complete);
        EXPECT_EQ(read.codeFits, row.code);
        EXPECT_EQ(read.hasModelNumbers, row.numbers);
        // Code that does not fit is given as an empty view, not as the part that is there.
        if (!read.codeFits) {
            EXPECT_TRUE(read.code.empty());
        }
    }
}
