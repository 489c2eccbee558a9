/*
 * Tests the operations on single elements (extract, insert, delete, replace and assign) on
 * generated HAM, V-HAM, HXM and HOG files. A test opens a file, runs an operation and compares the
 * bytes on disk with an expected copy edited by hand. The engine works from the block table of its
 * last parse, so after a successful change the tests reparse before they look up counts or offsets
 * or start the next operation. A refused operation must put up its box and leave the file as it
 * was. The last test checks that this reparse can use the bytes just written, unless another
 * program has changed the file since.
 */
#include "EngineHarness.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Files.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/ProcessReads.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace corvane::rasq::test {
namespace {

using demo::HamDescription;
using demo::HxmDescription;
using demo::makeHam;
using demo::makeHog;
using demo::makeHxm;
using demo::makeVham;
using demo::ModelDescription;
using demo::VhamDescription;
using testing::readFile;
using testing::writeFile;

// Element files go into the same folder as the resource files, so tests that list the folder see
// both.
std::string elementPath(const std::string& name)
{
    return (Engine::dir() / name).string();
}

// An element file starts with the magic and version 1, 8 bytes in all. Files taken from a HAM add
// the element's number, which makes 12; files from an HXM do not.
std::string header(std::int32_t number, bool withNumber = true)
{
    std::string h = "HMEL";
    formats::putI32(h, 1);
    if (withNumber)
        formats::putI32(h, number);
    return h;
}

class ElementFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(e.init()); }
    // Reads the disk anew at each call. It fits plain files only: for an entry of an archive, Name
    // is the entry's name and not the archive's.
    std::string current() { return readFile(Engine::dir() / e.file().Name); }
    Engine e;
};

TEST_F(ElementFilesTest, PolygonModelFromHamHoldsHeaderDataAndBothModelNumbers)
{
    HamDescription layout;
    // The last two numbers of each model come from the two model-number blocks and must turn up at
    // the end of its element file.
    layout.models = {ModelDescription{0, 4, 0, 11, 12}, ModelDescription{0, 6, 0, 21, 22}};
    const auto ham = makeHam(layout);
    ASSERT_TRUE(e.open("D.HAM", ham));
    const int pol = e.blockOf("POLYGON_MODELS");
    for (int m = 0; m < 2; ++m) {
        const auto out = elementPath("m.pol");
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), pol, m, out));
        const auto data =
            demo::modelByteCode(layout.models[static_cast<std::size_t>(m)].points, 12000 + m);
        // The order in the file is header, 734-byte model header, model data and then the two
        // model numbers.
        auto expected =
            header(m) +
            demo::polygonModelHeader(static_cast<std::int32_t>(data.size()), 0, 12000 + m) + data;
        formats::putI32(expected, m == 0 ? 11 : 21);
        formats::putI32(expected, m == 0 ? 12 : 22);
        EXPECT_EQ(readFile(out), expected) << m;
        // 754 is everything but the model data: 12 for the header, 734 for the model header and 4
        // + 4 for the two numbers.
        EXPECT_EQ(readFile(out).size(), data.size() + 754);
    }
    // Any block of the group gives the same file.
    ASSERT_TRUE(
        Rasq_ExtractFile(*e.state, e.file(), e.blockOf("DEAD_MODELNUMS"), 1, elementPath("d.pol")));
    // The loop's last pass left model 1 in m.pol, which is why element 1 is extracted here too.
    EXPECT_EQ(readFile(elementPath("d.pol")), readFile(elementPath("m.pol")));
}

TEST_F(ElementFilesTest, RecordFromHxmHasNoElementNumberButItsReplacementNumber)
{
    const auto hxm = makeHxm(HxmDescription{});
    ASSERT_TRUE(e.open("L.HXM", hxm));
    const auto out = elementPath("m.pol");
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 3, 1, out));
    const auto bytes = readFile(out);
    EXPECT_EQ(bytes.substr(0, 8), header(0, false));
    // The replacement number stands where a HAM's element file has the element number, straight
    // behind the 8-byte head.
    EXPECT_EQ(formats::ByteReader(bytes).i32At(8), 8);
    // Again 754 besides the data, but made up differently: 8 for the head, 4 for the replacement
    // number, 734 for the model header and 4 + 4 for the model numbers.
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(e.state->ModelDataSize[1]) + 754);
    const auto from = static_cast<std::size_t>(ElementOffset(*e.state, e.block(3), 1));
    // Behind the head the file is an exact copy of the record, replacement number included.
    EXPECT_EQ(bytes.substr(8), hxm.substr(from, bytes.size() - 8));

    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 5, 0, out));
    EXPECT_EQ(readFile(out).size(), 8u + 6u) << "an object-bitmap pointer record alone";
}

TEST_F(ElementFilesTest, GroupsFollowTheSharedCount)
{
    ASSERT_TRUE(e.open("D.HAM", makeHam(HamDescription{})));
    // The sizes show which blocks go together. TEXTURES_2 gives 12 + 22 because the 2-byte record
    // of TEXTURES_1 comes along with its own 20 bytes, and asking for MARKER gives the same 140
    // bytes as asking for the ship.
    const struct
    {
        const char* kind;
        std::size_t bytes;
    } rows[] = {{"TEXTURES_2", 12 + 22},      {"SOUNDS_1", 12 + 2},
                {"GAGUES_1", 12 + 4},         {"OBJECT_BITMAPS_2", 12 + 4},
                {"ROBOT_TYPES", 12 + 480},    {"SINGLE_PLAYER_SHIP", 12 + 132 + 4 + 4},
                {"MARKER", 12 + 132 + 4 + 4}, {"REACTORS", 12 + 200}};
    for (const auto& row : rows) {
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), e.blockOf(row.kind), 0, elementPath("x")))
            << row.kind;
        EXPECT_EQ(readFile(elementPath("x")).size(), row.bytes) << row.kind;
    }
    ASSERT_TRUE(e.open("V.HAM", makeVham(VhamDescription{})));
    for (const char* kind : {"OBJECT_BITMAPS_VHAM", "OBJECT_BITMAP_PTRS_VHAM_1"}) {
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), e.blockOf(kind), 0, elementPath("x")));
        EXPECT_EQ(readFile(elementPath("x")).size(), 12u + 2u)
            << kind << ": V-HAM bitmaps and pointers have their own counts";
        // A block with a count of its own forms a group of one.
        EXPECT_EQ(elementGroup(*e.state, e.blockOf(kind)), std::vector<int>{e.blockOf(kind)});
    }
}

