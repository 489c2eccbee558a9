/*
 * Builds model byte code in memory with the putModel functions and checks how it is decoded,
 * walked and rejected. Several tests share one program from sample(), which also gives the starts
 * of its main records so that a test can decode or damage one of them. The linear walk takes the
 * records in the order they are stored, while the tree walk follows branches and calls from a
 * start offset and passes the submodel along with each record. Damaged copies go through
 * checkModelByteCode, and the last test feeds random bytes to the tree walk and the check.
 */
#include "corvane/formats/ModelByteCode.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/testing/Bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

using namespace corvane::formats;

namespace {

using corvane::testing::bytesOf;

// Root: one call block for submodel 1, then its points, a flat triangle, a textured quad, a glow
// and the end; submodel 1: points and a triangle.
struct Sample
{
    std::string code;
    // Byte offsets into code: sort 0, call 34, root points 56, flat triangle 112, glow 148,
    // textured quad 152, child 244. The whole code is 328 bytes long.
    std::size_t sortAt = 0, callAt = 0, rootPointsAt = 0, flatAt = 0, tmapAt = 0, glowAt = 0,
                childAt = 0;
};

Sample sample()
{
    Sample s;
    const std::array<FixVector, 4> pts{
        {{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}, {65536, 65536, 0}}};
    const std::array<std::uint16_t, 3> tri{0, 1, 2};
    // The corners go round the square, so point 3 comes before point 2; uv below keeps the same
    // order.
    const std::array<std::uint16_t, 4> quad{0, 1, 3, 2};
    const std::array<FixUvl, 4> uv{{{0, 0, 0}, {65536, 0, 0}, {65536, 65536, 0}, {0, 65536, 0}}};
    s.sortAt = 0;
    // The branches count from this record's start. Its 32 bytes and a 2-byte end record put the
    // call at 34; the call's 20 bytes and another end record put the root's points at 56. A record
    // added before either place needs new numbers here.
    putModelSortNorm(s.code, {0, 0, 65536}, {1, 2, 3}, 56, 34);
    putModelEof(s.code);
    s.callAt = s.code.size();
    putModelSubCall(s.code, 1, {0, 0, 131072}, 0); // target patched below
    putModelEof(s.code);
    s.rootPointsAt = s.code.size();
    putModelDefPStart(s.code, 0, pts);
    s.flatAt = s.code.size();
    putModelFlatPoly(s.code, {0, 0, 0}, {0, 0, 65536}, 0x7fff, tri);
    s.glowAt = s.code.size();
    putModelGlow(s.code, 3);
    s.tmapAt = s.code.size();
    putModelTmapPoly(s.code, {0, 0, 0}, {0, 0, -65536}, 2, quad, uv);
    putModelEof(s.code);
    putModelEof(s.code);
    s.childAt = s.code.size();
    // The child numbers its points from 4, after the root's 0 to 3, so its triangle uses 4, 5 and
    // 6.
    putModelDefPStart(s.code, 4, std::span(pts).first(3));
    const std::array<std::uint16_t, 3> tri2{4, 5, 6};
    putModelFlatPoly(s.code, {0, 0, 0}, {0, 0, 65536}, 0x001f, tri2);
    putModelEof(s.code);
    putModelEof(s.code);
    // The target counts from the call record, not from the start of the code: 244 - 34 = 210. It
    // is known only once the child's place is, and goes low byte first into bytes 16 and 17 of the
    // call.
    const auto target = static_cast<std::uint16_t>(s.childAt - s.callAt);
    s.code[s.callAt + 16] = static_cast<char>(target & 0xff);
    s.code[s.callAt + 17] = static_cast<char>(target >> 8);
    return s;
}

} // namespace

TEST(ModelByteCode, RecordLengthsFollowTheGameLayout)
{
    struct Row
    {
        std::uint16_t op;
        std::size_t n;
        std::size_t length;
    };
    const Row rows[] = {
        {ModelOp::FlatPoly, 3, 36}, {ModelOp::FlatPoly, 4, 40},  {ModelOp::TmapPoly, 3, 72},
        {ModelOp::TmapPoly, 4, 88}, {ModelOp::FlatPoly, 20, 72}, {ModelOp::TmapPoly, 5, 100},
    };
    // The lengths fit 30 bytes, then 2 for each corner with the count rounded up to an odd number,
    // then 12 more for each corner of a textured polygon. Four corners give 30 + 10 = 40 flat and
    // 30 + 10 + 48 = 88 textured. The rounding keeps each length a multiple of four.
    for (const auto& r : rows)
        EXPECT_EQ(polygonRecordLength(r.op, r.n), r.length) << "op " << r.op << " n " << r.n;
}

