/*
 * Feeds resource files built in memory to the parser and checks the block tables, game numbers and
 * error log it leaves in the engine's state, or the message box it shows when it refuses a file.
 * The bytes come from the demo makers or, with record widths of their own, from game::Writer, and
 * the located blocks are compared with those bytes. Cases on damaged input check that the box
 * appears, and several also that the tables of the earlier good parse are still there. The
 * ParserFormat cases swap in a type description of their own. Boxes collect in the reporter, so a
 * case that judges several parses clears them in between.
 */
#include "EngineHarness.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/testing/ProcessReads.h"

#include <array>
#include <filesystem>
#include <limits>
#include <random>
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
using demo::RobotDescription;
using demo::VhamDescription;

// Reads straight from the bytes a test built, so an expected value does not pass through the
// parser's own tables.
std::int32_t i32At(const std::string& bytes, std::int64_t offset)
{
    return formats::ByteReader(bytes).i32At(offset);
}

// What a parse must leave alone when it refuses a file.
struct Snapshot
{
    // AssistScreen is left out because a refused parse is expected to set it to 1, so comparing it
    // would make every refusal look like a change.
    std::int16_t numBlocks;
    // One row for each block, in the order Count, TableOffset, EndOffset, CountOffset.
    std::vector<std::array<std::int32_t, 4>> located;
    std::string description;
    std::int16_t kind;
    std::string typeSection;

    // Copies the values out of the state, so the result stays as it was when the same engine
    // parses again. Blocks are numbered from 1 up to and including NumBlocks.
    static Snapshot of(Engine& e)
    {
        Snapshot s{
            e.state->NumBlocks, {}, e.file().Description, e.file().Kind, e.state->TypeSection};
        for (int i = 1; i <= e.state->NumBlocks; ++i) {
            const auto& b = e.block(i);
            s.located.push_back({b.Count, b.TableOffset, b.EndOffset, b.CountOffset});
        }
        return s;
    }
    // The defaulted comparison goes member by member, so a field added to the struct is compared
    // without further work, provided of() also fills it.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest builds a new fixture object for each case, so nothing in the engine's state passes
// from one case to the next. Within a case, every open and reparse works on the same engine, which
// is what lets a refused parse be compared with the good one before it.
class ParserTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the body of the case, so no case runs on an
    // engine that did not start.
    void SetUp() override { ASSERT_TRUE(e.init()); }
    Engine e;
};

// Checks the first pair of tables against fixed numbers, then walks all the blocks as a chain, so
// a gap or an overlap anywhere in the file shows at the block where it begins.
TEST_F(ParserTest, HamBlocksAreLocatedInFileOrder)
{
    const auto ham = makeHam(HamDescription{});
    ASSERT_TRUE(e.open("DESCENT2.HAM", ham));
    EXPECT_TRUE(e.reporter.boxes.empty());
    EXPECT_EQ(e.file().Kind, KindHam);
    EXPECT_EQ(e.state->TypeDesc, "HAM") << "the element editor's protection asks for exactly this";
    EXPECT_EQ(e.file().Description, "HAM Version 3");
    EXPECT_EQ(e.state->AssistScreen, 0);
    ASSERT_EQ(e.state->NumBlocks, 24);

    const auto& t1 = e.block(e.blockOf("TEXTURES_1"));
    // The signature and the version fill bytes 0 to 7, so the first count lies at 8 and its table
    // at 12. Four entries of 2 bytes then end at 12 + 4 * 2 = 20.
    EXPECT_EQ(t1.CountOffset, 8);
    EXPECT_EQ(t1.Count, 4);
    EXPECT_EQ(t1.TableOffset, 12);
    EXPECT_EQ(t1.EndOffset, 20);
    const auto& t2 = e.block(e.blockOf("TEXTURES_2"));
    EXPECT_EQ(t2.CountOffset, 8) << "the second block of a pair shares the first one's count";
    EXPECT_EQ(t2.Count, 4);
    EXPECT_EQ(t2.TableOffset, 20) << "its table starts right behind the first table";
    // Four records of 20 bytes: 20 + 4 * 20 = 100.
    EXPECT_EQ(t2.EndOffset, 100);

    // Every counted block starts where the one before it ended.
    std::int32_t at = 8;
    for (int i = 1; i <= e.state->NumBlocks; ++i) {
        const auto& b = e.block(i);
        const auto name = e.state->BlockNames[static_cast<std::size_t>(i - 1)];
        const auto locator = kindInfo(b.Kind).locator;
        // These blocks have a count of their own in the file, 4 bytes ahead of the table. The
        // others share an earlier count or have none, so their table begins right where the
        // previous block ended.
        if (locator == Locator::OwnCount || locator == Locator::PolygonModels) {
            EXPECT_EQ(b.CountOffset, at) << name;
            EXPECT_EQ(b.TableOffset, at + 4) << name;
            EXPECT_EQ(b.Count, i32At(ham, at)) << name;
        } else {
            EXPECT_EQ(b.TableOffset, at) << name;
        }
        // An EndOffset of -1 marks a block of one uncounted record, whose end has to be worked out
        // from its size. Without this case the chain would go on from -1.
        at = b.EndOffset == -1 ? b.TableOffset + b.ElementSize : b.EndOffset;
    }
    // The blocks together reach the last byte that makeHam wrote, so a table missing at the end
    // would show here.
    EXPECT_EQ(at, static_cast<std::int32_t>(ham.size()));

    // A single record has no count in the file: Count is set to 1, and both offsets that would
    // depend on a stored count are -1.
    const auto& ship = e.block(e.blockOf("SINGLE_PLAYER_SHIP"));
    EXPECT_EQ(ship.Count, 1);
    EXPECT_EQ(ship.CountOffset, -1);
    EXPECT_EQ(ship.EndOffset, -1);
    // The kind MARKER occurs twice in this layout, since both places hold one bare Int32. The
    // second argument of blockOf picks the occurrence.
    const auto& multi = e.block(e.blockOf("MARKER", 1));
    EXPECT_EQ(i32At(ham, multi.TableOffset), 7) << "the first multiplayer bitmap number";
    const auto& marker = e.block(e.blockOf("MARKER", 2));
    EXPECT_EQ(i32At(ham, marker.TableOffset), 1) << "the marker model number";
}