TEST_F(ElementFilesTest, DeletingATextureRemovesBothRecordsAndLowersTheSharedCountOnce)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("D.HAM", ham));
    // The offsets are those of the parse before the delete and serve to build the expected file.
    const auto& t1 = e.block(e.blockOf("TEXTURES_1"));
    const auto& t2 = e.block(e.blockOf("TEXTURES_2"));
    auto expected = ham;
    // The later table is cut first, so the offset of the earlier one still holds. Element 2 lies
    // 40 bytes into TEXTURES_2 and 4 bytes into TEXTURES_1.
    expected.erase(static_cast<std::size_t>(t2.TableOffset + 2 * 20), 20);
    expected.erase(static_cast<std::size_t>(t1.TableOffset + 2 * 2), 2);
    // Both tables share the count at offset 8, so it goes from 4 to 3 and not to 2.
    formats::pokeU32(expected, 8, 3);
    ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), e.blockOf("TEXTURES_1"), 2));
    EXPECT_EQ(current(), expected);
    EXPECT_TRUE(e.reporter.boxes.empty());
    e.reparse();
    EXPECT_EQ(e.block(e.blockOf("TEXTURES_2")).Count, 3);
}

TEST_F(ElementFilesTest, InsertPutsTheRecordBeforeTheIndexInEveryBlockOfTheGroup)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("D.HAM", ham));
    const int t1 = e.blockOf("TEXTURES_1");
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), t1, 1, elementPath("t.txe")));
    const auto el = readFile(elementPath("t.txe"));
    // 3 is an index inside the block, 0 its start, and -1 means behind the last element, which is
    // index 4 here.
    for (const int at : {3, -1, 0}) {
        // Each position starts from the original file; the reparse brings the table back in line
        // with it.
        writeFile(Engine::dir() / "D.HAM", ham);
        e.reparse();
        const auto a = e.block(t1);
        const auto b = e.block(t1 + 1);
        const int index = at == -1 ? a.Count : at;
        auto expected = ham;
        // The element file holds the 2-byte record at 12 and the 20-byte record at 14. As with the
        // delete, the later table is edited first so that the earlier offset stays right.
        expected.insert(static_cast<std::size_t>(b.TableOffset + index * 20), el.substr(14, 20));
        expected.insert(static_cast<std::size_t>(a.TableOffset + index * 2), el.substr(12, 2));
        formats::pokeU32(expected, 8, 5);
        ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("t.txe"), t1, at)) << at;
        EXPECT_EQ(current(), expected) << at;
    }
    // An empty block takes its first element at its end.
    HamDescription none;
    // With no textures the first index and the end are the same place, and the shared count has to
    // go from 0 to 1.
    none.textures = 0;
    ASSERT_TRUE(e.open("E.HAM", makeHam(none)));
    ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("t.txe"), t1, -1));
    e.reparse();
    EXPECT_EQ(e.block(t1).Count, 1);
    EXPECT_TRUE(e.reporter.boxes.empty());
}

TEST_F(ElementFilesTest, ElementFilesMoveBetweenHamAndHxm)
{
    // From a HAM file into an HXM file: the element number becomes the replacement number.
    ASSERT_TRUE(e.open("D.HAM", makeHam(HamDescription{})));
    ASSERT_TRUE(
        Rasq_ExtractFile(*e.state, e.file(), e.blockOf("POLYGON_MODELS"), 1, elementPath("h.pol")));
    ASSERT_TRUE(e.open("L.HXM", makeHxm(HxmDescription{})));
    // Index 0 is passed on purpose: in an HXM the new record still goes to the end of its block.
    ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("h.pol"), 3, 0));
    e.reparse();
    ASSERT_EQ(e.block(3).Count, 4);
    EXPECT_EQ(RealElementNumber(*e.state, e.block(3), 3), 1) << "appended, whatever the index";
    EXPECT_EQ(e.state->ErrorCount, 0);

    // From an HXM file into a HAM file: the replacement number is dropped, the pointer zeroed.
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 3, 0, elementPath("x.pol")));
    // This file comes from an HXM, so the model header starts at 12: 8 for the head and 4 for the
    // replacement number.
    const auto el = readFile(elementPath("x.pol"));
    ASSERT_TRUE(e.open("D.HAM", makeHam(HamDescription{})));
    const int pol = e.blockOf("POLYGON_MODELS");
    ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("x.pol"), pol, -1));
    e.reparse();
    ASSERT_EQ(e.block(pol).Count, 3);
    const auto ham = current();
    const auto at = static_cast<std::size_t>(ElementOffset(*e.state, e.block(pol), 2));
    auto headerBytes = el.substr(12, 734);
    // The model header keeps its data pointer at offset 8, and inserting writes it as 0.
    formats::pokeU32(headerBytes, 8, 0);
    EXPECT_EQ(ham.substr(at, 734), headerBytes);
    // The model data lies in the block behind the headers. Its offset and size are known for the
    // new model, number 2, since the reparse above.
    const auto data = static_cast<std::size_t>(ElementOffset(*e.state, e.block(pol + 1), 2));
    EXPECT_EQ(ham.substr(data, static_cast<std::size_t>(e.state->ModelDataSize[2])),
              el.substr(12 + 734, static_cast<std::size_t>(e.state->ModelDataSize[2])));
}

