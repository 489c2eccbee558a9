/*
 * Checks that a reader over a byte string decodes little-endian numbers, throws ReadError for
 * moves and reads past its bytes or its slice, and that putFixed brings text to a given width.
 */
#include "corvane/formats/ByteReader.h"

#include <gtest/gtest.h>

using corvane::formats::ByteReader;
using corvane::formats::ReadError;

TEST(ByteReader, ReadsLittleEndianIntegers)
{
    const std::string bytes("\x01\x02\x03\x04\xff\xff", 6);
    ByteReader r(bytes);
    EXPECT_EQ(r.u32(), 0x04030201u);
    EXPECT_EQ(r.i16(), -1);
    EXPECT_TRUE(r.atEnd());
}

TEST(ByteReader, RefusesEveryReadPastTheEnd)
{
    const std::string bytes("\x01\x02\x03", 3);
    struct Case
    {
        const char* name;
        void (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"u32 of three bytes", [](ByteReader& r) { r.u32(); }},
        {"seek past end", [](ByteReader& r) { r.seek(4); }},
        {"negative seek", [](ByteReader& r) { r.seek(-1); }},
        {"negative byte count", [](ByteReader& r) { r.bytes(-1); }},
        {"sub past end", [](ByteReader& r) { r.sub(2, 2); }},
        {"huge length wraps no offset", [](ByteReader& r) { r.sub(1, INT64_MAX); }},
        {"peek past end", [](ByteReader& r) { r.u16At(2); }},
    };
    for (const auto& c : cases) {
        // A fresh reader at position 0 for each case, so none depends on where another left off.
        ByteReader r(bytes);
        EXPECT_THROW(c.read(r), ReadError) << c.name;
    }
}

TEST(ByteReader, SubReaderSeesOnlyItsSlice)
{
    const std::string bytes("abcdef");
    ByteReader r(bytes);
    auto s = r.sub(2, 3);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.u8(), 'c');
    // Counted from the slice's start at 2, position 4 still lies within the parent's six bytes, so
    // the limit here is the slice's own size.
    EXPECT_THROW(s.seek(4), ReadError);
}

TEST(ByteReader, FixedTextStopsAtFirstZeroButConsumesTheField)
{
    // The length 8 keeps the embedded zeros; built from the literal alone, the string would end
    // after "abc".
    const std::string bytes("abc\0\0de!", 8);
    ByteReader r(bytes);
    EXPECT_EQ(r.fixedText(7), "abc");
    EXPECT_EQ(r.pos(), 7u);
}

TEST(ByteWriter, PutFixedPadsOrCuts)
{
    std::string out;
    corvane::formats::putFixed(out, "abcdef", 4);
    corvane::formats::putFixed(out, "x", 3);
    EXPECT_EQ(out, std::string("abcdx\0\0", 7));
}