// Record widths field by field, in the order the game's own readers take them (tmap_info_read,
// vclip_read, eclip_read, wclip_read, robot_info_read, jointpos_read, weapon_info_read_n for
// version 3, powerup_type_info_read, polymodel_read, player_ship_read, reactor_read). Written
// apart from ham.lst and from the fixture writer, so that a wrong size in both still shows.
namespace game {
// Each entry is the width of one field in bytes, with arrays written as count times size. VClip
// below adds up as 4 * 4 + 2 + 30 * 2 + 4 = 82.
constexpr std::array TmapInfo{1, 1, 1, 1, 4, 4, 2, 2, 2, 2};
constexpr std::array VClip{4, 4, 4, 4, 2, 30 * 2, 4};
// The leading 82 equals width(VClip) but is a plain number, so it does not follow when that array
// changes.
constexpr std::array EClip{82, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr std::array WClip{4, 2, 50 * 2, 2, 2, 2, 13, 1};
constexpr std::array RobotInfo{
    4,  8 * 12, 8, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 4, 4, 4, 4, 20, 20, 20,        20,
    20, 20,     5, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1,  1,  9 * 5 * 4, 4};
constexpr std::array JointPos{2, 6};
constexpr std::array WeaponInfo{1, 1, 2, 2, 1, 1, 2, 1, 1, 2,  1,  1, 2, 1, 1, 1, 1, 1, 1, 1,
                                1, 1, 4, 4, 4, 2, 4, 4, 4, 20, 20, 4, 4, 4, 4, 4, 4, 4, 2, 2};
constexpr std::array PowerupInfo{4, 4, 4, 4};
// The second field, at byte 4, is the size of the model data. The writer pokes that size at offset
// 4, which holds only while the first field stays 4 bytes wide.
constexpr std::array PolyModel{4,       4,       4,  10 * 4, 10 * 12, 10 * 12, 10 * 12, 10 * 4, 10,
                               10 * 12, 10 * 12, 12, 12,     4,       1,       2,       1};
constexpr std::array PlayerShip{4, 4, 4, 4, 4, 4, 4, 4, 4, 8 * 12};
constexpr std::array Reactor{4, 4, 8 * 12, 8 * 12};

// Being constexpr, the sum can be used in a static_assert, so a mistyped field width stops the
// build instead of failing a parse.
template <std::size_t N> constexpr int width(const std::array<int, N>& fields)
{
    int sum = 0;
    for (const int f : fields)
        sum += f;
    return sum;
}

// A resource file written the way the game reads it: every table filled with a byte of its own,
// so that a record the parser places one byte off shows at once.
class Writer
{
public:
    // The signature has to be four characters long: together with the version it makes the 8-byte
    // head behind which the first count is expected.
    explicit Writer(const char* signature, std::int32_t version) : out(signature)
    {
        formats::putI32(out, version);
    }
    // Counts are written apart from tables and get no tag, so one count can stand before two
    // tables that share it.
    void count(int n) { formats::putI32(out, n); }
    // Call this once for each block, in file order, because the tag recorded here is later matched
    // with the block of the same position. A shared or absent count is expressed by the count()
    // calls around it.
    std::uint8_t table(int n, int size)
    {
        // Tags run upward from 0xA0, so 24 tables use 0xA0 to 0xB7. The byte would wrap to 0 after
        // 96 tables, and tags could then be mistaken for the small numbers in counts.
        const auto tag = next++;
        tags.push_back(tag);
        out.append(static_cast<std::size_t>(n) * static_cast<std::size_t>(size),
                   static_cast<char>(tag));
        return tag;
    }
    // HAM and V-HAM: every header first, then the model data, then the dying and dead numbers.
    void models(int n)
    {
        // One count serves four blocks here: the headers, the data, and the two tables of 4-byte
        // numbers. Each takes a tag of its own, so a call adds four tags.
        count(n);
        const auto headers = next++;
        tags.push_back(headers);
        for (int i = 0; i < n; ++i) {
            std::string h(static_cast<std::size_t>(width(PolyModel)), static_cast<char>(headers));
            // The size differs from model to model (24, 28, 32 bytes), so a parser that used one
            // size for all, or took sizes in the wrong order, would land off the later tables.
            formats::pokeU32(h, 4, static_cast<std::uint32_t>(dataSize(i)));
            out += h;
        }
        const auto data = next++;
        tags.push_back(data);
        for (int i = 0; i < n; ++i)
            out.append(static_cast<std::size_t>(dataSize(i)), static_cast<char>(data));
        table(n, 4);
        table(n, 4);
    }
    // HXM: records that begin with the number of the element they replace.
    void replacements(int n, int size)
    {
        // The size passed in leaves out the leading number, so a robot record takes 4 + 480 = 484
        // bytes in the file. That is also the ElementSize the check expects, since it takes 4 off
        // again.
        count(n);
        const auto tag = next++;
        tags.push_back(tag);
        for (int i = 0; i < n; ++i) {
            formats::putI32(out, replaced(i));
            out.append(static_cast<std::size_t>(size), static_cast<char>(tag));
        }
    }
    void hxmModels(int n)
    {
        // Unlike models(), this writes each model's header, data and 8 closing bytes together
        // before the next model begins. The whole record belongs to one block and so has one tag.
        // The first model takes 4 + 734 + 24 + 8 = 770 bytes.
        count(n);
        const auto tag = next++;
        tags.push_back(tag);
        for (int i = 0; i < n; ++i) {
            formats::putI32(out, replaced(i));
            std::string h(static_cast<std::size_t>(width(PolyModel)), static_cast<char>(tag));
            formats::pokeU32(h, 4, static_cast<std::uint32_t>(dataSize(i)));
            out += h;
            out.append(static_cast<std::size_t>(dataSize(i)) + 8, static_cast<char>(tag));
        }
    }
    // Static, because it depends on the model's index alone and both model writers have to agree
    // on it.
    static int dataSize(int i) { return 24 + 4 * i; }
    // Starts at 10 so that a replacement number never equals the record's own position in these
    // small tables; a parser that returned the position would be noticed.
    static std::int32_t replaced(int i) { return 10 + i; }

    std::string out;
    std::vector<std::uint8_t> tags; // one per table, in file order
    std::uint8_t next = 0xA0;
};

} // namespace game

// Every record of every located block holds only its table's byte (the model-data size field
// and, in an HXM file, the leading replacement number aside).
void expectBlocksOnTheirTables(Engine& e, const std::string& bytes, const game::Writer& w, bool hxm)
{
    // Must stop the case on a mismatch: the loop below takes a tag for every block by position,
    // and a missing or extra block would shift every later pair.
    ASSERT_EQ(static_cast<std::size_t>(e.state->NumBlocks), w.tags.size());
    for (int i = 1; i <= e.state->NumBlocks; ++i) {
        const auto& b = e.block(i);
        const auto name = e.state->BlockNames[static_cast<std::size_t>(i - 1)];
        const auto tag = static_cast<char>(w.tags[static_cast<std::size_t>(i - 1)]);
        // An empty block would pass the loop below without a single byte being compared.
        ASSERT_GE(b.Count, 1) << name;
        for (int j = 0; j < b.Count; ++j) {
            std::int64_t at = ElementOffset(*e.state, b, j);
            std::int64_t size = b.ElementSize;
            std::int64_t sizeField = -1;
            // Records come in three shapes: pure model data, whose length is known only from
            // ModelDataSize; HXM model records, which add that length and 8 closing bytes to a
            // fixed part; and records of fixed ElementSize.
            if (b.ElementSize == VariableSize) {
                size = e.state->ModelDataSize[static_cast<std::size_t>(j)];
            } else if (b.ElementSize == HxmPolygonRecordSize) {
                size =
                    HxmPolygonRecordSize + e.state->ModelDataSize[static_cast<std::size_t>(j)] + 8;
                // The size field lies behind the 4-byte replacement number and the first 4-byte
                // header field, hence 8 here and 4 in a HAM file. It holds a real number instead
                // of the tag and is skipped in the comparison.
                sizeField = at + 8;
            } else if (name == "POLYGON_MODELS") {
                sizeField = at + 4;
            }
            // The number is checked by value and then stepped over. sizeField is an absolute
            // position worked out before this step, so moving the start does not disturb it.
            if (hxm) {
                EXPECT_EQ(i32At(bytes, at), game::Writer::replaced(j)) << name << ' ' << j;
                at += 4;
                size -= 4;
            }
            // Keeps the byte loop below from indexing past the end of the string when a record was
            // placed too far on.
            ASSERT_LE(at + size, static_cast<std::int64_t>(bytes.size())) << name << ' ' << j;
            // Counted first and judged once, so a misplaced record gives one message instead of
            // one for each byte.
            int wrong = 0;
            for (std::int64_t k = at; k < at + size; ++k)
                if ((k < sizeField || k >= sizeField + 4) &&
                    bytes[static_cast<std::size_t>(k)] != tag)
                    ++wrong;
            EXPECT_EQ(wrong, 0) << name << " record " << j << " is not on its table";
        }
    }
}

// Writes one file of each of the three kinds and requires every record to lie on the table meant
// for it. The counts are small but above 1 for most tables, so a wrong record width already moves
// the second record off its tag.
TEST_F(ParserTest, ShippedLayoutsLandOnEveryTableAsTheGameReadsIt)
{
    using namespace game;
    // Ties the field lists to the record sizes as totals, so a field left out or typed twice is
    // caught before any file is built.
    static_assert(width(TmapInfo) == 20 && width(VClip) == 82 && width(EClip) == 130 &&
                  width(WClip) == 126 && width(RobotInfo) == 480 && width(JointPos) == 8 &&
                  width(WeaponInfo) == 125 && width(PowerupInfo) == 16 && width(PolyModel) == 734 &&
                  width(PlayerShip) == 132 && width(Reactor) == 200);

    // The registered game's HAM (version 3), in the order of bm_read_all.
    Writer ham("HAM!", 3);
    // One count for the two tables that follow; the same holds for the next pair, the gauges and
    // the object bitmaps.
    ham.count(3);
    ham.table(3, 2);
    ham.table(3, width(TmapInfo));
    ham.count(2);
    ham.table(2, 1);
    ham.table(2, 1);
    ham.count(2);
    ham.table(2, width(VClip));
    ham.count(2);
    ham.table(2, width(EClip));
    ham.count(2);
    ham.table(2, width(WClip));
    ham.count(2);
    ham.table(2, width(RobotInfo));
    ham.count(3);
    ham.table(3, width(JointPos));
    ham.count(2);
    ham.table(2, width(WeaponInfo));
    ham.count(2);
    ham.table(2, width(PowerupInfo));
    ham.models(3);
    ham.count(2);
    ham.table(2, 2); // gauges, low resolution
    ham.table(2, 2); // and high resolution
    ham.count(3);
    ham.table(3, 2); // object bitmaps
    ham.table(3, 2); // and their pointers
    ham.table(1, width(PlayerShip));
    ham.count(2);
    ham.table(2, 2); // cockpits
    ham.table(1, 4); // the first multiplayer bitmap number
    ham.count(1);
    ham.table(1, width(Reactor));
    ham.table(1, 4); // the marker model number
    // Remembers where the last block has to end, before bytes that belong to no block are added.
    const auto ended = ham.out.size();
    // These 5240 bytes must neither cause a refusal nor be taken into the last block, which is
    // checked against the remembered end further down.
    ham.out.append(2620 * 2, '\x01'); // the bitmap translation table, in no block
    ASSERT_TRUE(e.open("DESCENT2.HAM", ham.out));
    EXPECT_TRUE(e.reporter.boxes.empty());
    expectBlocksOnTheirTables(e, ham.out, ham, false);
    const auto& marker = e.block(e.state->NumBlocks);
    EXPECT_EQ(static_cast<std::size_t>(marker.TableOffset + marker.ElementSize), ended);

    // A signed V-HAM, in the order of bm_read_extra_robots.
    Writer vham("MAHX", 1);
    vham.count(2);
    vham.table(2, width(WeaponInfo));
    vham.count(2);
    vham.table(2, width(RobotInfo));
    vham.count(3);
    vham.table(3, width(JointPos));
    vham.models(2);
    // In this kind the last two tables each have their own count. With 2 and 3 entries, reading
    // one count for both would misplace the end of the file's last block.
    vham.count(2);
    vham.table(2, 2);
    vham.count(3);
    vham.table(3, 2);
    ASSERT_TRUE(e.open("D2X.HAM", vham.out));
    EXPECT_TRUE(e.reporter.boxes.empty());
    EXPECT_EQ(e.file().Kind, KindVham);
    expectBlocksOnTheirTables(e, vham.out, vham, false);
    EXPECT_EQ(e.block(e.state->NumBlocks).EndOffset, static_cast<std::int32_t>(vham.out.size()));

    // An HXM file, in the order of load_robot_replacements.
    Writer hxm("HMX!", 1);
    hxm.replacements(2, width(RobotInfo));
    hxm.replacements(3, width(JointPos));
    hxm.hxmModels(2);
    hxm.replacements(2, 2);
    hxm.replacements(2, 2);
    ASSERT_TRUE(e.open("LEVEL1.HXM", hxm.out));
    EXPECT_TRUE(e.reporter.boxes.empty());
    EXPECT_EQ(e.file().Kind, KindHxm);
    expectBlocksOnTheirTables(e, hxm.out, hxm, true);
    EXPECT_EQ(e.block(e.state->NumBlocks).EndOffset, static_cast<std::int32_t>(hxm.out.size()));
}

TEST_F(ParserTest, PolygonModelBlocksShareTheModelCountAndDataSizesComeFromTheHeaders)
{
    // The last model's trailing 5 and 6 come back below as its dying and dead model numbers.
    HamDescription layout;
    layout.models = {ModelDescription{0, 3}, ModelDescription{0, 9},
                     ModelDescription{0, 4, 0, 5, 6}};
    const auto ham = makeHam(layout);
    ASSERT_TRUE(e.open("D.HAM", ham));
    const auto& models = e.block(e.blockOf("POLYGON_MODELS"));
    const auto& data = e.block(e.blockOf("MODEL_DATA"));
    EXPECT_EQ(models.Count, 3);
    for (const char* kind : {"MODEL_DATA", "DYING_MODELNUMS", "DEAD_MODELNUMS"}) {
        EXPECT_EQ(e.block(e.blockOf(kind)).Count, 3) << kind;
        EXPECT_EQ(e.block(e.blockOf(kind)).CountOffset, models.CountOffset) << kind;
    }
    EXPECT_EQ(data.TableOffset, models.EndOffset);
    // The data of the models lies back to back without a count or padding, so element i begins at
    // the table's start plus the sizes of all models before it.
    std::int32_t at = data.TableOffset;
    for (int i = 0; i < 3; ++i) {
        const auto size = static_cast<std::int32_t>(
            demo::modelByteCode(layout.models[static_cast<std::size_t>(i)].points, 12000 + i)
                .size());
        EXPECT_EQ(e.state->ModelDataSize[static_cast<std::size_t>(i)], size) << i;
        EXPECT_EQ(ElementOffset(*e.state, data, i), at) << i;
        // The same size is also read from the raw header, at byte 4 of the model's record, so the
        // table and the file are both held to the expected value.
        EXPECT_EQ(i32At(ham, ElementOffset(*e.state, models, i) + 4), size) << i;
        at += size;
    }
    EXPECT_EQ(data.EndOffset, at);
    const auto& dying = e.block(e.blockOf("DYING_MODELNUMS"));
    EXPECT_EQ(i32At(ham, ElementOffset(*e.state, dying, 2)), 5);
    EXPECT_EQ(i32At(ham, ElementOffset(*e.state, e.block(e.blockOf("DEAD_MODELNUMS")), 2)), 6);
}

TEST_F(ParserTest, HxmPolygonRecordStartsWithItsReplacementNumber)
{
    const auto hxm = makeHxm(HxmDescription{});
    ASSERT_TRUE(e.open("LEVEL1.HXM", hxm));
    EXPECT_TRUE(e.reporter.boxes.empty());
    EXPECT_EQ(e.file().Kind, KindHxm);
    ASSERT_EQ(e.state->NumBlocks, 5);
    const int pol = e.blockOf("POLYGON_MODELS+");
    ASSERT_EQ(pol, 3);
    const auto& b = e.block(pol);
    const std::int32_t replaced[] = {7, 8, 20};
    for (int j = 0; j < 3; ++j) {
        const auto offset = ElementOffset(*e.state, b, j);
        // In front of the model data lie the 4-byte replacement number and the 734-byte header,
        // 738 bytes in all. The element begins at the number and not at the header.
        EXPECT_EQ(offset, e.state->ModelDataOffset[static_cast<std::size_t>(j)] - 738);
        EXPECT_EQ(i32At(hxm, offset), replaced[j]);
        EXPECT_EQ(RealElementNumber(*e.state, b, j), replaced[j]);
    }
    // Ending exactly at the next block's count shows that the variable data and the closing bytes
    // of the last model were included.
    EXPECT_EQ(b.EndOffset, e.block(4).CountOffset);
    EXPECT_EQ(RealElementNumber(*e.state, e.block(1), 1), 9);
    EXPECT_EQ(RealElementNumber(*e.state, e.block(5), 0), 400);
    EXPECT_EQ(e.block(4).Count, 2);
    EXPECT_EQ(e.block(5).Count, 1);
    EXPECT_NE(e.block(4).CountOffset, e.block(5).CountOffset)
        << "bitmaps and pointers have their own counts";
}

// The number the game knows an element by comes from three sources: a base for each block in a
// V-HAM, the plain index in a HAM, and the number stored in the record in an HXM.
TEST_F(ParserTest, RealElementNumbersByFileKind)
{
    ASSERT_TRUE(e.open("D2X.HAM", makeVham(VhamDescription{})));
    EXPECT_EQ(e.file().Kind, KindVham);
    // Index 1 gives 62 + 1 = 63. The joints below start at 1145 and the pointers at 502 in the
    // same way.
    EXPECT_EQ(RealElementNumber(*e.state, e.block(e.blockOf("WEAPON_TYPES")), 1), 63);
    EXPECT_EQ(RealElementNumber(*e.state, e.block(e.blockOf("ROBOT_JOINTS")), 2), 1147);
    EXPECT_EQ(RealElementNumber(*e.state, e.block(e.blockOf("OBJECT_BITMAP_PTRS_VHAM_1")), 1), 503);

    ASSERT_TRUE(e.open("DESCENT2.HAM", makeHam(HamDescription{})));
    EXPECT_EQ(RealElementNumber(*e.state, e.block(e.blockOf("WEAPON_TYPES")), 2), 2);

    // Beyond the 256 kept replacement numbers the record itself is read.
    HxmDescription layout;
    // Joint j replaces number 1000 + j. Index 255 is the last one among the kept numbers and 299
    // lies beyond them, so both ways of finding a number are used.
    layout.joints.clear();
    for (int j = 0; j < 300; ++j)
        layout.joints.push_back(1000 + j);
    ASSERT_TRUE(e.open("BIG.HXM", makeHxm(layout)));
    const auto& joints = e.block(2);
    EXPECT_EQ(RealElementNumber(*e.state, joints, 255), 1255);
    EXPECT_EQ(RealElementNumber(*e.state, joints, 299), 1299);

    // A file of another kind has no game numbers.
    e.file().Kind = 0;
    // The block tables still describe the 300 joints at this point; changing the kind alone turns
    // the answer into 0.
    EXPECT_EQ(RealElementNumber(*e.state, joints, 3), 0);
}

// The tables are indexed by game number, not by position in the file. Flags hold -1 for yes and 0
// for no, while RobotElement leads back to the record: robot 9 is the second record, hence 1.
TEST_F(ParserTest, HxmRelationTablesLinkRobotsModelsAndSimplerModels)
{
    ASSERT_TRUE(e.open("LEVEL1.HXM", makeHxm(HxmDescription{})));
    const auto& s = *e.state;
    EXPECT_EQ(s.ErrorCount, 0);
    EXPECT_EQ(s.RobotAssigned[5], -1);
    EXPECT_EQ(s.RobotAssigned[9], -1);
    EXPECT_EQ(s.RobotAssigned[6], 0);
    EXPECT_EQ(s.RobotElement[5], 0);
    EXPECT_EQ(s.RobotElement[9], 1);
    EXPECT_EQ(s.ModelUsed[7], -1);
    EXPECT_EQ(s.ModelUsed[8], -1);
    EXPECT_EQ(s.ModelDefined[7], -1);
    EXPECT_EQ(s.ModelDefined[20], -1);
    EXPECT_EQ(s.RobotModelDefined[5], -1);
    EXPECT_EQ(s.ModelSimplerModel[7], 8);
    EXPECT_EQ(s.ModelIsSimpler[8], -1);
    // Robot 5 reaches model 8 through its own model 7, so this value depends on the robot's link
    // and the model's link both being resolved.
    EXPECT_EQ(s.RobotSimplerModel[5], 8);
    EXPECT_EQ(s.RobotHasSimpler[5], -1);
    EXPECT_EQ(s.ModelSimplerModel[8], -999) << "a simpler-model byte 0 means none";
    EXPECT_EQ(s.RobotCount, 2);
    // Model 8 is both used by a robot and the simpler form of model 7, so it does not count; only
    // 20 is left.
    EXPECT_EQ(s.OrphanModelCount, 1) << "model 20 is neither used nor simpler";
}

// The first record for a number is accepted without an entry, and each later one adds an entry, so
// three records for robot 5 give two.
TEST_F(ParserTest, DuplicateReplacementsAreLoggedOncePerExtraRecord)
{
    const struct
    {
        std::vector<RobotDescription> robots;
        std::vector<ModelDescription> models;
        std::vector<ErrorEntry> log;
    } rows[] = {
        {{{5, 1}, {5, 2}}, {}, {{2, "ROBOT_TYPES"}}},
        {{{5, 1}, {5, 2}, {5, 3}}, {}, {{2, "ROBOT_TYPES"}, {2, "ROBOT_TYPES"}}},
        {{{5, 1}}, {ModelDescription{4}, ModelDescription{4}}, {{2, "POLYGON_MODELS"}}},
        {{{5, 300}, {5, 2}}, {}, {}},   // model 300 is outside the tables
        {{{200, 1}, {200, 1}}, {}, {}}, // so is robot 200
    };
    // Used for the failure messages alone, to tell which row went wrong.
    int row = 0;
    for (const auto& r : rows) {
        HxmDescription layout;
        layout.robots = r.robots;
        layout.models = r.models;
        ASSERT_TRUE(e.open("DUP.HXM", makeHxm(layout)));
        // Fatal on purpose: the loop below compares as many entries as the row lists, which means
        // something only when the log has that many.
        ASSERT_EQ(e.state->ErrorCount, static_cast<std::int16_t>(r.log.size())) << "row " << row;
        for (std::size_t i = 0; i < r.log.size(); ++i) {
            EXPECT_EQ(e.state->ErrorLog[i].Code, r.log[i].Code) << "row " << row;
            EXPECT_EQ(e.state->ErrorLog[i].Text, r.log[i].Text) << "row " << row;
        }
        ++row;
    }
    // The file of the last row is still loaded here: its two records for robot 200 must not have
    // left a mark in entry 128 either.
    EXPECT_EQ(e.state->RobotAssigned[128], 0);
}

// 130 records for one robot are 129 duplicates, one more than the 128 entries the log ends with.
TEST_F(ParserTest, ManyDuplicatesFillTheLogToItsLastEntry)
{
    HxmDescription layout;
    layout.robots.assign(130, RobotDescription{5, 1});
    // Without models, every entry in the log comes from the robots.
    layout.models.clear();
    ASSERT_TRUE(e.open("DUP.HXM", makeHxm(layout)));
    ASSERT_EQ(e.state->ErrorCount, 128);
    EXPECT_EQ(e.state->ErrorLog[126].Code, 2);
    // The last entry carries code 1 instead of another 2, so a reader of the log can tell that it
    // ran full.
    EXPECT_EQ(e.state->ErrorLog[127].Code, 1);
    // A new parse starts with an empty log.
    ASSERT_TRUE(e.open("OK.HXM", makeHxm(HxmDescription{})));
    EXPECT_EQ(e.state->ErrorCount, 0);
}

TEST_F(ParserTest, UnknownSignatureShowsTheInvalidBoxAndChangesNothing)
{
    ASSERT_TRUE(e.open("GOOD.HXM", makeHxm(HxmDescription{})));
    const auto before = Snapshot::of(e);
    auto bytes = makeHam(HamDescription{});
    bytes[0] = 'X';
    // Written over the file that is already listed, so the reparse meets the bad bytes under the
    // same entry, whose kind and description must survive.
    testing::writeFile(Engine::dir() / "GOOD.HXM", bytes);
    e.reparse();
    ASSERT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox});
    EXPECT_EQ(e.state->AssistScreen, 1);
    EXPECT_EQ(Snapshot::of(e), before);
}