// Every element of every counted block: extract, delete, insert the file again; the file comes
// back byte for byte (HAM/V-HAM at its old index, HXM with the record moved to its block's end;
// a polygon model's data pointer is written as 0). Replace gives the same bytes in one step.
// The element file cut in memory, into the buffer that held the element before, is the one
// extracted.
void roundTripEveryElement(Engine& e, const std::string& name, const std::string& original)
{
    // The buffer starts with other text, so a cut that appended instead of replacing would fail
    // the first comparison.
    std::string cut = "what the buffer held before";
    writeFile(Engine::dir() / name, original);
    ASSERT_TRUE(e.reopen(name));
    const int entry = e.state->CurrentFile;
    const int blocks = e.state->NumBlocks;
    const bool hxm = e.file().Kind == KindHxm;
    for (int b = 1; b <= blocks; ++b) {
        // The block's size and count have to be read from the original, as the elements of the
        // block before left a changed file behind.
        writeFile(Engine::dir() / name, original);
        e.reopen(name);
        e.state->CurrentFile = static_cast<std::int16_t>(entry);
        e.reparse();
        const auto block = e.block(b);
        // Left out are blocks without a count, which refuse delete and insert, and the model data
        // and model numbers, which travel with their polygon model and are covered by its block.
        if (block.CountOffset < 0 || block.ElementSize == VariableSize ||
            (block.Kind == BlockKind::DyingModelNums || block.Kind == BlockKind::DeadModelNums))
            continue;
        for (int el = 0; el < block.Count; ++el) {
            const std::string where =
                name + " block " + std::to_string(b) + " element " + std::to_string(el);
            // Each element starts from the original bytes, so a failure belongs to this element
            // and not to an earlier one.
            writeFile(Engine::dir() / name, original);
            e.reopen(name);
            e.state->CurrentFile = static_cast<std::int16_t>(entry);
            e.reparse();
            auto expected = original;
            if (hxm) {
                // In an HXM a record that is inserted again lands at the end of its block, so the
                // expected file has it moved there.
                const auto rec = static_cast<std::size_t>(ElementOffset(*e.state, e.block(b), el));
                // A polygon record has no fixed length: it is the model data plus 746, which is 4
                // for the replacement number, 734 for the header and 8 for the two model numbers.
                const auto size = e.block(b).ElementSize == HxmPolygonRecordSize
                                      ? static_cast<std::size_t>(
                                            e.state->ModelDataSize[static_cast<std::size_t>(el)]) +
                                            746
                                      : static_cast<std::size_t>(e.block(b).ElementSize);
                const auto moved = expected.substr(rec, size);
                expected.erase(rec, size);
                // EndOffset dates from before the erase. If the block ended at 100 and the record
                // had 20 bytes, the block now ends at 80, and that is where the record goes.
                expected.insert(static_cast<std::size_t>(e.block(b).EndOffset) - size, moved);
            } else if (e.block(b).Extension == "POL") {
                // In a HAM the element returns to its old place, so the one difference left is the
                // model header's data pointer at offset 8.
                formats::pokeU32(
                    expected, static_cast<std::size_t>(ElementOffset(*e.state, e.block(b), el)) + 8,
                    0);
            }
            const auto file = elementPath("element.bin");
            ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), b, el, file)) << where;
            // This cut works on the bytes in memory and has to give exactly what the extraction
            // wrote to disk.
            cutElementFile(*e.state, e.file(), testing::bytesOf(original), b, el, cut);
            EXPECT_EQ(cut, readFile(file)) << where;
            ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), b, el)) << where;
            // The delete has moved everything behind the element, so the insert needs the offsets
            // of a new parse.
            e.reparse();
            ASSERT_TRUE(e.reporter.boxes.empty()) << where;
            ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), file, b, el)) << where;
            ASSERT_EQ(readFile(Engine::dir() / name), expected) << where;
            e.reparse();
            ASSERT_TRUE(e.reporter.boxes.empty()) << where;
            EXPECT_EQ(e.state->ErrorCount, 0) << where;

            // Back to the original for the replace. The element's own file goes over the element
            // itself, and the result must be the one that delete and insert gave.
            writeFile(Engine::dir() / name, original);
            e.reopen(name);
            e.state->CurrentFile = static_cast<std::int16_t>(entry);
            e.reparse();
            ASSERT_TRUE(Rasq_Replace(*e.state, e.file(), file, b, el)) << where;
            ASSERT_EQ(readFile(Engine::dir() / name), expected) << "replace: " << where;
        }
    }
    ASSERT_TRUE(e.reporter.boxes.empty()) << e.reporter.boxes.front();
}

TEST_F(ElementFilesTest, EveryElementOfAHamComesBackByteForByte)
{
    roundTripEveryElement(e, "DESCENT2.HAM", makeHam(HamDescription{}));
}

TEST_F(ElementFilesTest, EveryElementOfAVhamComesBackByteForByte)
{
    roundTripEveryElement(e, "D2X.HAM", makeVham(VhamDescription{}));
}

TEST_F(ElementFilesTest, EveryElementOfAnHxmComesBackAsTheLastRecordOfItsBlock)
{
    roundTripEveryElement(e, "LEVEL1.HXM", makeHxm(HxmDescription{}));
}

