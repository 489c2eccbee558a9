// The element field editor's decisions without its windows: elements of generated and real
// files loaded and written back, the grid's branches, the protection, the close decision and
// the value chooser's list and entry check.
#include "EngineHarness.h"

#include "corvane/rasq/ElementEditing.h"

#include <cstdlib>

namespace corvane::rasq::test {
namespace {

using testing::readFile;
using testing::writeFile;

// Every element of every editable block of the open file, loaded as the editor loads it.
template <class Visit> void forEveryElement(Engine& e, Visit visit)
{
    // Block numbers start at 1, so the loop includes NumBlocks itself; element numbers start at 0.
    for (int b = 1; b <= e.state->NumBlocks; ++b) {
        const auto section = blockSection(*e.state, b);
        // Blocks whose section has no editable fields, such as the model data, are passed over, so
        // visitors never see them.
        if (!sectionEditable(section))
            continue;
        const auto block = e.block(b);
        for (std::int32_t n = 0; n < block.Count; ++n) {
            // A new table for each element keeps rows of the element before from showing up in
            // this one.
            auto rows = makeElementRows();
            // The error text is handed to the visitor instead of being checked here, so the
            // visitor can report it together with its own block and element label.
            const auto message =
                loadElementRows(*e.state, *rows, section, static_cast<std::int16_t>(n), block.Count,
                                block.TableOffset, block.ElementSize)
                    .error();
            visit(b, n, section, *rows, message);
        }
    }
}

// Loads every element, checks its rows lie inside it, re-enters every value as the edit box
// would and saves: the file must stay byte-identical.
void expectEveryElementRoundTrips(Engine& e, const std::string& label)
{
    // The copy is taken before the first save and compared after the last one, so a wrong byte
    // written by the save of any element shows up at the end.
    const auto path = plainHostPath(e.file().Path);
    const auto before = readFile(path);
    int elements = 0;
    forEveryElement(e, [&](int b, std::int32_t n, const std::string& section, ElementRows& rows,
                           const std::string& message) {
        SCOPED_TRACE(label + " block " + std::to_string(b) + " [" + section + "] element " +
                     std::to_string(n));
        EXPECT_EQ(message, "");
        EXPECT_EQ(rows.RowsPastEnd, 0);
        EXPECT_GT(rows.RowCount, 0);
        for (int i = 0; i < rows.RowCount; ++i) {
            auto& r = rows.Rows[static_cast<std::size_t>(i)];
            EXPECT_GE(r.Offset, rows.StartOffset) << r.Name;
            // EndOffset is the first byte behind the element: a field may end exactly there but
            // not reach further.
            EXPECT_LE(r.Offset + r.Size, rows.EndOffset) << r.Name;
            double v = 0;
            // Rows that head a branch and values that are not numbers keep their text. A number
            // goes through its text form and back, so any rounding in that text must still give
            // the same stored bytes.
            if (!r.HasChildren && parseNumber(r.Value, v))
                r.Value = numberText(v);
        }
        EXPECT_EQ(SaveElement(*e.state, rows).error(), "");
        ++elements;
    });
    // Without this a file in which no block is editable would pass without having tested anything.
    EXPECT_GT(elements, 0) << label;
    // Comparing to a truth value keeps a failure from printing two whole binary files.
    EXPECT_EQ(readFile(path) == before, true) << label << ": saving without a change altered it";
}

// Each test gets its own engine, started before the test body opens a file.
class ElementEditing : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(e.init()); }
    Engine e;
};

TEST_F(ElementEditing, EveryElementOfGeneratedFilesLoadsInsideItselfAndSavesUnchanged)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } files[] = {
        {"game.ham", demo::demoHam()},
        {"extra.ham", demo::makeVham(demo::VhamDescription{})},
        {"level.hxm", demo::makeHxm(demo::HxmDescription{})},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(e.open(f.name, f.bytes)) << f.name;
        expectEveryElementRoundTrips(e, f.name);
    }
}