TEST_F(ParserTest, VersionTwoHamIsRefused)
{
    HamDescription layout;
    layout.version = 2;
    ASSERT_TRUE(e.open("DEMO.HAM", makeHam(layout)));
    // The box says why: the version is not supported, and which one is.
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{hamVersionBox("DEMO.HAM", 2)});
    EXPECT_EQ(e.state->AssistScreen, 1);
    // A file that was refused when first opened never had a kind, so the entry keeps 0.
    EXPECT_EQ(e.file().Kind, 0);
    layout.version = 1;
    e.reporter.boxes.clear();
    ASSERT_TRUE(e.open("OLD.HAM", makeHam(layout)));
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{hamVersionBox("OLD.HAM", 1)});
    // A number no release had is a damaged head.
    for (const std::int32_t damaged : {0, 4, 9306115}) {
        // 0 and 4 lie on either side of the versions 1 to 3, so both ends of the accepted range
        // are covered.
        layout.version = damaged;
        e.reporter.boxes.clear();
        ASSERT_TRUE(e.open("BAD.HAM", makeHam(layout)));
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox}) << damaged;
    }
}

TEST_F(ParserTest, MissingFileShowsTheInvalidBox)
{
    // Listing a file that does not exist succeeds; the failure appears in the parse, so the two
    // calls are made directly here.
    ASSERT_TRUE(LoadFile(*e.state, Engine::dir().string(), "NOTHERE.HXM"));
    InitRasq(*e.state, e.file());
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox});
}

