/*
 * Walks small archives built in memory, sound and damaged, and checks which entries come out and
 * which fault ends the walk. The damaged ones are copies of a good archive with a field
 * overwritten, the end cut off or bytes added. A second table looks up single entries by name
 * through hogEntry and compares their data.
 */
#include "corvane/formats/Hog.h"

#include "corvane/demo/ResourceFileWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::formats {
namespace {

// The span borrows the string's bytes, so the string must outlive it.
std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Walked
{
    std::vector<std::string> names;
    HogFault fault = HogFault::None;
    std::string faultyName;
};

Walked walkAll(const std::string& archive, std::int64_t from = HogHeadSize)
{
    Walked w;
    HogWalker walk(bytesOf(archive), from);
    // next() gives nothing both at the regular end and at a fault; fault(), read after the loop,
    // tells the two apart.
    while (const auto e = walk.next()) {
        EXPECT_GE(e->dataOffset, from + HogEntryHeaderSize);
        // The cast turns a negative end into a huge number, so that fails here too.
        EXPECT_LE(static_cast<std::size_t>(e->dataOffset + e->size), archive.size());
        w.names.push_back(e->name);
    }
    w.fault = walk.fault();
    w.faultyName = walk.faultyEntry().name;
    return w;
}

TEST(HogWalker, StopsAtTheExactEndOrNamesTheFault)
{
    const auto good = demo::makeHog({{"a.hxm", "1234"}, {"B.TXT", "bb"}});
    auto negative = good;
    // The first entry's size starts at byte 16, after three bytes of head and 13 of the entry's
    // header. All bits set reads as -1.
    pokeU32(negative, 16, 0xFFFFFFFFu);
    auto overlong = good;
    // Still positive as a signed number, so only the comparison with the archive's end can refuse
    // it.
    pokeU32(overlong, 16, 0x7FFFFFF0u);
    const struct
    {
        const char* what;
        std::string bytes;
        std::int64_t from;
        std::vector<std::string> names;
        HogFault fault;
        // Empty for a cut header, where no entry could be read to give a name.
        std::string faultyName;
    } rows[] = {
        {"whole archive", good, HogHeadSize, {"a.hxm", "B.TXT"}, HogFault::None, ""},
        {"from the second header",
         good,
         HogHeadSize + HogEntryHeaderSize + 4,
         {"B.TXT"},
         HogFault::None,
         ""},
        {"from the end", good, static_cast<std::int64_t>(good.size()), {}, HogFault::None, ""},
        {"head only", "DHF", HogHeadSize, {}, HogFault::None, ""},
        {"negative size", negative, HogHeadSize, {}, HogFault::NegativeSize, "a.hxm"},
        {"overlong size", overlong, HogHeadSize, {}, HogFault::PastEnd, "a.hxm"},
        {"cut data",
         good.substr(0, good.size() - 1),
         HogHeadSize,
         {"a.hxm"},
         HogFault::PastEnd,
         "B.TXT"},
        {"cut header",
         good + std::string(16, 'q'),
         HogHeadSize,
         {"a.hxm", "B.TXT"},
         HogFault::CutHeader,
         ""},
        {"shorter than the head", "DH", HogHeadSize, {}, HogFault::CutHeader, ""},
        {"negative start", good, -1, {}, HogFault::CutHeader, ""},
        {"start past the end",
         good,
         static_cast<std::int64_t>(good.size()) + 1,
         {},
         HogFault::CutHeader,
         ""},
    };
    for (const auto& row : rows) {
        const auto w = walkAll(row.bytes, row.from);
        EXPECT_EQ(w.names, row.names) << row.what;
        EXPECT_EQ(w.fault, row.fault) << row.what;
        EXPECT_EQ(w.faultyName, row.faultyName) << row.what;
    }
}

TEST(HogWalker, NamedEntryNeedsTheSignatureAndIgnoresCase)
{
    const auto good = demo::makeHog({{"a.txt", "xyz"}, {"GROUPA.256", "pal"}});
    auto unsigned_ = good;
    // Only the signature differs: the entry is still there, so the lookup must fail on the
    // signature alone.
    unsigned_[0] = 'X';
    const struct
    {
        const char* what;
        std::string bytes;
        std::string name;
        // No value means the entry must not be found. A cut in the last entry hides that one but
        // not "a.txt" before it.
        std::optional<std::string> data;
    } rows[] = {
        {"found without case", good, "groupa.256", "pal"},
        {"first entry", good, "A.TXT", "xyz"},
        {"absent", good, "fire.256", std::nullopt},
        {"no signature", unsigned_, "groupa.256", std::nullopt},
        {"cut before the entry's end", good.substr(0, good.size() - 1), "groupa.256", std::nullopt},
        {"entry before a cut is found", good.substr(0, good.size() - 1), "a.txt", "xyz"},
    };
    for (const auto& row : rows) {
        const auto e = hogEntry(bytesOf(row.bytes), row.name);
        // ASSERT leaves the test on a mismatch, so *row.data below is read only when it holds a
        // value.
        ASSERT_EQ(e.has_value(), row.data.has_value()) << row.what;
        if (e) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->data()), e->size()), *row.data)
                << row.what;
        }
    }
}

} // namespace
} // namespace corvane::formats
