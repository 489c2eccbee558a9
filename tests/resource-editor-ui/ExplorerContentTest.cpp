/*
 * Opens generated demo files through a Harness and compares the tree nodes, list rows and property
 * sheets with expected values. A generator builds the bytes, open parses them into the state, and
 * the functions under test turn that state into plain rows and nodes. Block and file numbers count
 * from 1, while rows, elements and the Blocks vector count from 0, so an index often needs a shift
 * by one. Expected offsets are taken from the parsed state, so they follow the generated layout.
 */
#include "UiHarness.h"

#include "corvane/rasq/ui/ExplorerContent.h"
#include "corvane/rasq/ui/NodeKeys.h"

#include <fstream>

using namespace corvane::rasq;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace t = corvane::testing;
namespace d = corvane::demo;

namespace {

// Asks the generator for the byte count, so a size expectation follows the demo model data. Points
// and seed must match those the file was generated with.
std::string modelSize(int points, int seed = 0)
{
    return std::to_string(d::modelByteCode(points, seed).size());
}

// The result refers into the caller's vector, so that vector must outlive it. On a miss the test
// is marked failed but goes on, and the static empty row keeps the returned reference valid.
const ListRow& rowNamed(const std::vector<ListRow>& rows, const std::string& text)
{
    for (const auto& r : rows)
        if (r.text == text)
            return r;
    static const ListRow none{};
    ADD_FAILURE() << "no row " << text;
    return none;
}

} // namespace

TEST(ExplorerContent, AHamFileHangsItsBlocksUnderTheFileNodeAndScrollsToTheLast)
{
    Harness h;
    ASSERT_TRUE(h.open("DESCENT2.HAM", d::makeHam({})));
    const auto nodes = buildTreeNodes(h.state(), 0);
    // One node for the file and one for each block, so a block's number is also its node index:
    // Block1 is nodes[1].
    ASSERT_EQ(static_cast<int>(nodes.size()), 1 + h.state().NumBlocks);
    EXPECT_EQ(nodes[0].key, "Root01!Root");
    EXPECT_EQ(nodes[0].parentKey, "");
    EXPECT_EQ(nodes[0].text, "DESCENT2.HAM");
    EXPECT_EQ(nodes[0].picture, FilePicture);
    EXPECT_EQ(nodes[1].key, "Root01!Block1");
    EXPECT_EQ(nodes[1].parentKey, "Root01!Root");
    EXPECT_EQ(nodes[1].text, "TEXTURES_1 (4)");
    EXPECT_EQ(nodes[1].picture, 1);
    // Usable as a node index without a shift, because the file node takes index 0.
    const int models = h.blockOf("POLYGON_MODELS");
    EXPECT_EQ(nodes[static_cast<std::size_t>(models)].text, "POLYGON_MODELS (2)");
    EXPECT_EQ(nodes[static_cast<std::size_t>(models)].picture, 10);
    EXPECT_TRUE(nodes.back().scrollTo);
    EXPECT_EQ(h.state().CurrentFile, 1);
}

TEST(ExplorerContent, AnArchiveGetsItsNodeAndTheCurrentFileIsParsedLast)
{
    Harness h;
    ASSERT_TRUE(h.open("DEMO.HOG", d::makeHog({{"ONE.HXM", d::makeHxm({})},
                                               {"README.TXT", "text"},
                                               {"TWO.HAM", d::makeHam({})}})));
    // The archive has three entries, but README.TXT is not a resource file and is not counted.
    ASSERT_EQ(h.state().FileCount, 2);
    // The second argument is the file to come back to. Building the tree visits the other file
    // too, which would otherwise leave TWO.HAM's tables in the state.
    const auto nodes = buildTreeNodes(h.state(), 1);
    EXPECT_EQ(nodes[0].key, "HOG!");
    EXPECT_EQ(nodes[0].text, (Harness::dir() / "DEMO.HOG").string());
    EXPECT_EQ(nodes[1].key, "Root01!Root");
    EXPECT_EQ(nodes[1].parentKey, "HOG!");
    // The remembered file is parsed again, so its tables are the current ones.
    EXPECT_EQ(h.state().CurrentFile, 1);
    // The type section shows whose tables are loaded: this is the one for ONE.HXM.
    EXPECT_EQ(h.state().TypeSection, "HAMtype_hxm");
    const auto rows = archiveRows(h.state());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "ONE.HXM");
    EXPECT_EQ(rows[0].cells[0], "HXM Version 1");
    EXPECT_EQ(rows[0].cells[1], std::to_string(h.state().Files[0].HogOffset));
    EXPECT_EQ(rows[0].cells[2], "");
    EXPECT_EQ(rows[1].text, "TWO.HAM");
    EXPECT_EQ(rows[1].cells[0], "HAM Version 3");
}