// 3 GB lie beyond the Int32 offsets of every resource file: such a file is refused from its size,
// and one whose head no type of ham.fmt knows from its head, before it is read whole.
TEST_F(ParserTest, AFileOfThreeGigabytesIsRefusedFromItsSizeOrHeadBeforeItIsRead)
{
    const struct
    {
        const char* name;
        std::string head;
    } files[] = {
        {"a HAM file's head", makeHam({})},
        {"an unknown head", std::string("NOTAHAM!")},
    };
    for (const auto& f : files) {
        e.reporter.boxes.clear();
        const auto path = Engine::dir() / "HUGE.HAM";
        testing::writeFile(path, f.head);
        // The file grows with zeros behind the head. The size needs the unsigned 64-bit literal,
        // since 3 << 30 = 3221225472 does not fit a 32-bit int.
        std::filesystem::resize_file(path, 3ull << 30);
        ASSERT_TRUE(LoadFile(*e.state, Engine::dir().string(), "HUGE.HAM"));
        // Taken after LoadFile, so the limit of 1 MiB below measures what the parse itself reads.
        const auto before = testing::bytesReadSoFar();
        InitRasq(*e.state, e.file());
        EXPECT_LT(testing::bytesReadSoFar() - before, 1u << 20) << f.name;
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox}) << f.name;
        // The folder is shared with other cases, and a file of this size should not stay behind in
        // it.
        std::filesystem::remove(path);
    }
}