TEST_F(ElementEditing, AFieldEditedIsInTheFileAndNothingElseChanged)
{
    ASSERT_TRUE(e.open("edit.hxm", demo::makeHxm(demo::HxmDescription{})));
    const int b = e.blockOf("ROBOT_TYPES+");
    const auto block = e.block(b);
    auto rows = makeElementRows();
    ASSERT_EQ(loadElementRows(*e.state, *rows, blockSection(*e.state, b), 1, block.Count,
                              block.TableOffset, block.ElementSize)
                  .error(),
              "");
    // The rows are searched by name with their leading blanks, which are part of the name and give
    // the level in the grid.
    FieldRow* strength = nullptr;
    FieldRow* speed = nullptr;
    for (int i = 0; i < rows->RowCount; ++i) {
        auto& r = rows->Rows[static_cast<std::size_t>(i)];
        if (r.Name == "  strength")
            strength = &r;
        // The offset picks one row out of those called "Insane": 484 skips element 0, 4 skips the
        // replacement number at the start of an HXM record, and 240 is the field's place in the
        // robot itself.
        if (r.Name == "    Insane" && r.Offset == block.TableOffset + 484 + 4 + 240)
            speed = &r;
    }
    ASSERT_NE(strength, nullptr);
    ASSERT_NE(speed, nullptr);
    const auto path = plainHostPath(e.file().Path);
    const auto before = readFile(path);
    strength->Value = "250.5";
    speed->Value = "-3";
    ASSERT_EQ(SaveElement(*e.state, *rows).error(), "");
    auto expected = before;
    std::string bytes;
    // The fields are stored as whole numbers in units of 1/65536: 250.5 becomes 250 * 65536 +
    // 32768 = 16416768, and -3 becomes -196608.
    formats::putI32(bytes, 250 * 65536 + 32768);
    formats::putI32(bytes, -3 * 65536);
    // Start of element 1. The two replacements below keep the length, so the second offset stays
    // right after the first.
    const auto at = static_cast<std::size_t>(block.TableOffset + 484);
    expected.replace(at + 4 + 132, 4, bytes.substr(0, 4));
    expected.replace(at + 4 + 240, 4, bytes.substr(4, 4));
    EXPECT_EQ(readFile(path) == expected, true);
    // Read back, the rows show the new values.
    auto again = makeElementRows();
    ASSERT_EQ(loadElementRows(*e.state, *again, blockSection(*e.state, b), 1, block.Count,
                              block.TableOffset, block.ElementSize)
                  .error(),
              "");
    // The same element of the same section gives its rows in the same order, so the row's index in
    // the first table finds it in the second. The value comes back with three decimals, whatever
    // was typed.
    EXPECT_EQ(again->Rows[static_cast<std::size_t>(strength - rows->Rows.data())].Value, "250.500");
}

TEST_F(ElementEditing, ModelDataAndHxmModelsAreNotEditable)
{
    ASSERT_TRUE(e.open("game.ham", demo::makeHam(demo::HamDescription{})));
    // The section that describes a block's fields can have a name of its own: ROBOT_TYPES is
    // described by Robot_Info.
    EXPECT_EQ(blockSection(*e.state, e.blockOf("ROBOT_TYPES")), "Robot_Info");
    EXPECT_FALSE(sectionEditable(blockSection(*e.state, e.blockOf("MODEL_DATA"))));
    EXPECT_TRUE(sectionEditable(blockSection(*e.state, e.blockOf("POLYGON_MODELS"))));
    // Block numbers on either side of the valid range give an empty section name instead of
    // reading outside the table.
    EXPECT_EQ(blockSection(*e.state, 0), "");
    EXPECT_EQ(blockSection(*e.state, e.state->NumBlocks + 1), "");
    ASSERT_TRUE(e.open("level.hxm", demo::makeHxm(demo::HxmDescription{})));
    EXPECT_FALSE(sectionEditable(blockSection(*e.state, e.blockOf("POLYGON_MODELS+"))));
}