TEST(ModelByteCode, DecodesEveryFieldOfTheWrittenRecords)
{
    const auto s = sample();
    const auto code = bytesOf(s.code);

    const auto sort = decodeModelRecord(code, s.sortAt);
    ASSERT_EQ(sort.error, ModelCodeError::None);
    EXPECT_EQ(sort.record.code, ModelOp::SortNorm);
    EXPECT_EQ(sort.record.length, 32u);
    EXPECT_EQ(sort.record.normal, (FixVector{0, 0, 65536}));
    EXPECT_EQ(sort.record.point, (FixVector{1, 2, 3}));
    EXPECT_EQ(sort.record.front, 56);
    EXPECT_EQ(sort.record.back, 34);

    const auto call = decodeModelRecord(code, s.callAt);
    ASSERT_EQ(call.error, ModelCodeError::None);
    EXPECT_EQ(call.record.word, 1);
    EXPECT_EQ(call.record.callOffset, (FixVector{0, 0, 131072}));
    // targetAt() turns the stored distance into a place in the code: 34 + 210 = 244.
    EXPECT_EQ(call.record.targetAt(), s.childAt);
    EXPECT_EQ(call.record.length, 20u);

    const auto points = decodeModelRecord(code, s.rootPointsAt);
    ASSERT_EQ(points.error, ModelCodeError::None);
    EXPECT_EQ(points.record.count, 4);
    EXPECT_EQ(points.record.firstPoint, 0);
    // 8 bytes before the points and four points of 12 bytes.
    EXPECT_EQ(points.record.length, 56u);
    EXPECT_EQ(points.record.pointAt(3), (FixVector{65536, 65536, 0}));

    const auto flat = decodeModelRecord(code, s.flatAt);
    ASSERT_EQ(flat.error, ModelCodeError::None);
    EXPECT_EQ(flat.record.count, 3);
    EXPECT_EQ(flat.record.material, 0x7fff);
    EXPECT_EQ(flat.record.vertex(2), 2);
    EXPECT_EQ(flat.record.normal, (FixVector{0, 0, 65536}));

    const auto glow = decodeModelRecord(code, s.glowAt);
    ASSERT_EQ(glow.error, ModelCodeError::None);
    EXPECT_EQ(glow.record.word, 3);
    EXPECT_EQ(glow.record.length, 4u);

    const auto tmap = decodeModelRecord(code, s.tmapAt);
    ASSERT_EQ(tmap.error, ModelCodeError::None);
    EXPECT_EQ(tmap.record.length, 88u);
    EXPECT_EQ(tmap.record.material, 2);
    EXPECT_EQ(tmap.record.vertex(2), 3);
    EXPECT_EQ(tmap.record.uvl(2), (FixUvl{65536, 65536, 0}));
    EXPECT_EQ(tmap.record.uvl(3), (FixUvl{0, 65536, 0}));
}

TEST(ModelByteCode, DecodesRodAndDefPointsRecords)
{
    std::string code;
    putModelRodBm(code, 7, {1, 2, 3}, 40, {4, 5, 6}, 50);
    const std::array<FixVector, 2> pts{{{9, 8, 7}, {6, 5, 4}}};
    putModelDefPoints(code, pts);
    const auto rod = decodeModelRecord(bytesOf(code), 0);
    ASSERT_EQ(rod.error, ModelCodeError::None);
    EXPECT_EQ(rod.record.length, 36u);
    EXPECT_EQ(rod.record.word, 7);
    EXPECT_EQ(rod.record.point, (FixVector{1, 2, 3}));
    EXPECT_EQ(rod.record.bottomWidth, 40);
    EXPECT_EQ(rod.record.bottomPoint, (FixVector{4, 5, 6}));
    EXPECT_EQ(rod.record.topWidth, 50);
    // The second record starts where the rod's 36 bytes end. Its own 28 are 4 bytes and two points
    // of 12.
    const auto def = decodeModelRecord(bytesOf(code), 36);
    ASSERT_EQ(def.error, ModelCodeError::None);
    EXPECT_EQ(def.record.length, 28u);
    EXPECT_EQ(def.record.pointAt(1), (FixVector{6, 5, 4}));
}