TEST_F(ParserTest, PipeNamedLikeAResourceFileIsRefusedWithoutWaiting)
{
    const auto pipe = Engine::dir() / "PIPE.HAM";
    // mkfifo fails when the name already exists, so this case needs a folder without a PIPE.HAM.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(LoadFile(*e.state, Engine::dir().string(), "PIPE.HAM"));
    InitRasq(*e.state, e.file()); // nobody writes to the pipe: opening it must not block
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox});
}

// The description reader of a parse, which cuts the resource file short at its first question
// after the file was read (the block count; the file's head is looked up before), as another
// program might while the editor reads the file.
class TruncatingIni : public IniReader
{
public:
    std::string ReadIni(std::string_view dir, std::string_view file, std::string_view section,
                        std::string_view key) override
    {
        // An empty victim leaves the reader plain. Clearing it after the cut makes the cut happen
        // once, so the later parse in the same case is not disturbed again.
        if (!victim.empty() && key == "NumBlocks") {
            std::filesystem::resize_file(victim, 0);
            victim.clear();
        }
        // The answer itself is the real one, so the parse goes on with a valid description while
        // the file on disk is already empty.
        return inner.ReadIni(dir, file, section, key);
    }
    std::filesystem::path victim;
    IniFileReader inner;
};

TEST(ParserFile, AFileCutShortWhileItIsReadIsParsedAsItWasAndThenSaysSo)
{
    RecordingReporter reporter;
    // The state works with this very object: victim is set after the state was made and still
    // takes effect. It therefore has to be declared before the state and outlive it.
    TruncatingIni ini;
    auto state = makeRasqState(reporter, ini, std::string(CORVANE_RESOURCES_DIR));
    ASSERT_TRUE(initBlockTypesChecked(*state));
    // An archive, which the editor used to map rather than read.
    const auto path = Engine::dir() / "M.HOG";
    testing::writeFile(path, makeHog({{"NOTES.TXT", "notes"}, {"D2X.HAM", makeVham({})}}));
    ASSERT_TRUE(LoadFile(*state, Engine::dir().string(), "M.HOG"));
    ASSERT_EQ(state->FileCount, 1);
    // Armed only now, so that LoadFile still lists the archive at its full length.
    ini.victim = path;
    InitRasq(*state, *state->currentFile()); // a mapped file would end the program here
    // Proves that the cut really took place during the parse; without it, the empty box list below
    // would say nothing.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_TRUE(reporter.boxes.empty());
    // Fatal because the extraction below asks for an element of block 1.
    ASSERT_GT(state->NumBlocks, 0);

    // The next operation finds the file changed, writes nothing, reads it again and says what is
    // wrong with it now.
    const auto out = Engine::dir() / "ELEMENT.BIN";
    EXPECT_FALSE(Rasq_ExtractFile(*state, *state->currentFile(), 1, 0, out.string()));
    EXPECT_EQ(reporter.boxes,
              (std::vector<Box>{
                  editorBox(path.string() + " was changed by another program since it was opened. "
                                            "Nothing was written; it is read again."),
                  {"Invalid HAM/HXM file", "HAM/HXM file is invalid or not supported.", ""}}));
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A data folder with the project's ham.lst and a ham.fmt written by the test.
std::string dataDirWithFmt(const std::string& fmt)
{
    // Each call overwrites the same folder, so it holds the description of the latest call. The
    // real ham.lst beside it keeps the block kinds known, which leaves the written ham.fmt as the
    // one thing that varies.
    const auto dir = testing::sandboxRoot() / "fmtdata";
    testing::writeFile(dir / "ham.lst",
                       testing::readFile(std::filesystem::path(CORVANE_RESOURCES_DIR) / "ham.lst"));
    testing::writeFile(dir / "ham.fmt", fmt);
    return dir.string();
}

// A type without blocks is accepted without a box, yet the kind stays 0 although the section name
// HAMtype_hxm is one that would otherwise set it. A missing NumBlocks counts the same as 0.
TEST(ParserFormat, TypeWithoutBlocksLeavesTheKindAlone)
{
    for (const std::string& blocks : {std::string(""), std::string("NumBlocks=0\n")}) {
        Engine e(dataDirWithFmt("[HAMtypes]\n559435080=HAMtype_hxm\n[HAMtype_hxm]\nDesc=Empty\n" +
                                blocks));
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("A.HXM", makeHxm(HxmDescription{})));
        EXPECT_TRUE(e.reporter.boxes.empty());
        EXPECT_EQ(e.file().Kind, 0);
        EXPECT_EQ(e.state->NumBlocks, 0);
        // The description is built from Desc, the word Version and the number in the file's head.
        EXPECT_EQ(e.file().Description, "Empty Version 1");
        EXPECT_EQ(e.state->AssistScreen, 0);
    }
}