TEST_F(ElementEditing, ElementsOfTheGameFilesLoadAndSaveUnchanged)
{
    // A variable that is set but empty counts as not set.
    if (!std::getenv("CORVANE_REAL_DATA") || !*std::getenv("CORVANE_REAL_DATA"))
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check";
    for (const auto& source : testing::realDataFiles({".ham", ".hxm", ".hog"})) {
        const auto name = source.filename().string();
        writeFile(Engine::dir() / name, readFile(source));
        // Files that cannot be loaded are skipped; the round trip is about those the engine opens.
        if (!LoadFile(*e.state, Engine::dir().string(), name))
            continue;
        // An archive can hold several resource files. CurrentFile counts from 1 and takes effect
        // with the reparse that follows.
        for (int f = 1; f <= e.state->FileCount; ++f) {
            e.state->CurrentFile = static_cast<std::int16_t>(f);
            // Boxes of the entry before must be gone, as any box left after the reparse makes the
            // loop skip this entry.
            e.reporter.boxes.clear();
            e.reparse();
            if (!e.reporter.boxes.empty())
                continue; // a file the format description does not open (see RealFiles)
            expectEveryElementRoundTrips(e, name + " " + e.file().Name);
        }
    }
}

// --- the grid's branches -----------------------------------------------------------------------

std::unique_ptr<ElementRows> rowsNamed(std::initializer_list<const char*> names)
{
    // Only the names are filled in: the tree is read from their indentation, two blanks for each
    // level.
    auto rows = makeElementRows();
    for (const char* n : names)
        rows->Rows[static_cast<std::size_t>(rows->RowCount++)].Name = n;
    return rows;
}

std::string shownNames(const ElementRows& rows, const std::vector<bool>& shown)
{
    // Joins the visible rows into one text without their indentation, so a test can compare the
    // whole grid at once.
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i])
            out += (out.empty() ? "" : ",") + trimAll(rows.Rows[i].Name);
    return out;
}

TEST(EditorRows, BranchesOpenOneLevelAndCloseEverythingBelow)
{
    // Row indexes used below: a 0, b 1, b1 2, b2 3, b21 4, b22 5, b3 6, c 7.
    const auto rows = rowsNamed({"a", "b", "  b1", "  b2", "    b21", "    b22", "  b3", "c"});
    // The second argument is the number of levels that start open: 0 shows the top rows, 1 adds
    // the children of b, and 999 opens the whole tree.
    EXPECT_EQ(shownNames(*rows, initialRowsShown(*rows, 0)), "a,b,c");
    EXPECT_EQ(shownNames(*rows, initialRowsShown(*rows, 1)), "a,b,b1,b2,b3,c");
    auto shown = initialRowsShown(*rows, 999);
    EXPECT_EQ(shownNames(*rows, shown), "a,b,b1,b2,b21,b22,b3,c");

    // The result tells whether the branch was open before the call, so closing gives true and
    // opening gives false.
    EXPECT_TRUE(toggleBranch(*rows, shown, 1)) << "b was open";
    EXPECT_EQ(shownNames(*rows, shown), "a,b,c");
    EXPECT_FALSE(toggleBranch(*rows, shown, 1));
    EXPECT_EQ(shownNames(*rows, shown), "a,b,b1,b2,b3,c") << "the sub-branch comes back closed";
    EXPECT_FALSE(toggleBranch(*rows, shown, 3));
    EXPECT_EQ(shownNames(*rows, shown), "a,b,b1,b2,b21,b22,b3,c");
    EXPECT_TRUE(toggleBranch(*rows, shown, 3));
    EXPECT_EQ(shownNames(*rows, shown), "a,b,b1,b2,b3,c");
    // A row without children, the last row and a row outside the table change nothing.
    toggleBranch(*rows, shown, 0);
    // Row 7 is the last one and row 8 the first outside; looking for children must not read behind
    // the table in either case.
    toggleBranch(*rows, shown, 7);
    EXPECT_FALSE(toggleBranch(*rows, shown, 8));
    EXPECT_FALSE(toggleBranch(*rows, shown, -1));
    EXPECT_EQ(shownNames(*rows, shown), "a,b,b1,b2,b3,c");
}

// --- protection and the close decision ---------------------------------------------------------