TEST(ModelByteCode, LinearWalkVisitsEveryRecordToTheEnd)
{
    const auto s = sample();
    std::vector<std::uint16_t> codes;
    const auto result = walkModelLinear(bytesOf(s.code), [&](const ModelRecord& r) {
        codes.push_back(r.code);
        return true;
    });
    ASSERT_TRUE(result.ok()) << modelCodeErrorText(result.error);
    EXPECT_EQ(result.offset, s.code.size());
    // An end record (0) is visited like the others and does not stop this walk, which is how it
    // gets from the root's blocks into the child's.
    const std::vector<std::uint16_t> expected{4, 0, 6, 0, 7, 2, 8, 3, 0, 0, 7, 2, 0, 0};
    EXPECT_EQ(codes, expected);
}

TEST(ModelByteCode, TreeWalkFollowsBranchesAndCallsAsTheirSubmodel)
{
    const auto s = sample();
    std::vector<std::pair<std::uint16_t, std::uint16_t>> seen; // code, submodel
    const auto result =
        walkModelTree(bytesOf(s.code), 0, 0, [&](const ModelRecord& r, std::uint16_t sub, int) {
            seen.emplace_back(r.code, sub);
            return true;
        });
    ASSERT_TRUE(result.ok()) << modelCodeErrorText(result.error);
    // Front (56) leads to the root's points; back (34) to the call.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected{
        {4, 0}, {7, 0}, {2, 0}, {8, 0}, {3, 0}, {6, 0}, {7, 1}, {2, 1}};
    // End records are not passed to the visitor here. The call (6) is still seen under submodel 0,
    // the caller; the records at its target come under 1.
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(checkModelByteCode(bytesOf(s.code)).ok());
}

TEST(ModelByteCode, MalformedCodeGivesItsErrorWithoutReadingPastTheData)
{
    const auto valid = sample();
    struct Row
    {
        const char* name;
        std::function<void(std::string&)> mutate;
        ModelCodeError error;
    };
    auto poke16 = [](std::string& c, std::size_t at, std::uint16_t v) {
        c[at] = static_cast<char>(v & 0xff);
        c[at + 1] = static_cast<char>(v >> 8);
    };
    // Each row damages one field or the length. The cut by one byte falls in the child's second
    // end record, which the tree walk does not reach, so the check has to cover the stored order
    // as well as the branches. A distance of 0 leads a sort or call back to itself, and the depth
    // limit ends that loop.
    const Row rows[] = {
        {"unknown code 9", [&](std::string& c) { poke16(c, valid.glowAt, 9); },
         ModelCodeError::UnknownOpCode},
        {"unknown code 0xffff", [&](std::string& c) { poke16(c, valid.glowAt, 0xffff); },
         ModelCodeError::UnknownOpCode},
        {"cut inside the last polygon", [&](std::string& c) { c.resize(c.size() - 10); },
         ModelCodeError::Truncated},
        {"cut inside an operation code", [&](std::string& c) { c.resize(c.size() - 1); },
         ModelCodeError::Truncated},
        {"corner count past the end", [&](std::string& c) { poke16(c, valid.tmapAt + 2, 0xffff); },
         ModelCodeError::Truncated},
        {"point count past the end", [&](std::string& c) { poke16(c, valid.childAt + 2, 0x7fff); },
         ModelCodeError::Truncated},
        {"front branch outside", [&](std::string& c) { poke16(c, valid.sortAt + 28, 0xfff0); },
         ModelCodeError::OffsetOutside},
        {"back branch outside",
         [&](std::string& c) {
             // 328 is the first offset after the data and already outside, since no record can
             // start there.
             poke16(c, valid.sortAt + 30, static_cast<std::uint16_t>(c.size()));
         },
         ModelCodeError::OffsetOutside},
        {"call target outside", [&](std::string& c) { poke16(c, valid.callAt + 16, 0xffff); },
         ModelCodeError::OffsetOutside},
        {"sort branch into itself", [&](std::string& c) { poke16(c, valid.sortAt + 28, 0); },
         ModelCodeError::TooDeep},
        {"call into its own block", [&](std::string& c) { poke16(c, valid.callAt + 16, 0); },
         ModelCodeError::TooDeep},
    };
    for (const auto& row : rows) {
        // A copy for each row, so the damage does not add up.
        std::string code = valid.code;
        row.mutate(code);
        EXPECT_EQ(checkModelByteCode(bytesOf(code)).error, row.error) << row.name;
    }
}