// A placeholder, an empty value and a missing key are refused alike. The block list is valid in
// each round, so Desc is the one thing that can cause the refusal.
TEST(ParserFormat, DescriptionMustBeFilled)
{
    for (const std::string& desc :
         {std::string("Desc=n/a\n"), std::string("Desc=\n"), std::string()}) {
        Engine e(dataDirWithFmt("[HAMtypes]\n559435080=T\n[T]\n" + desc +
                                "NumBlocks=1\n"
                                "Block1=ROBOT_TYPES+\n"));
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("A.HXM", makeHxm(HxmDescription{})));
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox}) << desc;
    }
}

TEST(ParserFormat, UnknownBlockKindIsFatal)
{
    // The spaces around the second name are dropped before it is looked up, which is why the box
    // names ROBOTS without them.
    Engine e(dataDirWithFmt("[HAMtypes]\n559435080=T\n[T]\nDesc=x\nNumBlocks=2\n"
                            "Block1=ROBOT_TYPES+\nBlock2= ROBOTS , x\n"));
    ASSERT_TRUE(e.init());
    ASSERT_TRUE(e.open("A.HXM", makeHxm(HxmDescription{})));
    ASSERT_EQ(e.reporter.boxes.size(), 1u);
    EXPECT_EQ(
        e.reporter.boxes[0],
        (Box{"Unknown block type", "Unknown block type: ROBOTS. Cannot continue...", "", true}));
    // The first block was valid, but none is kept once a later one is unknown.
    EXPECT_EQ(e.state->NumBlocks, 0);
}