// The offsets of an entry count from the start of the archive, so the same helper can compare the
// whole archive byte for byte and would notice damage to a neighbouring entry.
TEST_F(ElementFilesTest, EveryElementInsideAnArchiveComesBackAndTheArchiveStaysWhole)
{
    const auto hog = makeHog({{"LEVEL1.HXM", makeHxm(HxmDescription{})},
                              {"NOTES.TXT", "notes"},
                              {"D2X.HAM", makeVham(VhamDescription{})},
                              {"LEVEL2.HXM", makeHxm(HxmDescription{})}});
    for (int entry = 1; entry <= 3; ++entry) {
        writeFile(Engine::dir() / "M.HOG", hog);
        ASSERT_TRUE(e.reopen("M.HOG"));
        // The archive has four entries, but NOTES.TXT is no resource file and is not counted.
        ASSERT_EQ(e.state->FileCount, 3);
        e.state->CurrentFile = static_cast<std::int16_t>(entry);
        SCOPED_TRACE(e.file().Name);
        roundTripEveryElement(e, "M.HOG", hog);
    }
}

TEST_F(ElementFilesTest, ArchiveEntrySizeAndLaterOffsetsFollowEveryChange)
{
    const auto hog = makeHog({{"LEVEL1.HXM", makeHxm(HxmDescription{})},
                              {"NOTES.TXT", "notes"},
                              {"LEVEL2.HXM", makeHxm(HxmDescription{})}});
    ASSERT_TRUE(e.open("M.HOG", hog));
    e.state->CurrentFile = 1;
    e.reparse();
    // Files counts from 0 and leaves out NOTES.TXT, so index 1 is LEVEL2.HXM, while CurrentFile
    // above counts from 1.
    const auto secondOffset = e.state->Files[1].HogOffset;
    const auto size = e.file().HogSize;
    // Worked out before the delete, because the model's size is known from the parse of the file
    // as it was.
    const auto removed = e.state->ModelDataSize[0] + 746;
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 3, 0, elementPath("m.pol")));
    ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), 3, 0));
    // The operation itself corrects the sizes and offsets held in the state; there has been no
    // reparse yet.
    EXPECT_EQ(e.state->Files[1].HogOffset, secondOffset - removed);
    EXPECT_EQ(e.file().HogSize, size - removed);
    auto archive = readFile(Engine::dir() / "M.HOG");
    std::vector<HogEntry> entries;
    // The archive's own directory is checked as well as the state. This walk lists every entry,
    // NOTES.TXT included, so LEVEL2.HXM is index 2 here.
    ASSERT_EQ(walkHog(formats::ByteReader(archive), entries).error(), "");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Size, size - removed);
    EXPECT_EQ(entries[0].Name, "LEVEL1.HXM");
    EXPECT_EQ(entries[2].DataOffset, secondOffset - removed);

    e.reparse();
    // Putting the removed model back must restore the size and the later offset exactly.
    ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("m.pol"), 3, -1));
    EXPECT_EQ(e.state->Files[1].HogOffset, secondOffset);
    EXPECT_EQ(e.file().HogSize, size);
    archive = readFile(Engine::dir() / "M.HOG");
    ASSERT_EQ(walkHog(formats::ByteReader(archive), entries).error(), "");
    EXPECT_EQ(entries[0].Size, size);
    // The other level is untouched and still parses.
    e.state->CurrentFile = 2;
    e.reparse();
    EXPECT_TRUE(e.reporter.boxes.empty());
    EXPECT_EQ(e.block(3).Count, 3);
}

TEST_F(ElementFilesTest, EntryNameStaysAsTheArchiveHasIt)
{
    const auto hog = makeHog({{"level1.hxm", makeHxm(HxmDescription{})}});
    ASSERT_TRUE(e.open("M.HOG", hog));
    ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), 2, 0));
    const auto archive = readFile(Engine::dir() / "M.HOG");
    // The first entry's 13-byte name field starts behind the archive's 3-byte signature; it must
    // keep its lower case when the entry's size is rewritten.
    EXPECT_EQ(archive.substr(3, 13), hog.substr(3, 13));
}

TEST_F(ElementFilesTest, ElementFilesThatDoNotFitAreRefusedBeforeAnythingChanges)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("D.HAM", ham));
    const int pol = e.blockOf("POLYGON_MODELS");
    const int robots = e.blockOf("ROBOT_TYPES");
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), pol, 0, elementPath("good.pol")));
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), robots, 0, elementPath("good.rob")));
    const auto goodPol = readFile(elementPath("good.pol"));
    const auto goodRob = readFile(elementPath("good.rob"));
    auto badMagic = goodRob;
    badMagic[0] = 'X';
    auto badVersion = goodRob;
    formats::pokeU32(badVersion, 4, 2);
    auto negativeSize = goodPol;
    // Offset 16 is the model data size: 12 for the element file's header plus 4 into the model
    // header. All bits set reads as -1.
    formats::pokeU32(negativeSize, 16, 0xFFFFFFFFu);
    auto biggerModel = goodPol;
    // The size claims one byte more than the file holds, so the length worked out from it no
    // longer matches the file.
    formats::pokeU32(biggerModel, 16,
                     static_cast<std::uint32_t>(formats::ByteReader(goodPol).i32At(16) + 1));
    const struct
    {
        const char* what;
        std::string bytes;
        int block;
        std::string message;
    } rows[] = {
        {"wrong magic", badMagic, robots, "HMEL file is corrupt!"},
        {"version 2", badVersion, robots, "Unknown HMEL version!"},
        {"too short", goodRob.substr(0, goodRob.size() - 1), robots, "HMEL file is corrupt!"},
        {"too long", goodRob + "x", robots, "HMEL file is corrupt!"},
        {"only a head", goodRob.substr(0, 6), robots, "HMEL file is corrupt!"},
        {"empty", "", robots, "HMEL file is corrupt!"},
        {"robot into joints", goodRob, e.blockOf("ROBOT_JOINTS"), "HMEL file is corrupt!"},
        {"model into robots", goodPol, robots, "HMEL file is corrupt!"},
        {"negative model size", negativeSize, pol, "HMEL file is corrupt!"},
        {"model size off by one", biggerModel, pol, "HMEL file is corrupt!"},
        {"robot into models", goodRob, pol, "HMEL file is corrupt!"},
    };
    for (const auto& row : rows) {
        e.reporter.boxes.clear();
        e.reporter.beeps = 0;
        // The extension names no kind, so the refusal has to come from the contents.
        writeFile(elementPath("bad.bin"), row.bytes);
        EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("bad.bin"), row.block, 0))
            << row.what;
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{editorBox(row.message)}) << row.what;
        EXPECT_EQ(e.reporter.beeps, 1) << row.what;
        // The comparison is with the whole original file, so a change made before the refusal
        // would show up.
        EXPECT_EQ(current(), ham) << row.what;
        // Replace takes the same element file through its own call and has to refuse it with the
        // same box.
        e.reporter.boxes.clear();
        EXPECT_FALSE(Rasq_Replace(*e.state, e.file(), elementPath("bad.bin"), row.block, 0))
            << row.what;
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{editorBox(row.message)})
            << "replace: " << row.what;
        EXPECT_EQ(current(), ham) << "replace: " << row.what;
    }
    std::error_code ignored;
    // Makes sure the name really is missing; that there may be nothing to remove is fine, hence
    // the ignored error.
    std::filesystem::remove(elementPath("missing.bin"), ignored);
    e.reporter.boxes.clear();
    EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("missing.bin"), robots, 0));
    EXPECT_EQ(e.reporter.boxes,
              std::vector<Box>{editorBox("Cannot read " + elementPath("missing.bin") + ".")});
}

