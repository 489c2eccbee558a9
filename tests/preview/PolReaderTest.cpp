/*
 * These tests build small POL files in memory, read them into a fresh QuibState and compare the
 * outcome, the message, the exit code and the tables filled. The helpers write byte code with the
 * shared record writers and polFile wraps it in a header, so a test can damage one value of an
 * otherwise readable file. Most tests hand the bytes straight to readPolBytes; those about paths,
 * pipes, sizes and missing files go through ReadPol, which takes its file from state.PolName.
 * Branch and call offsets are counted from the start of their own record, so the order and length
 * of the records written decide where each one leads.
 */
#include "corvane/preview/PolReader.h"
#include "PolFixture.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <sys/stat.h>

namespace corvane::preview {
namespace {

using namespace fixture;

using testing::bytesOf;
namespace fs = std::filesystem;

// Builds count copies of one polygon over a shared set of points, so the polygon count and the
// corner count can each be pushed past its limit alone. With 513 polygons of 3 corners there are
// still just 3 points, far from the point limit.
std::string flatPolygons(int count, int corners = 3)
{
    std::string code;
    std::vector<FixVector> pts;
    for (int i = 0; i < corners; ++i)
        pts.push_back(units(i, i * 2, 0));
    points(code, pts);
    std::vector<std::uint16_t> v;
    for (int i = 0; i < corners; ++i)
        v.push_back(static_cast<std::uint16_t>(i));
    for (int i = 0; i < count; ++i)
        formats::putModelFlatPoly(code, {}, {0, 0, One}, 0x1234, v);
    formats::putModelEof(code);
    return code;
}

// The texture number takes the place that a flat polygon uses for its colour. The header made by
// polFile states no textures unless told to, yet texture 19 is expected to read: the limit of 20
// is a fixed one, not the header's count.
std::string texturedPolygon(std::uint16_t texture, int corners = 3)
{
    std::string code;
    std::vector<FixVector> pts;
    std::vector<std::uint16_t> v;
    std::vector<FixUvl> uv;
    for (int i = 0; i < corners; ++i) {
        pts.push_back(units(i, 0, 0));
        v.push_back(static_cast<std::uint16_t>(i));
        uv.push_back({i * One, -i * One, 0});
    }
    points(code, pts);
    formats::putModelTmapPoly(code, {}, {0, 0, One}, texture, v, uv);
    formats::putModelEof(code);
    return code;
}

// n nested submodel calls: the root calls submodel 1, which calls 2, ...; or n calls in a row
// from the root.
std::string submodelCalls(int n)
{
    // Each call's code is its own EOF right after the calls: call i at 20 * i, targets after.
    std::string code;
    // Offsets count from the call itself, so subtracting 20 * i makes the calls share one target,
    // the second EOF. For n = 10 the first EOF is at 200 and the target at 202: the call at 60
    // stores 142, and 60 + 142 = 202. The submodel numbers run 1 to 9 and then start again at 1,
    // so a tenth call breaks the limit on calls without using a submodel number that is too high.
    const int eofAt = 20 * n;
    for (int i = 0; i < n; ++i)
        formats::putModelSubCall(code, static_cast<std::uint16_t>(1 + i % 9), {0, One, 0},
                                 static_cast<std::uint16_t>(eofAt + 2 - 20 * i));
    formats::putModelEof(code);
    formats::putModelEof(code);
    return code;
}

// Defines total points in batches of up to 100 whose numbers overlap, to separate the count of
// points from their numbers. For 801 the batches start at 0, 100 and so on to 600, then at 0
// again, and the last single point is number 100. No number passes 699, so the running count alone
// can break the limit.
std::string pointsAdding(int total)
{
    std::string code;
    int first = 0;
    while (total > 0) {
        const int n = std::min(total, 100);
        std::vector<FixVector> pts(static_cast<std::size_t>(n), units(1, 2, 3));
        points(code, pts, static_cast<std::uint16_t>(first % 700));
        first += n;
        total -= n;
    }
    formats::putModelEof(code);
    return code;
}

// One row of the limits table. A row that reads well has an empty message and exit code 0.
struct Case
{
    const char* what;
    std::string file;
    ReadOutcome::Kind kind;
    std::string message;
    int exitCode;
};

// Limits are tested in pairs, the last value accepted and the first one refused, so a check that
// is off by one fails one of the two rows.
TEST(PolReader, LimitsAndFaultsEndWithTheirMessagesAndCodes)
{
    std::string opcode9 = flatPolygons(1);
    // The length 2 is needed because the second byte is zero: without it the string would end
    // there and one byte would be inserted, shifting the records after it by an odd amount.
    opcode9.insert(0, std::string("\x09\x00", 2));
    std::string loopingSort;
    formats::putModelSortNorm(loopingSort, {}, {}, 0, 0); // both branches lead back to itself
    formats::putModelEof(loopingSort);
    std::string sortOutside;
    // One branch target lies far beyond this short code, and the size field written by polFile is
    // the code's own length, so the target is outside the data.
    formats::putModelSortNorm(sortOutside, {}, {}, 4000, 32);
    formats::putModelEof(sortOutside);
    std::string badPoint;
    points(badPoint, {units(0, 0, 0)});
    // Point numbers run from 0 to 799, so 800 is the first one outside.
    const std::uint16_t far[] = {0, 1, 800};
    formats::putModelFlatPoly(badPoint, {}, {}, 0, far);
    formats::putModelEof(badPoint);
    std::string bigSubmodel;
    // Offset 20 leads to the EOF right after the call, a valid target, which leaves the submodel
    // number 10 as the only fault.
    formats::putModelSubCall(bigSubmodel, 10, {}, 20);
    formats::putModelEof(bigSubmodel);
    std::string gapPoints;
    // Two points starting at 799 would fill 799 and 800. The count is only 2, so this needs a
    // check of the numbers besides the one on the total.
    points(gapPoints, {units(0, 0, 0), units(0, 0, 0)}, 799);
    formats::putModelEof(gapPoints);
    // Offsets and points are 32-bit values of the file: their sums may leave 32 bits.
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
    // A root with one call, then the submodel that holds the point. The call takes 20 bytes and
    // the root's EOF 2, hence the offset 22. Without that EOF the root would run on into the
    // submodel's records.
    const auto offsetPoint = [](FixVector offset, FixVector point) {
        std::string code;
        formats::putModelSubCall(code, 2, offset, 22);
        formats::putModelEof(code);
        points(code, {point}, 5);
        formats::putModelEof(code);
        return code;
    };
    std::string nestedOffsets;
    // The second call starts at 22 and its own offset of 22 leads to 44, where submodel 2 begins.
    // The y offsets add up to Most + 1 while the point is zero, so the sum of the offsets alone
    // leaves 32 bits, before a point is added.
    formats::putModelSubCall(nestedOffsets, 1, {0, Most, 0}, 22);
    formats::putModelEof(nestedOffsets);
    formats::putModelSubCall(nestedOffsets, 2, {0, 1, 0}, 22);
    formats::putModelEof(nestedOffsets);
    points(nestedOffsets, {units(0, 0, 0)}, 5);
    formats::putModelEof(nestedOffsets);
    const std::string good = polFile(flatPolygons(1));
    std::string negativeSize = good;
    // The data size stands at byte 16: 12 bytes of file start, then the 4-byte count that opens
    // the header. Four 0xff bytes make it -1. It is patched in here because polFile takes a
    // negative size argument to mean the code's real length.
    negativeSize.replace(16, 4, std::string(4, '\xff'));

    // The exit code tells apart faults that share a message: 21 corners end with 2 in a flat
    // polygon and with 3 in a textured one. Damaged data gives 1 throughout, too many calls 6 and
    // too many points 7.
    const Case rows[] = {
        {"512 polygons", polFile(flatPolygons(512)), ReadOutcome::Ok, "", 0},
        {"513th flat polygon", polFile(flatPolygons(513)), ReadOutcome::Fatal,
         "Polycount > 512... ouch", 2},
        {"20 corners", polFile(flatPolygons(1, 20)), ReadOutcome::Ok, "", 0},
        {"21 flat corners", polFile(flatPolygons(1, 21)), ReadOutcome::Fatal, "points > 20... ouch",
         2},
        {"21 textured corners", polFile(texturedPolygon(0, 21)), ReadOutcome::Fatal,
         "points > 20... ouch", 3},
        {"texture 19", polFile(texturedPolygon(19)), ReadOutcome::Ok, "", 0},
        {"texture 20", polFile(texturedPolygon(20)), ReadOutcome::Fatal, "Textures > 20... ouch",
         3},
        {"nine calls", polFile(submodelCalls(9)), ReadOutcome::Ok, "", 0},
        {"tenth call", polFile(submodelCalls(10)), ReadOutcome::Fatal, "Segmentcount > 10... ouch",
         6},
        {"800 points", polFile(pointsAdding(800)), ReadOutcome::Ok, "", 0},
        {"801 points", polFile(pointsAdding(801)), ReadOutcome::Fatal, "Vcount > 800... ouch", 7},
        {"operation 9", polFile(opcode9), ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"sort leading back to itself", polFile(loopingSort), ReadOutcome::Fatal,
         "Bad Polymodel Data", 1},
        {"sort branch outside", polFile(sortOutside), ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"point number 800", polFile(badPoint), ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"submodel 10", polFile(bigSubmodel), ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"points past the table", polFile(gapPoints), ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"data size beyond the file", polFile(flatPolygons(1), 0, 0, 100000), ReadOutcome::Fatal,
         "Bad Polymodel Data", 1},
        {"negative data size", negativeSize, ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"no end operation", polFile(flatPolygons(1).substr(0, flatPolygons(1).size() - 2)),
         ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"header cut", good.substr(0, 500), ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"offset and point at the 32-bit edge", polFile(offsetPoint({Most, Least, 0}, {0, 0, 0})),
         ReadOutcome::Ok, "", 0},
        {"offset and point past 32 bits", polFile(offsetPoint({Most, 0, 0}, {1, 0, 0})),
         ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"offset and point below 32 bits", polFile(offsetPoint({0, 0, Least}, {0, 0, -1})),
         ReadOutcome::Fatal, "Bad Polymodel Data", 1},
        {"nested offsets past 32 bits", polFile(nestedOffsets), ReadOutcome::Fatal,
         "Bad Polymodel Data", 1},
        {"empty file", "", ReadOutcome::Fatal, "Bad Polymodel Data", 1},
    };
    for (const auto& row : rows) {
        // A new state for each row, so that a model loaded by an earlier row cannot hide a failure
        // to load or to refuse this one.
        QuibState state;
        const ReadOutcome got = readPolBytes(state, bytesOf(row.file));
        EXPECT_EQ(got.kind, row.kind) << row.what;
        EXPECT_EQ(got.message, row.message) << row.what;
        EXPECT_EQ(got.exitCode, row.exitCode) << row.what;
        EXPECT_EQ(state.ModelLoaded, row.kind == ReadOutcome::Ok ? 1 : 0) << row.what;
    }
}

TEST(PolReader, FillsPolygonsFromOneWithTheirFields)
{
    QuibState state;
    std::string code;
    points(code, {units(1, 2, 3), units(4, 5, 6), units(7, 8, 9)});
    // The corners are listed backwards so that a point number differs from its position:
    // Pointindex[0] must be 2, which a reader storing the position would get wrong.
    const std::uint16_t v[] = {2, 1, 0};
    formats::putModelFlatPoly(code, {}, {1, 2, 3}, 0x7C00, v);
    const FixUvl uv[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    formats::putModelTmapPoly(code, {}, {4, 5, 6}, 7, v, uv);
    formats::putModelEof(code);
    // The 8 and 40 are the header's texture count and first texture, checked at the end.
    ASSERT_EQ(readPolBytes(state, bytesOf(polFile(code, 8, 40))).kind, ReadOutcome::Ok);
    const model& m = *state.Model;
    EXPECT_EQ(m.Vcount, 3);
    // Polygons are stored from slot 1, so the count 2 is also the index of the last one.
    EXPECT_EQ(m.Pcount, 2);
    EXPECT_EQ(m.Vpoint[1].y, 5 * One);
    const pinfo& flat = m.Poly[1];
    EXPECT_EQ(flat.Polytype, 2);
    EXPECT_EQ(flat.Corners, 3);
    EXPECT_EQ(flat.Colors, 0x7C00);
    EXPECT_EQ(flat.Normal.z, 3);
    EXPECT_EQ(flat.Pointindex[0], 2);
    const pinfo& tex = m.Poly[2];
    EXPECT_EQ(tex.Polytype, 3);
    EXPECT_EQ(tex.Colors, 7);
    // Bitmap keeps the first two values of a corner's texture coordinates as x and y; the third
    // corner was written as 7, 8, 9.
    EXPECT_EQ(tex.Bitmap[2].x, 7);
    EXPECT_EQ(tex.Bitmap[2].y, 8);
    EXPECT_EQ(state.PolyModel.n_textures, 8);
    EXPECT_EQ(state.PolyModel.first_texture, 40);
    EXPECT_EQ(state.ham_info_loaded, 1);
}

TEST(PolReader, SubmodelPointsCarryTheirCallOffsets)
{
    // The root calls submodel 2 with offset (0, 65536, 0); its points get 65536 added to y.
    std::string code;
    formats::putModelSubCall(code, 2, {0, One, 0}, 22);
    formats::putModelEof(code);
    points(code, {units(1, 1, 1)}, 5);
    formats::putModelEof(code);
    QuibState state;
    ASSERT_EQ(readPolBytes(state, bytesOf(polFile(code))).kind, ReadOutcome::Ok);
    // The point's own y of 65536 plus the call's 65536 gives 131072, while x, with no offset,
    // stays at 65536. The point keeps the number 5 it was given.
    EXPECT_EQ(state.Model->Vpoint[5].y, 2 * One);
    EXPECT_EQ(state.Model->Vpoint[5].x, One);
    // Scount counts the calls made, not the highest submodel number, which is 2 here.
    EXPECT_EQ(state.Model->Scount, 1);
}

TEST(PolReader, OffsetsWhoseSumsLeaveThirtyTwoBitsAreBadData)
{
    // Found by fuzzing: call offsets and point coordinates near the ends of the 32-bit range
    // overflowed when added. Submodel 1 sits at the largest offset, submodel 2 inside it one unit
    // further: no 32-bit coordinate holds it, and a wrapped one would put the submodel at the
    // other end of the model.
    constexpr std::int32_t Max = 0x7fffffff;
    constexpr std::int32_t Min = -Max - 1;
    std::string code;
    formats::putModelSubCall(code, 1, {Max, Min, 0}, 22);
    formats::putModelEof(code);
    // In x this asks for Max + 1 and in y for Min - 1, so both ends of the range are crossed at
    // once.
    formats::putModelSubCall(code, 2, {1, -1, 0}, 22);
    formats::putModelEof(code);
    points(code, {{Max, Min, 5}}, 0);
    formats::putModelEof(code);
    QuibState state;
    const ReadOutcome got = readPolBytes(state, bytesOf(polFile(code)));
    EXPECT_EQ(got.kind, ReadOutcome::Fatal);
    EXPECT_EQ(got.message, "Bad Polymodel Data");
    EXPECT_EQ(got.exitCode, 1);
    EXPECT_EQ(state.ModelLoaded, 0);

    // Offsets up to the ends of the range are read when their sums stay inside it.
    std::string edge;
    formats::putModelSubCall(edge, 1, {Max, Min, 0}, 22);
    formats::putModelEof(edge);
    formats::putModelSubCall(edge, 2, {-1, 1, 0}, 22);
    formats::putModelEof(edge);
    // Submodel 2 ends up at (Max - 1, Min + 1, 0). Adding this point gives x = Max - 1 + Min + 1 =
    // -1 and y = Min + 1 + Max = 0, so large values of opposite sign must cancel exactly.
    points(edge, {{Min + 1, Max, 5}}, 0);
    formats::putModelEof(edge);
    QuibState inside;
    ASSERT_EQ(readPolBytes(inside, bytesOf(polFile(edge))).kind, ReadOutcome::Ok);
    EXPECT_EQ(inside.Model->Soffset[2].x, Max - 1);
    EXPECT_EQ(inside.Model->Soffset[2].y, Min + 1);
    EXPECT_EQ(inside.Model->Vpoint[0].x, -1);
    EXPECT_EQ(inside.Model->Vpoint[0].y, 0);
    EXPECT_EQ(inside.Model->Vpoint[0].z, 5);
}

// The model and PIG files are named by the user: a pipe in their place would block the open and
// a huge file would be read whole, so neither is read. A model file far beyond any model's size
// is bad model data, told from its size (the files here are sparse: nothing is written).
TEST(PolReader, PipesAndOversizedFilesAreNotRead)
{
    const fs::path c = testing::driveC();
    testing::writeFile(c / "model.pol", polFile(flatPolygons(1)));
    // Nothing ever writes to this pipe, so an ordinary open for reading would wait forever and
    // hang the test.
    ASSERT_EQ(::mkfifo((c / "pipe.pol").c_str(), 0600), 0);
    // One size is a single byte over the limit, to pin the boundary. The other, 3221225472 bytes,
    // no longer fits a signed 32-bit size.
    const std::pair<const char*, std::uintmax_t> huge[] = {
        {"huge.pol", std::uintmax_t{MaxPreviewFileBytes} + 1},
        {"3GB.POL", std::uintmax_t{3} << 30}};
    for (const auto& [name, size] : huge) {
        // A complete, readable model is written before the file is stretched, so only its size can
        // be the reason for refusing it.
        testing::writeFile(c / name, polFile(flatPolygons(1)));
        fs::resize_file(c / name, size);
    }

    std::string bytes;
    // The file was created in lower case and is opened in upper case: the lookup of Windows paths
    // ignores case. This ordinary file also shows that the refusals below do not come from the
    // path.
    EXPECT_TRUE(windowsFileOpens("C:\\MODEL.POL"));
    EXPECT_TRUE(readWindowsFile("C:\\MODEL.POL", bytes));
    EXPECT_EQ(bytes, polFile(flatPolygons(1)));
    struct Outcome
    {
        const char* name;
        ReadOutcome::Kind kind;
        const char* message;
        int exitCode;
    };
    const Outcome cases[] = {{"C:\\pipe.pol", ReadOutcome::FileMissing, "", 0},
                             {"C:\\huge.pol", ReadOutcome::Fatal, "Bad Polymodel Data", 1},
                             {"C:\\3GB.POL", ReadOutcome::Fatal, "Bad Polymodel Data", 1}};
    for (const Outcome& t : cases) {
        SCOPED_TRACE(t.name);
        // readWindowsFile answers false for the pipe and for the huge files alike; ReadPol must
        // still tell them apart, as a missing file or as bad data.
        EXPECT_FALSE(readWindowsFile(t.name, bytes));
        QuibState state;
        state.PolName = t.name;
        const ReadOutcome read = ReadPol(state);
        EXPECT_EQ(read.kind, t.kind);
        EXPECT_EQ(read.message, t.message);
        EXPECT_EQ(read.exitCode, t.exitCode);
        EXPECT_EQ(state.ModelLoaded, 0);
    }
    EXPECT_FALSE(windowsFileOpens("C:\\pipe.pol"));
}

TEST(PolReader, PointsOfOperationOneAreNotStoredAndTheSignatureIsNotTested)
{
    std::string code;
    formats::putModelDefPoints(code, std::vector<FixVector>{units(5, 5, 5)});
    formats::putModelEof(code);
    std::string file = polFile(code);
    // Overwrites the four signature bytes; the read is still expected to succeed.
    file.replace(0, 4, "XXXX");
    QuibState state;
    ASSERT_EQ(readPolBytes(state, bytesOf(file)).kind, ReadOutcome::Ok);
    // The points of this operation are passed over: neither the count nor the first slot of the
    // table changes.
    EXPECT_EQ(state.Model->Vcount, 0);
    EXPECT_EQ(state.Model->Vpoint[0].x, 0);
}

TEST(PolReader, MissingFileReadsNothingAndKeepsTheTables)
{
    QuibState state;
    // A first good read fills the tables, so that the failed one has something it could wrongly
    // clear.
    ASSERT_EQ(readPolBytes(state, bytesOf(polFile(flatPolygons(3)))).kind, ReadOutcome::Ok);
    state.PolName = "c:\\nothing-here.pol";
    EXPECT_EQ(ReadPol(state).kind, ReadOutcome::FileMissing);
    EXPECT_EQ(state.Model->Pcount, 3);
}

TEST(PolReader, ReadsThroughAWindowsPathOfAnyLength)
{
    // Each folder name stays within the usual limit of 255 bytes for one name, while three of them
    // make the whole path 375 characters long.
    const std::string part(120, 'm');
    testing::writeFile(testing::driveC() / part / part / part / "model.pol",
                       polFile(flatPolygons(2)));
    QuibState state;
    state.PolName = "C:\\" + part + "\\" + part + "\\" + part + "\\MODEL.POL";
    // Guards the test itself: with a shorter path it would pass without trying a long one.
    ASSERT_GT(state.PolName.size(), 255u);
    EXPECT_EQ(ReadPol(state).kind, ReadOutcome::Ok);
    EXPECT_EQ(state.Model->Pcount, 2);
}

} // namespace
} // namespace corvane::preview