TEST(ParserFormat, MoreThanSixtyFourBlocksAreRefused)
{
    std::string fmt = "[HAMtypes]\n559435080=T\n[T]\nDesc=x\nNumBlocks=65\n";
    for (int i = 1; i <= 65; ++i)
        fmt += "Block" + std::to_string(i) + "=MARKER\n";
    Engine e(dataDirWithFmt(fmt));
    ASSERT_TRUE(e.init());
    // 65 markers of 4 bytes need 260 bytes behind the 8-byte head. The 400 added zeros make room
    // for them, so the refusal comes from the number of blocks and not from the file's size.
    ASSERT_TRUE(e.open("A.HXM", makeHxm(HxmDescription{}) + std::string(400, '\0')));
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox});
}

TEST(ParserFormat, TypeSectionFieldsSplitAndVhamBaseRead)
{
    // Fields are split at commas and trimmed. The empty third field still counts, which makes 108
    // the fourth, and the fields behind it are accepted.
    Engine e(dataDirWithFmt("[HAMtypes]\n559435080=Custom\n[Custom]\nDesc=x\nNumBlocks=1\n"
                            "Block1= ROBOT_TYPES+ ,Robot,, 108 ,a,b,c\n"));
    ASSERT_TRUE(e.init());
    ASSERT_TRUE(e.open("A.HXM", makeHxm(HxmDescription{})));
    ASSERT_EQ(e.state->NumBlocks, 1);
    EXPECT_EQ(e.block(1).VhamBase, 108);
    EXPECT_EQ(e.state->BlockNames[0], "ROBOT_TYPES+");
    EXPECT_EQ(e.file().Kind, 0) << "a section of another name does not set the kind";
}

// Damaged copies of valid files: each must be refused with the box and change nothing.
TEST_F(ParserTest, DamagedFilesAreRefusedWithoutChangingTheTables)
{
    struct Source
    {
        const char* name;
        std::string bytes;
    };
    const Source sources[] = {{"A.HAM", makeHam(HamDescription{})},
                              {"B.HAM", makeVham(VhamDescription{})},
                              {"C.HXM", makeHxm(HxmDescription{})}};
    for (const auto& src : sources) {
        e.reporter.boxes.clear();
        ASSERT_TRUE(e.open(src.name, src.bytes));
        ASSERT_TRUE(e.reporter.boxes.empty()) << src.name;
        // Stays the reference for every mutation of this source, because each refusal has to leave
        // the tables of the good parse in place.
        const auto before = Snapshot::of(e);

        struct Mutation
        {
            std::string what;
            std::string bytes;
        };
        std::vector<Mutation> mutations;
        // The first cuts fall inside the 8-byte head, where no block table can point.
        std::vector<std::int32_t> cuts = {0, 3, 4, 7};
        for (int i = 1; i <= e.state->NumBlocks; ++i) {
            const auto& b = e.block(i);
            // Offsets of -1 stand for something the block does not have and are skipped by the
            // test for a positive value.
            for (const auto at : {b.CountOffset, b.TableOffset, b.EndOffset})
                if (at > 0)
                    for (const auto d : {-1, 1, 2})
                        cuts.push_back(at + d);
            // Blocks that share a count would only damage the same four bytes again, and single
            // records have none to damage.
            if (b.CountOffset >= 0 && kindInfo(b.Kind).locator != Locator::SharedCount &&
                kindInfo(b.Kind).locator != Locator::ModelData) {
                for (const std::int32_t bad :
                     {-1, std::numeric_limits<std::int32_t>::min(), 100000000, 257}) {
                    // 257 is out of range for models alone; other tables may be longer, as the
                    // file with 300 joints above shows.
                    if (bad == 257 && kindInfo(b.Kind).locator != Locator::PolygonModels)
                        continue;
                    auto m = src.bytes;
                    formats::pokeU32(m, static_cast<std::size_t>(b.CountOffset),
                                     static_cast<std::uint32_t>(bad));
                    mutations.push_back({e.state->BlockNames[static_cast<std::size_t>(i - 1)] +
                                             " count " + std::to_string(bad),
                                         m});
                }
            }
        }
        // A cut at the full length would be the undamaged file, which must not be expected to
        // fail.
        for (const auto cut : cuts)
            if (cut >= 0 && cut < static_cast<std::int32_t>(src.bytes.size()))
                mutations.push_back({"cut at " + std::to_string(cut),
                                     src.bytes.substr(0, static_cast<std::size_t>(cut))});
        // A model whose data size is negative.
        const int pol = e.blockOf(e.file().Kind == KindHxm ? "POLYGON_MODELS+" : "POLYGON_MODELS");
        {
            auto m = src.bytes;
            // An HXM record has its replacement number in front, so the header begins 4 bytes
            // later. The size field is then at header + 4, and the value written there reads as
            // -16.
            const auto header = e.file().Kind == KindHxm
                                    ? ElementOffset(*e.state, e.block(pol), 0) + 4
                                    : ElementOffset(*e.state, e.block(pol), 0);
            formats::pokeU32(m, static_cast<std::size_t>(header + 4), 0xFFFFFFF0u);
            mutations.push_back({"negative model data size", m});
        }

        for (const auto& m : mutations) {
            e.reporter.boxes.clear();
            testing::writeFile(Engine::dir() / src.name, m.bytes);
            // A reparse keeps the listed entry with its kind and description. Opening the file
            // anew would start from an entry without them, and the comparison with the snapshot
            // would fail.
            e.reparse();
            EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox}) << src.name << ": " << m.what;
            EXPECT_EQ(Snapshot::of(e), before) << src.name << ": " << m.what;
        }
    }
}