TEST(ExplorerContent, AnHxmFileShowsItsAnalysisNodesAndItsBlocksUnderAdvanced)
{
    Harness h;
    ASSERT_TRUE(h.open("LEVEL.HXM", d::makeHxm({})));
    const auto nodes = buildTreeNodes(h.state(), 0);
    // The file node, four analysis nodes and at least one block; nodes[5] is read below.
    ASSERT_GE(nodes.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Root01!Robots", "Robots (2)"},
        {"Root01!Others", "Others (1)"},
        {"Root01!Errors", "Errors (0)"},
        {"Root01!Advanced", "_Advanced"}};
    // Shifted by one because nodes[0] is the file itself.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(nodes[i + 1].key, expected[i].first);
        EXPECT_EQ(nodes[i + 1].text, expected[i].second);
        EXPECT_EQ(nodes[i + 1].parentKey, "Root01!Root");
        EXPECT_EQ(nodes[i + 1].picture, 6); // the robot picture
    }
    // The scroll target is the last analysis node, not the last block as in a HAM file.
    EXPECT_TRUE(nodes[4].scrollTo);
    EXPECT_EQ(nodes[5].parentKey, "Root01!Advanced");
    EXPECT_FALSE(nodes.back().scrollTo);
}

TEST(ExplorerContent, BlockListShowsCountsOffsetsAndSizes)
{
    Harness h;
    ASSERT_TRUE(h.open("DESCENT2.HAM", d::makeHam({})));
    const auto rows = fileBlockRows(h.state());
    ASSERT_EQ(static_cast<int>(rows.size()), h.state().NumBlocks);
    const auto& textures = rowNamed(rows, "TEXTURES 1");
    EXPECT_EQ(textures.cells[0], "4 Elements");
    EXPECT_EQ(textures.cells[1], std::to_string(h.state().Blocks[0].TableOffset));
    EXPECT_EQ(textures.picture, 1);
    // A HAM model record is 734 bytes, while the model data block has no common element size.
    EXPECT_EQ(rowNamed(rows, "POLYGON MODELS").cells[2], "734 bytes");
    EXPECT_EQ(rowNamed(rows, "MODEL DATA").cells[2], "Varies");
    EXPECT_EQ(rowNamed(rows, "ROBOT TYPES").cells[2], "480 bytes");

    Harness x;
    ASSERT_TRUE(x.open("LEVEL.HXM", d::makeHxm({})));
    // In an HXM file the model's data follows its record, so the element size differs from model
    // to model. The temporary rows live until the comparison is done.
    EXPECT_EQ(rowNamed(fileBlockRows(x.state()), "POLYGON MODELS+").cells[2], "Varies");
}

TEST(ExplorerContent, ElementListNumbersElementsAsTheGameDoes)
{
    Harness h;
    ASSERT_TRUE(h.open("DESCENT2.HAM", d::makeHam({})));
    const int weapons = h.blockOf("WEAPON_TYPES");
    auto rows = blockElementRows(h.state(), weapons);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].text, "Weapon 1");
    EXPECT_EQ(rows[1].cells[0], "Laser level 2"); // ham.dsc's name
    EXPECT_EQ(rows[1].cells[2], "125 bytes");
    EXPECT_EQ(rows[1].picture, 2);
    const auto& block = h.state().Blocks[static_cast<std::size_t>(weapons - 1)];
    // Records follow each other without a gap, so element 2 lies 2 * 125 = 250 bytes behind the
    // table's start.
    EXPECT_EQ(rows[2].cells[1], std::to_string(block.TableOffset + 2 * 125));

    const int robots = h.blockOf("ROBOT_TYPES");
    rows = blockElementRows(h.state(), robots);
    // Without a name in ham.dsc an element is its kind and number, as in every list; the
    // caption, all the icon views show, names it so whether it is named or not.
    EXPECT_EQ(rows[0].cells[0], "Robot 0");
    EXPECT_EQ(rows[0].text, "Robot 0");
    // Joints must not borrow the robots' caption: their text is the same as their name cell.
    rows = blockElementRows(h.state(), h.blockOf("ROBOT_JOINTS"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].text, rows[0].cells[0]);
    EXPECT_NE(rows[0].text, "Robot 0");

    const int data = h.blockOf("MODEL_DATA");
    rows = blockElementRows(h.state(), data);
    ASSERT_EQ(rows.size(), 2u);
    // Model data has no fixed size, so both the size and the offset are looked up for the single
    // model. Model 1 was generated with 5 points and seed 1.
    EXPECT_EQ(rows[1].cells[2], modelSize(5, 1) + " bytes");
    EXPECT_EQ(rows[1].cells[1], std::to_string(h.state().ModelDataOffset[1]));
}