TEST_F(ElementEditing, ThePlayerShipAndWeaponsOfTheGameHamAreProtected)
{
    ASSERT_TRUE(e.open("game.ham", demo::makeHam(demo::HamDescription{})));
    const int ship = e.blockOf("SINGLE_PLAYER_SHIP");
    const int weapons = e.blockOf("WEAPON_TYPES");
    const int robots = e.blockOf("ROBOT_TYPES");
    EXPECT_TRUE(elementProtected(*e.state, true, ship));
    EXPECT_TRUE(elementProtected(*e.state, true, weapons));
    EXPECT_FALSE(elementProtected(*e.state, true, robots));
    EXPECT_FALSE(elementProtected(*e.state, false, weapons)) << "started with the switch";
    EXPECT_FALSE(elementProtected(*e.state, true, 0));
    // Blocks counts from 0 while block numbers start at 1, hence the -1.
    e.state->Blocks[static_cast<std::size_t>(weapons - 1)].Extension = "wea";
    EXPECT_TRUE(elementProtected(*e.state, true, weapons)) << "the extension in capitals";

    ASSERT_TRUE(e.open("extra.ham", demo::makeVham(demo::VhamDescription{})));
    EXPECT_FALSE(elementProtected(*e.state, true, e.blockOf("WEAPON_TYPES")))
        << "a V-HAM's weapons are the mission's own";
}

TEST_F(ElementEditing, ClosingWritesAsksOrRefusesByTheEditsOptionAndProtection)
{
    ASSERT_TRUE(e.open("game.ham", demo::makeHam(demo::HamDescription{})));
    const int weapons = e.blockOf("WEAPON_TYPES");
    const int robots = e.blockOf("ROBOT_TYPES");
    const Box rejected{ProtectedHeader, ProtectedMessage, "", false};
    // The order of the decisions: no change closes at once; a change to a protected block is
    // rejected whatever the option says; otherwise exactly "0" writes straight away, and
    // everything else tried here, also the empty text and " 0", asks.
    const struct
    {
        bool changed;
        bool protection;
        int block;
        const char* autoSave;
        CloseStep step;
        bool box;
    } cases[] = {
        {false, true, weapons, "0", CloseStep::Close, false},
        {true, true, weapons, "0", CloseStep::Rejected, true},
        {true, true, weapons, "1", CloseStep::Rejected, true},
        {true, false, weapons, "0", CloseStep::Write, false},
        {true, true, robots, "0", CloseStep::Write, false},
        {true, true, robots, "1", CloseStep::Ask, false},
        {true, true, robots, "", CloseStep::Ask, false},
        {true, true, robots, " 0", CloseStep::Ask, false},
    };
    for (const auto& c : cases) {
        e.reporter.boxes.clear();
        EXPECT_EQ(closeStep(*e.state, c.changed, c.protection, c.block, c.autoSave), c.step)
            << c.changed << c.protection << c.block << c.autoSave;
        // A rejection puts up its box itself, while Ask is just returned and shows nothing here.
        EXPECT_EQ(e.reporter.boxes, c.box ? std::vector<Box>{rejected} : std::vector<Box>{});
    }
}

// --- the value chooser -------------------------------------------------------------------------