TEST_F(ElementFilesTest, ElementFileNamedForAnotherKindIsRefusedEvenWhenItsLengthFits)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("D.HAM", ham));
    const int gauges = e.blockOf("GAGUES_1");
    const int bitmaps = e.blockOf("OBJECT_BITMAPS_1");
    // Gauges and object bitmaps both give 12 + 4 bytes, so the length cannot tell them apart and
    // the extension has to.
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), gauges, 1, elementPath("g.gag")));
    EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("g.gag"), bitmaps, 0));
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{editorBox("HMEL file is corrupt!")});
    EXPECT_EQ(current(), ham);
    // The same bytes under a name that names no kind fit by their length alone.
    writeFile(elementPath("g.bin"), readFile(elementPath("g.gag")));
    EXPECT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("g.bin"), bitmaps, 0));
    e.reparse();
    EXPECT_EQ(e.block(bitmaps).Count, 5);
    // And a gauge file goes back into the gauges, whatever the case of its extension.
    writeFile(elementPath("G2.GaG"), readFile(elementPath("g.gag")));
    EXPECT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("G2.GaG"), gauges, -1));
}

TEST_F(ElementFilesTest, SingleElementBlocksRefuseDeleteAndInsert)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("D.HAM", ham));
    // The ship belongs to a group without a count, so there is nothing that a delete or insert
    // could lower or raise.
    const int ship = e.blockOf("SINGLE_PLAYER_SHIP");
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), ship, 0, elementPath("s.sps")));
    EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), ship, 0));
    // Naming another block of the same group does not get round the rule.
    EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("s.sps"), e.blockOf("MARKER"), -1));
    EXPECT_FALSE(Rasq_Replace(*e.state, e.file(), elementPath("s.sps"), ship, 0));
    EXPECT_EQ(
        e.reporter.boxes,
        (std::vector<Box>{
            editorBox("A block of one element has no count; its element cannot be deleted."),
            editorBox("A block of one element has no count; its element cannot be inserted."),
            editorBox("A block of one element has no count; its element cannot be inserted.")}));
    EXPECT_EQ(current(), ham);
}

TEST_F(ElementFilesTest, OutOfRangeElementsAndBlocksAreRefused)
{
    const auto hxm = makeHxm(HxmDescription{});
    ASSERT_TRUE(e.open("L.HXM", hxm));
    // Block 1 holds two elements, so 2 is the first index outside. The calls below try -1, the
    // block numbers 0 and 6 around the five blocks, and index 3 in a block of three.
    EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), 1, 2));
    EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), 1, -1));
    EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), 0, 0));
    EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), 6, 0));
    EXPECT_FALSE(Rasq_ExtractFile(*e.state, e.file(), 3, 3, elementPath("x")));
    // Each of the five refused calls puts up one box.
    EXPECT_EQ(e.reporter.boxes.size(), 5u);
    EXPECT_EQ(current(), hxm);
    // Callers must check for -1, which stands for no such element; used as an offset it would
    // point before the file.
    EXPECT_EQ(ElementOffset(*e.state, e.block(3), 256), -1);
    EXPECT_EQ(ElementOffset(*e.state, e.block(3), -1), -1);
}