TEST(ExplorerContent, VhamAndHxmElementsCarryTheirGameNumbers)
{
    Harness v;
    ASSERT_TRUE(v.open("EXTRA.V-H", d::makeVham({})));
    const int weapons = v.blockOf("WEAPON_TYPES");
    auto rows = blockElementRows(v.state(), weapons);
    ASSERT_FALSE(rows.empty());
    // ham.fmt gives the V-HAM weapons the base 62.
    EXPECT_EQ(rows[0].text, "Weapon 62");
    // The game number is the base plus the position: 62 + 1 = 63.
    EXPECT_EQ(rows[1].text, "Weapon 63");
    EXPECT_EQ(rows[1].cells[0], "Robot Vertigo fireball"); // the name of game number 63

    Harness h;
    ASSERT_TRUE(h.open("LEVEL.HXM", d::makeHxm({})));
    const int models = h.blockOf("POLYGON_MODELS+");
    rows = blockElementRows(h.state(), models);
    ASSERT_EQ(rows.size(), 3u);
    // The number comes from the replacement number in the record, not from the position: rows 0
    // and 2 are models 7 and 20.
    EXPECT_EQ(rows[0].text, "Model 7");
    EXPECT_EQ(rows[2].text, "Model 20");
    // Record and model data, without a unit.
    EXPECT_EQ(rows[1].cells[2], std::to_string(std::stoi(modelSize(4, 1)) + 746));
    // The model's data starts right behind its 738-byte record, so stepping back 738 bytes from
    // the data gives the element's offset.
    EXPECT_EQ(rows[0].cells[1], std::to_string(h.state().ModelDataOffset[0] - 738));
}