// A random change may be harmless or fatal, so the outcome is not fixed. Either the box appears,
// or every located block has to lie inside the file and one element has to be extracted without a
// word.
TEST_F(ParserTest, SeededCorruptionsAreParsedInsideTheFileOrRefused)
{
    const std::pair<const char*, std::string> sources[] = {{"D.HAM", makeHam(HamDescription{})},
                                                           {"X.HAM", makeVham(VhamDescription{})},
                                                           {"L.HXM", makeHxm(HxmDescription{})}};
    const std::uint32_t extremes[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 257u, 100000u, 3u};
    // With a fixed seed this generator yields the same sequence on every platform, so a failure
    // can be repeated. An extra draw anywhere in the loop changes all mutations after it.
    std::mt19937 rng(20261217);
    for (const auto& [name, good] : sources) {
        int refused = 0;
        int parsed = 0;
        for (int round = 0; round < 200; ++round) {
            auto bytes = good;
            std::string how;
            const auto at = rng() % bytes.size();
            switch (rng() % 3) {
            case 0: {
                // Rounded down to a multiple of 4 and held 4 bytes from the end, so the write
                // stays inside: with 10 bytes, position 9 becomes 8 and then 6.
                const auto offset = std::min<std::size_t>(at & ~std::size_t{3}, bytes.size() - 4);
                const auto value = extremes[rng() % std::size(extremes)];
                formats::pokeU32(bytes, offset, value);
                how = "Int32 " + std::to_string(value) + " at " + std::to_string(offset);
                break;
            }
            case 1:
                // The position is below the size, so this always shortens the file, possibly to
                // nothing.
                bytes.resize(at);
                how = "cut to " + std::to_string(at);
                break;
            default:
                // The drawn byte can equal the old one; the file is then unchanged and simply
                // counts as parsed.
                bytes[at] = static_cast<char>(rng());
                how = "byte at " + std::to_string(at);
                break;
            }
            SCOPED_TRACE(std::string(name) + ": " + how);
            e.reporter.boxes.clear();
            ASSERT_TRUE(e.open(name, bytes));
            if (!e.reporter.boxes.empty()) {
                EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox});
                ++refused;
                continue;
            }
            ++parsed;
            // Sizes and ends are compared in 64 bits, so an offset near the Int32 limit cannot
            // wrap and pass as small.
            const auto size = static_cast<std::int64_t>(bytes.size());
            for (int i = 1; i <= e.state->NumBlocks; ++i) {
                const auto& b = e.block(i);
                const auto kind = e.state->BlockNames[static_cast<std::size_t>(i - 1)];
                ASSERT_GE(b.Count, 0) << kind;
                ASSERT_GE(b.TableOffset, 8) << kind;
                // Single records have no stored end; the check of the last element below covers
                // them.
                if (b.EndOffset != -1) {
                    ASSERT_LE(b.TableOffset, b.EndOffset) << kind;
                    ASSERT_LE(b.EndOffset, size) << kind;
                }
                // The last element of every block lies inside the file.
                if (b.Count > 0) {
                    const int last = b.Count - 1;
                    std::int64_t length = b.ElementSize;
                    // ElementSize is a marker here and not a length, so it is replaced; for HXM
                    // model records it is the fixed part and is added to.
                    if (b.ElementSize == VariableSize)
                        length = e.state->ModelDataSize[static_cast<std::size_t>(last)];
                    else if (b.ElementSize == HxmPolygonRecordSize)
                        length += e.state->ModelDataSize[static_cast<std::size_t>(last)] + 8;
                    const std::int64_t from = ElementOffset(*e.state, b, last);
                    ASSERT_GE(from, 8) << kind;
                    ASSERT_LE(from + length, size) << kind;
                }
            }
            // And one of them comes out whole.
            const int block =
                1 + static_cast<int>(rng() % static_cast<unsigned>(e.state->NumBlocks));
            // An empty block has no last element to extract, as Count - 1 would be -1.
            if (e.block(block).Count > 0) {
                EXPECT_TRUE(Rasq_ExtractFile(*e.state, e.file(), block, e.block(block).Count - 1,
                                             (Engine::dir() / "probe.el").string()))
                    << block;
            }
            EXPECT_TRUE(e.reporter.boxes.empty());
        }
        // The mutations reach both outcomes, so neither branch goes untested.
        EXPECT_GT(refused, 0) << name;
        EXPECT_GT(parsed, 0) << name;
    }
}

TEST_F(ParserTest, FileInsideAnArchiveIsReadAtItsOffsetAndNotPastItsEnd)
{
    const auto hxm = makeHxm(HxmDescription{});
    const auto hog = makeHog({{"README.TXT", "hello"}, {"LEVEL1.HXM", hxm}});
    ASSERT_TRUE(e.open("MISSION.HOG", hog));
    ASSERT_EQ(e.state->FileCount, 1);
    // The archive's signature takes 3 bytes and each entry header 17, so behind the 5 bytes of
    // text the data begins at 42.
    EXPECT_EQ(e.file().HogOffset, 3 + 17 + 5 + 17);
    EXPECT_TRUE(e.reporter.boxes.empty());
    EXPECT_EQ(e.file().Kind, KindHxm);
    // Block offsets count from the start of the archive and not of the entry: 42 + 8 = 50.
    EXPECT_EQ(e.block(1).CountOffset, e.file().HogOffset + 8);
    EXPECT_EQ(RealElementNumber(*e.state, e.block(3), 1), 8);

    // The entry claims fewer bytes than its blocks need; the bytes behind it are another entry.
    auto cut = hxm.substr(0, hxm.size() - 2);
    // The entry lacks its last 2 bytes, but the archive goes on with another header and 64 more. A
    // parser that checked against the archive's size would read into them and accept the file.
    const auto hog2 = makeHog({{"LEVEL1.HXM", cut}, {"PAD.TXT", std::string(64, 'x')}});
    ASSERT_TRUE(e.open("MISSION.HOG", hog2));
    EXPECT_EQ(e.reporter.boxes, std::vector<Box>{InvalidBox});
}

} // namespace
} // namespace corvane::rasq::test