TEST(ModelByteCode, TreeWalkStopsOnBranchesThatMultiplyTheWork)
{
    // Forty sort records whose both branches lead to the next one: 2^40 paths.
    std::string code;
    // A record is 32 bytes long, so a distance of 32 from its own start is the next record, for
    // front and back alike.
    for (int i = 0; i < 40; ++i)
        putModelSortNorm(code, {}, {}, 32, 32);
    putModelEof(code);
    const auto result = walkModelTree(bytesOf(code), 0, 0, nullptr);
    // The first path down passes all forty records, so that depth must be within the depth limit;
    // it is the count of visited records that ends the walk.
    EXPECT_EQ(result.error, ModelCodeError::TooManyRecords);
}

TEST(ModelByteCode, VisitorCanStopTheWalk)
{
    const auto s = sample();
    int visits = 0;
    const auto result = walkModelLinear(bytesOf(s.code), [&](const ModelRecord& r) {
        ++visits;
        return r.code != ModelOp::DefPStart;
    });
    EXPECT_EQ(result.error, ModelCodeError::Stopped);
    // The offset is that of the record the visitor refused, and this visit counts too: codes 4, 0,
    // 6, 0 and 7 make five.
    EXPECT_EQ(result.offset, s.rootPointsAt);
    EXPECT_EQ(visits, 5);
}

TEST(ModelByteCode, EmptyCodeWalksLinearlyButFailsTheCheck)
{
    // With no bytes the linear walk is at its end at once, but the check needs a record at offset
    // 0 to start from. A null visitor is allowed.
    EXPECT_TRUE(walkModelLinear({}, nullptr).ok());
    EXPECT_EQ(checkModelByteCode({}).error, ModelCodeError::Truncated);
}

TEST(ModelByteCode, RandomBytesNeverReadPastTheDataOrRunAway)
{
    // Seeded noise and corrupted copies of the sample: every walk ends with a result, inside the
    // data (ASan guards the reads) and within its record budget.
    const auto valid = sample();
    // The fixed seed gives the same bytes in every run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(4711);
    for (int round = 0; round < 2000; ++round) {
        std::string code;
        // Even rounds change up to three bytes of the sample, which gets deep into nearly valid
        // code; odd rounds are noise of 0 to 199 bytes, the empty code included.
        if (round % 2 == 0) {
            code = valid.code;
            for (int i = 0; i < 3; ++i)
                code[random() % code.size()] = static_cast<char>(random() & 0xff);
        } else {
            code.resize(random() % 200);
            // About nine bytes in ten are 0 to 8, so that known operation codes turn up often
            // enough for the walk to get past the first record.
            for (auto& c : code)
                c = static_cast<char>(random() % 10 == 0 ? random() & 0xff : random() % 9);
        }
        std::size_t visits = 0;
        const auto tree =
            walkModelTree(bytesOf(code), 0, 0, [&](const ModelRecord& r, std::uint16_t, int) {
                EXPECT_LE(r.offset + r.length, code.size());
                ++visits;
                return true;
            });
        // The smallest record is 2 bytes, so size / 2 + 1 is more than the data can hold, and the
        // walk may visit four times that. For the sample's 328 bytes this is 4 * 165 = 660.
        EXPECT_LE(visits, 4 * (code.size() / 2 + 1)) << round;
        const auto checked = checkModelByteCode(bytesOf(code));
        // This holds in one direction only: the tree walk can succeed on code the check refuses,
        // because it does not see bytes that no branch leads to.
        if (checked.ok()) {
            EXPECT_TRUE(tree.ok()) << round;
        }
    }
}