TEST(ExplorerContent, AnalysisListsOfAnHxmFile)
{
    Harness h;
    const auto hxm = d::makeHxm({});
    ASSERT_TRUE(h.open("LEVEL.HXM", hxm));
    // Robot 5's weapons: laser level 1 and 2 (record offset 116, behind the replacement number).
    const auto offset = ElementOffset(h.state(), h.state().Blocks[0], 0) + 120;
    {
        // Opening for both reading and writing keeps the existing content; output alone would
        // empty the file. The enclosing braces close the stream, so the bytes are on disk before
        // the rows are built.
        std::fstream f(Harness::dir() / "LEVEL.HXM",
                       std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        // The length is passed because the first byte is zero. Weapon numbers 0 and 1 are the
        // names "Laser level 1" and "Laser level 2" expected below.
        f.write("\x00\x01", 2);
    }
    const auto robots = replacedRobotRows(h.state());
    ASSERT_EQ(robots.size(), 2u);
    // Each row is told apart by the robot it replaces: ham.dsc names none, so kind and number.
    EXPECT_EQ(robots[0].text, "Robot 5");
    EXPECT_EQ(robots[1].text, "Robot 9");
    // Robot 5: its model 7 is replaced and has the simpler model 8, also replaced.
    EXPECT_EQ(robots[0].cells,
              (std::vector<std::string>{"Complete new robot w/ lores", "Laser level 1",
                                        "Laser level 2", "Avail."}));
    // Robot 9's model 8 is a simpler model, not one of its own: only its behaviour is replaced.
    EXPECT_EQ(robots[1].cells[0], "Modified behaviour");
    EXPECT_EQ(robots[1].cells[3], "None");

    const auto others = otherModelRows(h.state());
    // Of the models 7, 8 and 20, the first belongs to robot 5 and the second is its simpler
    // version, so one is left over.
    ASSERT_EQ(others.size(), 1u); // model 20
    EXPECT_EQ(others[0].text, "Model 20");
    EXPECT_EQ(others[0].cells, (std::vector<std::string>{"", "None"}));

    // A file without errors still gives one row with this text, so the row count is not the error
    // count; the tree node shows 0.
    EXPECT_EQ(errorRows(h.state())[0].text, "No errors :)");
}

TEST(ExplorerContent, DuplicateReplacementsShowInTheErrorsList)
{
    Harness h;
    d::HxmDescription twice;
    // Three records that all replace robot 5, with different models.
    twice.robots = {{5, 7}, {5, 8}, {5, 9}};
    ASSERT_TRUE(h.open("TWICE.HXM", d::makeHxm(twice)));
    const auto rows = errorRows(h.state());
    // Three records on one number give two errors, one fewer than the records, and not one for
    // each of the three possible pairs.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Assign error");
    EXPECT_EQ(rows[0].cells[0], "ROBOT_TYPES");
    EXPECT_EQ(rows[0].cells[1], "Two elements are assigned to the same replacement element nr.");
    EXPECT_EQ(rows[0].cells[2], "Delete or reassign one of the elements in the Advanced list.");
    // The robot is listed once.
    EXPECT_EQ(replacedRobotRows(h.state()).size(), 1u);
    const auto nodes = buildTreeNodes(h.state(), 0);
    EXPECT_EQ(nodes[3].text, "Errors (2)");
}

TEST(ExplorerContent, RobotsListOfAFileWithoutRobotsIsEmpty)
{
    Harness h;
    d::HxmDescription empty;
    empty.robots = {};
    ASSERT_TRUE(h.open("EMPTY.HXM", d::makeHxm(empty)));
    // Unlike the errors list, an empty robots list has no placeholder row.
    EXPECT_TRUE(replacedRobotRows(h.state()).empty());
    EXPECT_EQ(buildTreeNodes(h.state(), 0)[1].text, "Robots (0)");
}

TEST(ExplorerContent, PropertySheetTexts)
{
    Harness h;
    ASSERT_TRUE(h.open("DESCENT2.HAM", d::makeHam({})));
    auto& s = h.state();
    const auto dir = Harness::dir().string() + "/";

    const auto file = fileSheet(s);
    EXPECT_EQ(file.title, "File Details");
    EXPECT_EQ(file.rows[0].value, dir);
    // For a plain file both name rows show the file; for an archive entry they differ, the archive
    // first and the entry second.
    EXPECT_EQ(file.rows[1].value, "DESCENT2.HAM");
    EXPECT_EQ(file.rows[2].value, "DESCENT2.HAM");
    EXPECT_EQ(file.rows[4].caption, "Type:");
    EXPECT_EQ(file.rows[4].value, "HAM");
    EXPECT_EQ(file.rows[5].value, "3");
    EXPECT_EQ(file.rows[7].value, std::to_string(s.NumBlocks));
    EXPECT_EQ(file.header, "DESCENT2.HAM ");

    const int ship = h.blockOf("SINGLE_PLAYER_SHIP");
    const auto block = blockSheet(s, ship);
    const auto& b = s.Blocks[static_cast<std::size_t>(ship - 1)];
    EXPECT_EQ(block.rows[4].value, "SINGLE_PLAYER_SHIP");
    EXPECT_EQ(block.rows[5].value, "1");
    EXPECT_EQ(block.rows[8].value, "Single Element");
    EXPECT_EQ(block.rows[10].caption, "Offset to end:");
    // The block has one element, so its end is the table's start plus one element size.
    EXPECT_EQ(block.rows[10].value, std::to_string(b.TableOffset + b.ElementSize));
    EXPECT_EQ(block.header, "SINGLE_PLAYER_SHIP ");
    EXPECT_EQ(blockSheet(s, h.blockOf("MODEL_DATA")).rows[6].value, "Varies");

    const int weapons = h.blockOf("WEAPON_TYPES");
    auto element = elementSheet(s, weapons, 2);
    // The element number counts from 0 and the total does not, so the last of three reads "2 of
    // 3".
    EXPECT_EQ(element.rows[5].value, "2 of 3");
    EXPECT_EQ(element.rows[6].value, "2");
    EXPECT_EQ(element.rows[7].value, "Laser level 3");
    EXPECT_EQ(element.rows[8].value, "125 bytes");
    EXPECT_EQ(element.header, "Laser level 3 ");
    element = elementSheet(s, h.blockOf("ROBOT_TYPES"), 1);
    // The sheet leaves a missing name empty and puts the number in the header, where the list
    // would show "Robot 1".
    EXPECT_EQ(element.rows[7].value, "");
    EXPECT_EQ(element.header, "Element #1");
    element = elementSheet(s, h.blockOf("MODEL_DATA"), 1);
    EXPECT_EQ(element.rows[8].value, modelSize(5, 1) + " bytes");
}

TEST(ExplorerContent, PropertySheetsOfAnArchiveEntryNameArchiveAndEntry)
{
    Harness h;
    ASSERT_TRUE(h.open("DEMO.HOG", d::makeHog({{"ONE.HXM", d::makeHxm({})}})));
    const auto sheet = fileSheet(h.state());
    EXPECT_EQ(sheet.rows[1].value, "DEMO.HOG");
    EXPECT_EQ(sheet.rows[2].value, "ONE.HXM");
    // An HXM model record is 738 bytes in both sheets.
    const int models = h.blockOf("POLYGON_MODELS+");
    // The sheets give the record alone, while the block list says "Varies" because it counts the
    // model data too.
    EXPECT_EQ(blockSheet(h.state(), models).rows[6].value, "738 bytes");
    EXPECT_EQ(elementSheet(h.state(), models, 0).rows[8].value, "738 bytes");
}