// A description whose blocks of one group lie out of the file's order (here: the two texture
// tables the other way round) is the description's fault: the box names the description file,
// not the user's file, and nothing changes.
TEST_F(ElementFilesTest, AGroupOutOfOrderInTheDescriptionNamesTheDescriptionFile)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("DESCENT2.HAM", ham));
    ASSERT_EQ(e.state->BlockNames[0], "TEXTURES_1");
    ASSERT_EQ(e.state->BlockNames[1], "TEXTURES_2");
    auto& first = e.state->Blocks[0];
    auto& second = e.state->Blocks[1];
    // Only the parsed table is changed, not the file. No reparse may follow before the operations,
    // as it would put the right order back.
    std::swap(first.TableOffset, second.TableOffset);
    std::swap(first.EndOffset, second.EndOffset);
    std::swap(first.ElementSize, second.ElementSize);
    const std::string told = "Data file error: the blocks that " +
                             support::AddBackslash(std::string(CORVANE_RESOURCES_DIR)) +
                             "ham.fmt describes lie out of order in " + e.file().Path + ".";
    // The element file is well formed and has the length of both records, so it is not refused for
    // itself and the wrong order is what stops the insert.
    writeFile(
        Engine::dir() / "ONE.TXE",
        header(0) +
            std::string(static_cast<std::size_t>(first.ElementSize + second.ElementSize), '\0'));
    struct Row
    {
        const char* what;
        std::function<bool()> run;
    };
    const Row rows[] = {
        {"delete", [&] { return Rasq_Delete(*e.state, e.file(), 1, 0); }},
        {"insert", [&] { return Rasq_Insert(*e.state, e.file(), elementPath("ONE.TXE"), 1, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e.reporter.boxes.clear();
        EXPECT_FALSE(row.run());
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{editorBox(told)});
        EXPECT_EQ(current(), ham);
    }
}

TEST_F(ElementFilesTest, PolygonModelBlockNeverGrowsPastTheModelTable)
{
    HxmDescription layout;
    // This fills the table to its last place, so one more model would be number 257.
    layout.models.assign(256, ModelDescription{1, 3});
    layout.robots.clear();
    ASSERT_TRUE(e.open("FULL.HXM", makeHxm(layout)));
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 3, 0, elementPath("m.pol")));
    const auto before = current();
    // The limit applies to the end of the block too, and the check comes before anything is
    // written.
    EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("m.pol"), 3, -1));
    EXPECT_EQ(e.reporter.boxes.back(), editorBox("A file holds at most 256 polygon models."));
    EXPECT_EQ(current(), before);
}

TEST_F(ElementFilesTest, ReplacingAModelOfAFullTableKeepsItFull)
{
    HamDescription layout;
    // A replace ends with as many models as it began with, so the limit of 256 must not stop it
    // even when the table is full.
    layout.models.assign(256, ModelDescription{0, 3});
    ASSERT_TRUE(e.open("FULL.HAM", makeHam(layout)));
    const int pol = e.blockOf("POLYGON_MODELS");
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), pol, 7, elementPath("m.pol")));
    // Counted beforehand, so that boxes from opening the file do not matter and just those of the
    // replace would.
    const auto boxes = e.reporter.boxes.size();
    ASSERT_TRUE(Rasq_Replace(*e.state, e.file(), elementPath("m.pol"), pol, 3));
    EXPECT_EQ(e.reporter.boxes.size(), boxes);
    e.reparse();
    EXPECT_EQ(e.block(pol).Count, 256);
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), pol, 3, elementPath("r.pol")));
    // The element number behind the version is the place it was extracted to.
    auto expected = readFile(elementPath("m.pol"));
    formats::pokeU32(expected, 8, 3);
    // Offset 20 is the 12-byte header plus 8, the place of the data pointer in the model header.
    formats::pokeU32(expected, 20, 0); // the model-data pointer is written as 0
    EXPECT_EQ(readFile(elementPath("r.pol")), expected);
}

TEST(ElementFilesFormat, ModelGroupThatDoesNotStartWithItsHeaderIsADataFileError)
{
    // A description that lists a model-number block before the headers: once a parse has located
    // the headers, the next one groups that block first.
    const auto dir = testing::sandboxRoot() / "fmtdata";
    // The engine runs on a folder of its own here, so the odd ham.fmt does not touch the project's
    // description.
    writeFile(dir / "ham.lst", readFile(std::filesystem::path(CORVANE_RESOURCES_DIR) / "ham.lst"));
    writeFile(dir / "ham.fmt", "[HAMtypes]\n558711112=HAMtype_ham\n[HAMtype_ham]\nDesc=HAM\n"
                               "NumBlocks=4\nBlock1=DYING_MODELNUMS\nBlock2=POLYGON_MODELS\n"
                               "Block3=MODEL_DATA\nBlock4=DEAD_MODELNUMS\n");
    Engine e(dir.string());
    ASSERT_TRUE(e.init());
    // The smallest file the description fits: magic, version and a model count of 0, 12 bytes in
    // all.
    std::string ham = "HAM!";
    formats::putI32(ham, 3);
    formats::putI32(ham, 0); // no models yet
    ASSERT_TRUE(e.open("ODD.HAM", ham));
    e.reparse();
    // The group starts with block 1, the model numbers, and not with block 2, the headers. The
    // copy therefore reaches the model data without a header that gives its size.
    ASSERT_EQ(elementGroup(*e.state, 2), (std::vector<int>{1, 2, 3, 4}));
    const auto data = demo::modelByteCode(3, 1);
    // The element file itself is complete, ending in the two model numbers of -1, so the refusal
    // can only be about the description.
    auto pol =
        header(0) + demo::polygonModelHeader(static_cast<std::int32_t>(data.size()), 0, 1) + data;
    formats::putI32(pol, -1);
    formats::putI32(pol, -1);
    writeFile(elementPath("m.pol"), pol);
    EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("m.pol"), 2, -1));
    EXPECT_EQ(e.reporter.boxes,
              std::vector<Box>{editorBox(
                  "Data file error: Tried to copy MODEL_DATA without a POLYGON_MODELS block!")});
    EXPECT_EQ(readFile(Engine::dir() / "ODD.HAM"), ham);
}

TEST_F(ElementFilesTest, PipeGivenAsElementFileIsRefusedWithoutWaiting)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("D.HAM", ham));
    // Nobody writes to this pipe. Opening it for reading in the ordinary way would wait for a
    // writer, so a wrong order of checks would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(elementPath("pipe.txe").c_str(), 0600), 0);
    EXPECT_FALSE(Rasq_Insert(*e.state, e.file(), elementPath("pipe.txe"), 1, 0));
    EXPECT_FALSE(Rasq_Replace(*e.state, e.file(), elementPath("pipe.txe"), 1, 0));
    const auto box = editorBox("Cannot read " + elementPath("pipe.txe") + ".");
    EXPECT_EQ(e.reporter.boxes, (std::vector<Box>{box, box}));
    EXPECT_EQ(current(), ham);
}