TEST(ValueChooser, ListsTheNamedValuesBetweenMinAndMax)
{
    const auto dir = testing::sandboxRoot() / "chooser";
    // Each section tries one rule: in Four the name $ and the key behind Max are left out; in
    // NoBounds the missing bounds act as 0, so only key 0 is listed; Wide has names at both ends
    // of the 16-bit range; Robot_Types starts below 0 and has a single name.
    writeFile(dir / "ham.dsc", "[Four]\nMin=0\nMax=3\n0=zero\n1=one\n2=$\n3=three\n4=four\n"
                               "[NoBounds]\n0=only zero\n1=one\n"
                               "[Wide]\nMin=-40000\nMax=40000\n-32768=lowest\n32767=highest\n"
                               "[Robot_Types]\nMin=-1\nMax=2\n1=Guide\n");
    Engine e(dir.string());
    // Writes each item as its text, "=" and its tag, so one string shows the list's order, wording
    // and stored numbers.
    const auto texts = [&](const std::string& expression) {
        std::string out;
        for (const auto& item : chooserItems(*e.state, expression))
            out += item.text + "=" + std::to_string(item.tag) + ";";
        return out;
    };
    EXPECT_EQ(texts("ham.dsc,Four"), "0 - zero=0;1 - one=1;3 - three=3;");
    // The blank behind the comma is not part of the section name.
    EXPECT_EQ(texts("ham.dsc, NoBounds"), "0 - only zero=0;");
    EXPECT_EQ(texts("ham.dsc,Wide"), "-32768 - lowest=-32768;32767 - highest=32767;");
    // Robots without a name are still listed, as "Robot 0", while other sections leave unnamed
    // values out; -1 is not offered.
    EXPECT_EQ(texts("ham.dsc,Robot_Types"), "0 - Robot 0=0;1 - Guide=1;2 - Robot 2=2;");
    // A missing section or file gives an empty list, not an error.
    EXPECT_EQ(texts("ham.dsc,Missing"), "");
    EXPECT_EQ(texts("nofile.dsc,Four"), "");
}

TEST(ValueChooser, AcceptsNumbersWithinTheFieldTypesRange)
{
    std::int32_t min = 0;
    std::int32_t max = 0;
    GetTypeRange("UINT8", min, max);
    // Fractions are rounded to the nearest whole number and halves to the even one: 2.5 gives 2,
    // 3.5 gives 4 and 254.5 gives 254. 255.5 would become 256, which a UINT8 field cannot hold.
    const struct
    {
        const char* text;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"255", true, 255}, {"300", false, 0}, {"-1", false, 0},     {"0", true, 0},
        {"2.5", true, 2},   {"3.5", true, 4},  {"254.5", true, 254}, {"255.5", false, 0},
        {"abc", false, 0},  {"", false, 0},    {"1e2", true, 100},
    };
    for (const auto& c : cases) {
        // No accepted case has the value -7, so a call that accepts a text without storing its
        // number is noticed.
        std::int32_t v = -7;
        EXPECT_EQ(chooserAccepts(c.text, min, max, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// The rows of an element read from bytes in memory are those read from the file.
TEST_F(ElementEditing, RowsFromTheFilesBytesAreThoseFromTheFile)
{
    ASSERT_TRUE(e.open("rows.hxm", demo::makeHxm(demo::HxmDescription{})));
    const int b = e.blockOf("ROBOT_TYPES+");
    const auto block = e.block(b);
    const auto section = blockSection(*e.state, b);
    // This load reads the element from the open file; the one below gets the description text and
    // the file's bytes handed in.
    auto fromFile = makeElementRows();
    ASSERT_EQ(loadElementRows(*e.state, *fromFile, section, 1, block.Count, block.TableOffset,
                              block.ElementSize)
                  .error(),
              "");
    // The description text is loaded once up front and passed in, so the second load has both of
    // its inputs in memory.
    StructureText text;
    ASSERT_TRUE(StructureText::load(*e.state, text));
    const auto bytes = readFile(plainHostPath(e.file().Path));
    auto fromBytes = makeElementRows();
    ASSERT_EQ(loadElementRows(*e.state, *fromBytes, section, 1, block.Count, block.TableOffset,
                              block.ElementSize, text, formats::ByteReader(bytes))
                  .error(),
              "");
    ASSERT_GT(fromFile->RowCount, 0);
    // The loop below indexes both tables with one counter, so the counts must agree before it
    // starts.
    ASSERT_EQ(fromBytes->RowCount, fromFile->RowCount);
    EXPECT_EQ(fromBytes->EndOffset, fromFile->EndOffset);
    for (int i = 0; i < fromFile->RowCount; ++i) {
        const auto& a = fromFile->Rows[static_cast<std::size_t>(i)];
        const auto& c = fromBytes->Rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.Name, a.Name) << i;
        EXPECT_EQ(c.Offset, a.Offset) << i;
        EXPECT_EQ(c.Value, a.Value) << i;
    }
}

} // namespace
} // namespace corvane::rasq::test