TEST_F(ElementFilesTest, UsersTmpFileBesideTheResourceFileIsLeftAlone)
{
    ASSERT_TRUE(e.open("D.HAM", makeHam(HamDescription{})));
    // The resource file's name with the extension tmp is an obvious choice for a temporary file,
    // so a user's file of that name must survive the whole round.
    writeFile(Engine::dir() / "D.tmp", "the user's own notes");
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 0, elementPath("t.txe")));
    ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), 1, 0));
    e.reparse();
    ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("t.txe"), 1, 0));
    EXPECT_EQ(readFile(Engine::dir() / "D.tmp"), "the user's own notes");
    // And no temporary file is left behind.
    int files = 0;
    // Counts the names that contain "D.HAM". The file itself is the one expected; a leftover named
    // after it would make two.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::dir()))
        files += entry.path().filename().string().find("D.HAM") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ElementFilesTest, FailedWriteLeavesTheFileAsItWasAndSaysSo)
{
    HamDescription layout;
    // 400 textures of 2 + 20 bytes take 8800 bytes, far beyond the limit of 1000 set below, so
    // rewriting the file is bound to hit it.
    layout.textures = 400;
    const auto ham = makeHam(layout);
    ASSERT_TRUE(e.open("D.HAM", ham));
    // Extracted while writing still works, as the insert and the replace need it.
    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 0, elementPath("t.txe")));
    // Writes beyond a few bytes fail (this holds for every user, root included).
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lowering just the soft limit lets any user raise it to the old value afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are kept and checked after the limit is back: a check that leaves the test early
    // would keep the limit for later tests, and the test's own output could run into it.
    const bool deleted = Rasq_Delete(*e.state, e.file(), 1, 0);
    const bool inserted = Rasq_Insert(*e.state, e.file(), elementPath("t.txe"), 1, 0);
    const bool replaced = Rasq_Replace(*e.state, e.file(), elementPath("t.txe"), 1, 0);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(inserted);
    EXPECT_FALSE(replaced);
    const auto box = editorBox("Could not write " + e.file().Path +
                               ": there is no room for it on the disk. The file is unchanged.");
    EXPECT_EQ(e.reporter.boxes, (std::vector<Box>{box, box, box}));
    EXPECT_EQ(readFile(Engine::dir() / "D.HAM"), ham);
    // A temporary file that was begun before the write failed must have been removed again.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::dir()))
        EXPECT_EQ(entry.path().filename().string().find("D.HAM."), std::string::npos)
            << "left behind: " << entry.path();
}

} // namespace
} // namespace corvane::rasq::test

namespace corvane::rasq::test {
namespace {

TEST(ElementFilesReadOnly, AReadOnlyFileIsRefusedWithTheCouldNotWriteBoxAndKeptAsItWas)
{
    // Mode 0444: the owner has no write bit, which makes the file read-only for root too.
    const auto hxm = makeHxm(HxmDescription{});
    struct Case
    {
        const char* name;
        std::function<bool(Engine&)> run;
    };
    // All four ways of changing the file have to refuse in the same words.
    const Case cases[] = {
        {"delete", [](Engine& e) { return Rasq_Delete(*e.state, e.file(), 1, 0); }},
        {"insert",
         [](Engine& e) { return Rasq_Insert(*e.state, e.file(), elementPath("r.rob"), 1, 0); }},
        {"replace",
         [](Engine& e) { return Rasq_Replace(*e.state, e.file(), elementPath("r.rob"), 1, 0); }},
        {"assign", [](Engine& e) { return Rasq_Assign(*e.state, e.file(), 1, 0, 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so the boxes compared below come from this case alone.
        Engine e;
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("L.HXM", hxm));
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 1, elementPath("r.rob")));
        const auto path = Engine::dir() / "L.HXM";
        // Set after the extraction and before the operation. On POSIX, renaming a new file over
        // this one depends on the folder's rights and not on this mode, so the mode needs a check
        // of its own. The end of the case sets it back to 0644, as the next one writes the same
        // name.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        EXPECT_FALSE(c.run(e));
        EXPECT_EQ(e.reporter.boxes,
                  std::vector<Box>{editorBox("Could not write " + e.file().Path +
                                             ": the file or its folder is read-only. The file is "
                                             "unchanged.")});
        EXPECT_TRUE(readFile(path) == hxm);
        struct stat st
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mode must survive as well: neither loosened to get at the file nor lost through a
        // new file in its place.
        EXPECT_EQ(st.st_mode & 0777, 0444u);
        ::chmod(path.c_str(), 0644);
    }
    // Extract over an existing read-only element file.
    Engine e;
    ASSERT_TRUE(e.init());
    ASSERT_TRUE(e.open("L.HXM", hxm));
    writeFile(elementPath("old.rob"), "the user's element");
    ASSERT_EQ(::chmod(elementPath("old.rob").c_str(), 0444), 0);
    EXPECT_FALSE(Rasq_ExtractFile(*e.state, e.file(), 1, 0, elementPath("old.rob")));
    // Here the box is about the element file, not the resource file, and lacks the sentence that
    // the file is unchanged.
    EXPECT_EQ(e.reporter.boxes,
              std::vector<Box>{editorBox("Could not write " + elementPath("old.rob") +
                                         ": the file or its folder is read-only.")});
    EXPECT_EQ(readFile(elementPath("old.rob")), "the user's element");
}

} // namespace
} // namespace corvane::rasq::test

namespace corvane::rasq::test {
namespace {

// The tables a parse leaves, for comparing two parses of one file.
void expectSameParse(const RasqState& a, const RasqState& b)
{
    // The loop indexes both tables up to this count, so a difference must end the comparison here.
    ASSERT_EQ(a.NumBlocks, b.NumBlocks);
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.NumBlocks); ++i) {
        SCOPED_TRACE(b.BlockNames[i]);
        EXPECT_EQ(a.BlockNames[i], b.BlockNames[i]);
        EXPECT_EQ(a.Blocks[i].Count, b.Blocks[i].Count);
        EXPECT_EQ(a.Blocks[i].TableOffset, b.Blocks[i].TableOffset);
        EXPECT_EQ(a.Blocks[i].EndOffset, b.Blocks[i].EndOffset);
        EXPECT_EQ(a.Blocks[i].CountOffset, b.Blocks[i].CountOffset);
    }
    // Robot and model links and model sizes are compared too, as a parse from memory has to
    // rebuild them along with the block table.
    EXPECT_EQ(a.ModelDataOffset, b.ModelDataOffset);
    EXPECT_EQ(a.ModelDataSize, b.ModelDataSize);
    EXPECT_EQ(a.RobotElement, b.RobotElement);
    EXPECT_EQ(a.ModelRobot, b.ModelRobot);
    EXPECT_EQ(a.ParsedStamp, b.ParsedStamp);
    EXPECT_EQ(a.currentFile()->HogOffset, b.currentFile()->HogOffset);
    EXPECT_EQ(a.currentFile()->HogSize, b.currentFile()->HogSize);
    EXPECT_EQ(a.currentFile()->Description, b.currentFile()->Description);
}

TEST_F(ElementFilesTest, TheParseAfterAnOperationTakesTheBytesWrittenUnlessTheFileChangedSince)
{
    HamDescription layout;
    // The operations use elements up to number 3, and the last delete needs an element to be left;
    // six robots are enough for all of them.
    layout.robots.assign(6, demo::RobotDescription{0, 0});
    const auto ham = makeHam(layout);
    struct Where
    {
        const char* name;
        std::string bytes;
        std::int16_t entry;
    };
    // The filler entry of 262144 bytes makes the archive far larger than the HAM inside it, so
    // reading the whole archive again would clearly break the limit on bytes read below.
    const Where places[] = {
        {"D.HAM", ham, 1},
        {"M.HOG",
         makeHog({{"L.HXM", makeHxm(HxmDescription{})},
                  {"D.HAM", ham},
                  {"LEVELS.DAT", std::string(256 * 1024, 'z')}}),
         2},
    };
    const std::vector<std::pair<const char*, std::function<bool(Engine&, int)>>> operations = {
        {"delete", [](Engine& en, int b) { return Rasq_Delete(*en.state, en.file(), b, 1); }},
        {"insert",
         [](Engine& en, int b) {
             return Rasq_Insert(*en.state, en.file(), elementPath("r.rob"), b, 0);
         }},
        {"replace",
         [](Engine& en, int b) {
             return Rasq_Replace(*en.state, en.file(), elementPath("r.rob"), b, 2);
         }},
        {"assign", [](Engine& en, int b) { return Rasq_Assign(*en.state, en.file(), b, 1, 7); }},
    };
    for (const auto& place : places) {
        for (const auto& [name, run] : operations) {
            // Each operation runs twice, once with the file left as written and once with another
            // file put in its place before the reparse.
            for (const bool changedSince : {false, true}) {
                SCOPED_TRACE(std::string(place.name) + " " + name +
                             (changedSince ? ", changed since" : ""));
                e.reporter.boxes.clear();
                const auto path = Engine::dir() / place.name;
                writeFile(path, place.bytes);
                ASSERT_TRUE(e.reopen(place.name));
                e.state->CurrentFile = place.entry;
                e.reparse();
                const int robots = e.blockOf("ROBOT_TYPES");
                ASSERT_GT(robots, 0);
                // The element file is made anew in each round, from robot 3 of the original file.
                ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), robots, 3, elementPath("r.rob")));
                ASSERT_TRUE(run(e, robots));
                if (changedSince) {
                    // Another program puts a file of one other byte in its place (a byte of the
                    // first robot, so that the archive's entries stay where they are).
                    auto other = readFile(path);
                    // Flips one bit and keeps the length, so the file's size does not give the
                    // change away. The table's start is still valid here, since the operations
                    // change nothing before it.
                    other[static_cast<std::size_t>(e.block(robots).TableOffset + 5)] ^= 1;
                    const auto temp = path.string() + ".t";
                    writeFile(temp, other);
                    // The rename puts a different file under the same name in one step.
                    ASSERT_EQ(std::rename(temp.c_str(), path.c_str()), 0);
                }
                // The count is taken right before and after the reparse, so it covers the reading
                // done by that call alone.
                const auto before = testing::bytesReadSoFar();
                e.reparse();
                const auto read = testing::bytesReadSoFar() - before;
                // A changed file must be read in full. An unchanged one may cost fewer bytes than
                // the HAM has, so neither the HAM nor the archive around it can have been read
                // again.
                if (changedSince)
                    EXPECT_GE(read, std::filesystem::file_size(path)) << "read again";
                else
                    EXPECT_LT(read, ham.size()) << "not read again";
                // The stamp kept with the parse has to be that of the file now on disk, whichever
                // way the bytes came in.
                EXPECT_EQ(e.state->ParsedStamp, platform::currentStamp(path.string()));
                EXPECT_EQ(e.reporter.boxes, std::vector<Box>{});

                // A second engine with nothing in memory parses the same file from disk and serves
                // as the yardstick for the first one's tables.
                Engine fresh;
                ASSERT_TRUE(fresh.init());
                ASSERT_TRUE(fresh.reopen(place.name));
                fresh.state->CurrentFile = place.entry;
                fresh.reparse();
                expectSameParse(*e.state, *fresh.state);
                // The next operation finds the file as parsed.
                ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), robots, 0));
                EXPECT_TRUE(e.reporter.boxes.empty());
            }
        }
    }
}

} // namespace
} // namespace corvane::rasq::test
