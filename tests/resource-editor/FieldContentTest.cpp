// The shipped field descriptions (ham.lst), value lists (ham.dsc) and preview lines (ham.prv):
// every layout adds up to its record, every reference resolves, every preview field lies on a
// field of its record; and the preview lines of generated files.
#include "EngineHarness.h"

#include "corvane/rasq/ElementPreview.h"
#include "corvane/rasq/FieldModel.h"
#include "corvane/support/Procedures.h"

#include <QRegularExpression>

#include <set>

namespace corvane::rasq::test {
namespace {

using testing::readFile;
using testing::writeFile;

const std::filesystem::path Resources(CORVANE_RESOURCES_DIR);

struct Layout
{
    std::string type;    // the ham.fmt type section
    std::string kind;    // block kind
    std::string section; // ham.lst structure section
};

// Every block line of every file type in ham.fmt.
std::vector<Layout> layouts()
{
    const auto fmt = IniText::parse(readFile(Resources / "ham.fmt"));
    std::vector<Layout> out;
    for (const char* type : {"HAMtype_ham", "HAMtype_vhm", "HAMtype_hxm"}) {
        const auto n = support::leadingInteger(fmt.value(type, "NumBlocks"));
        for (int i = 1; i <= n; ++i) {
            support::FieldList f;
            support::SplitList(fmt.value(type, "Block" + std::to_string(i)), f);
            out.push_back({type, f[1], f[2]});
        }
    }
    return out;
}

bool editable(const Layout& l)
{
    return l.section != "MODEL_DATA" && l.section != "POLYGON_MODELS+";
}

std::int32_t structSize(const std::string& kind)
{
    const auto lst = IniText::parse(readFile(Resources / "ham.lst"));
    return static_cast<std::int32_t>(support::leadingInteger(lst.value("StructSizes", kind)));
}

class FieldContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(StructureText::load(*e.state, text));
    }
    // The rows of section over a zero-filled element of size bytes.
    std::unique_ptr<ElementRows> rowsOf(const std::string& section, std::int32_t size,
                                        std::string& message)
    {
        const std::string zeros(static_cast<std::size_t>(size), '\0');
        auto rows = makeElementRows();
        rows->EndOffset = size;
        std::int16_t counter = 1;
        message = loadStructureFrom(*e.state, text, formats::ByteReader(zeros), *rows, section, 0,
                                    0, counter)
                      .error();
        return rows;
    }
    Engine e;
    StructureText text;
};

TEST_F(FieldContent, EveryEditableLayoutAddsUpToItsRecord)
{
    int checked = 0;
    for (const auto& l : layouts()) {
        if (!editable(l))
            continue;
        SCOPED_TRACE(l.type + " " + l.kind + " [" + l.section + "]");
        const auto size = structSize(l.kind);
        ASSERT_GT(size, 0);
        ASSERT_NE(text.fieldLines(l.section), nullptr) << "no structure section";
        std::string message;
        const auto rows = rowsOf(l.section, size, message);
        EXPECT_EQ(message, "");
        EXPECT_EQ(rows->RowsPastEnd, 0);
        std::int64_t top = 0;
        for (int i = 0; i < rows->RowCount; ++i) {
            const auto& r = rows->Rows[static_cast<std::size_t>(i)];
            if (BranchDepth(r.Name) == 0) {
                EXPECT_EQ(r.Offset, top) << r.Name << ": fields follow each other";
                top += r.Size;
            }
        }
        EXPECT_EQ(top, size) << "the layout's fields must fill the record exactly";
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST_F(FieldContent, EveryBranchIsFilledExactlyByItsSubFields)
{
    for (const auto& l : layouts()) {
        if (!editable(l))
            continue;
        std::string message;
        const auto rows = rowsOf(l.section, structSize(l.kind), message);
        for (int i = 0; i < rows->RowCount; ++i) {
            const auto& branch = rows->Rows[static_cast<std::size_t>(i)];
            if (!branch.HasChildren)
                continue;
            SCOPED_TRACE("[" + l.section + "] " + branch.Name + " (" + branch.Type + ")");
            const auto depth = BranchDepth(branch.Name);
            std::int64_t at = branch.Offset;
            int children = 0;
            for (int j = i + 1; j < rows->RowCount; ++j) {
                const auto& c = rows->Rows[static_cast<std::size_t>(j)];
                const auto d = BranchDepth(c.Name);
                if (d <= depth)
                    break;
                if (d == depth + 1) {
                    EXPECT_EQ(c.Offset, at) << c.Name;
                    at += c.Size;
                    ++children;
                }
            }
            EXPECT_GT(children, 0) << "a branch without a layout";
            EXPECT_EQ(at - branch.Offset, branch.Size) << "[SubBlocks_Sizes] and the layout differ";
        }
    }
}

TEST_F(FieldContent, EveryFieldLineNamesAKnownTypeAndAnExistingList)
{
    const auto dsc = IniText::parse(readFile(Resources / "ham.dsc"));
    const auto lst = IniText::parse(readFile(Resources / "ham.lst"));
    const std::set<std::string> sizeSections = {"StructSizes", "SubBlocks_Sizes"};
    for (const auto& name : text.sectionNames()) {
        if (sizeSections.count(name))
            continue;
        for (const auto& line : *text.fieldLines(name)) {
            SCOPED_TRACE("[" + name + "] " + line);
            support::FieldList f;
            support::SplitList(line, f);
            EXPECT_TRUE(support::IsFilled(f[2])) << "a field without a name";
            if (classifyType(f[1]).cls == FieldClass::Nested) {
                EXPECT_NE(text.fieldLines(f[1]), nullptr) << "a nested layout without a section";
                EXPECT_GT(support::leadingInteger(lst.value("SubBlocks_Sizes", f[1])), 0)
                    << "a nested layout without a size";
            }
            if (support::IsFilled(f[3])) {
                EXPECT_EQ(f[3], "ham.dsc");
                EXPECT_TRUE(dsc.hasSection(f[4])) << "the list " << f[4] << " is missing";
                EXPECT_FALSE(dsc.value(f[4], "Max").empty()) << f[4] << " has no Max";
            }
        }
    }
}

// --- ham.prv ---------------------------------------------------------------------------------

struct FieldReference
{
    std::int64_t offset;
    std::string type;
    std::string list;
};

std::vector<FieldReference> referencesOf(const std::string& line)
{
    std::vector<FieldReference> references;
    static const QRegularExpression reference(R"(\$([^$]*)\$)");
    auto found = reference.globalMatch(QString::fromLatin1(line.data(), qsizetype(line.size())));
    while (found.hasNext()) {
        support::FieldList f;
        support::SplitList(found.next().captured(1).toLatin1().toStdString(), f);
        references.push_back({support::leadingInteger(f[1]), f[3], f[4]});
    }
    return references;
}

TEST_F(FieldContent, EveryKindHasPreviewLinesOnFieldsOfItsRecord)
{
    const auto dsc = IniText::parse(readFile(Resources / "ham.dsc"));
    const auto all = layouts();
    for (int k = 0; k < KindCount; ++k) {
        const auto& info = kindInfo(static_cast<BlockKind>(k));
        SCOPED_TRACE(std::string(info.title));
        const auto dir = Resources.string();
        const int count = support::CountSectionEntries(dir, PreviewFile, info.title);
        EXPECT_GE(count, 1) << "no preview lines";
        EXPECT_LE(count, 4);
        // The types of the record's fields (leaves and compound values) by offset, when the
        // kind is editable.
        std::map<std::int64_t, std::set<std::string>> fieldAt;
        for (const auto& l : all) {
            if (l.kind != info.name || !editable(l))
                continue;
            std::string message;
            const auto rows = rowsOf(l.section, structSize(l.kind), message);
            for (int i = 0; i < rows->RowCount; ++i) {
                const auto& r = rows->Rows[static_cast<std::size_t>(i)];
                if (!r.HasChildren || classifyType(r.Type).compound)
                    fieldAt[r.Offset].insert(r.Type);
            }
            break;
        }
        const auto size = info.kind == BlockKind::ModelData ? 2 : structSize(info.name);
        for (int i = 1; i <= count; ++i) {
            const auto line = support::GetSectionEntry(dir, PreviewFile, info.title, i);
            const auto references = referencesOf(line);
            EXPECT_FALSE(references.empty()) << line;
            for (const auto& s : references) {
                SCOPED_TRACE(line + " at " + std::to_string(s.offset));
                const auto t = classifyType(s.type);
                EXPECT_NE(t.cls, FieldClass::Nested) << "not a field type";
                EXPECT_LE(s.offset + t.width * t.components, size) << "outside the record";
                if (!fieldAt.empty()) {
                    const auto f = fieldAt.find(s.offset);
                    ASSERT_NE(f, fieldAt.end()) << "no field begins there";
                    EXPECT_EQ(f->second.count(s.type), 1u) << "the record's field has another type";
                }
                if (!s.list.empty()) {
                    EXPECT_TRUE(dsc.hasSection(s.list)) << s.list;
                }
            }
        }
    }
}

TEST(ElementPreview, LinesReplaceFieldReferencesByValues)
{
    Engine e;
    ASSERT_TRUE(e.init());
    std::string bytes(16, '\0');
    bytes[0] = 14;
    bytes[1] = 4;
    formats::pokeU32(bytes, 12, 0x18000);
    const formats::ByteReader file(bytes);
    const struct
    {
        const char* line;
        std::int64_t base;
        const char* shown;
    } cases[] = {
        {"Fire wait $12,0,FIX$ s", 0, "Fire wait 1.500 s"},
        {"Weapon: $0,0,INT8,Weapon_Types$", 0, "Weapon: Fusion (14)"},
        {"Weapon: $1,0,INT8,Weapon_Types$", 0, "Weapon: 4"},
        {"Weapon: $0,0,INT8,Weapon_Types$", 4, "Weapon: Laser level 1 (0)"},
        {"No list entry: $1,0,INT8,Robot_Types$", 0, "No list entry: 4"},
        {"Missing list: $0,0,INT8,Nowhere$", 0, "Missing list: 14"},
        {"plain text, no fields", 0, "plain text, no fields"},
        {"Open $0,0,INT8", 0, "Open 14"},
        {"$0,0,UINT8$$12,0,FIX$", 0, "141.500"},
        {"Rounded $11.6,0,FIX$", 0, "Rounded 1.500"},
        {"Outside $100,0,INT32$.", 0, "Outside ."},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(composePreviewLine(*e.state, file, c.base, c.line), c.shown) << c.line;
}

class PreviewOfFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(e.init()); }

    // Changes bytes of the open file in place (same size: no new parse needed).
    void poke(std::int64_t at, const std::string& bytes)
    {
        auto all = readFile(plainHostPath(e.file().Path));
        all.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
        writeFile(plainHostPath(e.file().Path), all);
    }
    std::array<std::string, 5> show(int block, int element, std::vector<std::string>& sent,
                                    bool& shown)
    {
        e.state->CurrentBlock = static_cast<std::int16_t>(block);
        e.state->CurrentElement = static_cast<std::int16_t>(element);
        std::array<std::string, 5> labels{"old", "old", "old", "old", "old"};
        ShowElementPreview(*e.state, "the name", labels, shown, modelFile(),
                           [&](int c, int a, int b, int d, int f) {
                               sent.push_back(std::to_string(c) + " " + std::to_string(a) + " " +
                                              std::to_string(b) + " " + std::to_string(d) + " " +
                                              std::to_string(f));
                           });
        return labels;
    }
    static std::string modelFile() { return (Engine::dir() / "temppol4.pol").string(); }

    Engine e;
};

std::string i32(std::int32_t v)
{
    std::string s;
    formats::putI32(s, v);
    return s;
}

TEST_F(PreviewOfFiles, RobotLinesShowModelStrengthSpeedAndWeapons)
{
    ASSERT_TRUE(e.open("robots.ham", demo::makeHam(demo::HamDescription{})));
    const int b = e.blockOf("ROBOT_TYPES");
    const auto at = e.block(b).TableOffset + 480;
    poke(at + 124, std::string("\xFA\x00", 2));
    poke(at + 132, i32(10 * 65536 + 32768));
    std::string speeds;
    for (int level = 0; level < 5; ++level)
        speeds += i32((level + 1) * 65536);
    poke(at + 224, speeds);
    poke(at + 116, std::string("\x0E\xFF\x02", 3));
    const auto lines = previewFieldLines(*e.state, b, 1);
    EXPECT_EQ(lines[0], "Model: 1   Score: 250");
    EXPECT_EQ(lines[1].substr(0, 25), "Strength: 10.500   Mass: ");
    EXPECT_EQ(lines[2], "Top speed (trainee to insane): 1.000 / 2.000 / 3.000 / 4.000 / 5.000");
    EXPECT_EQ(lines[3], "Weapons: Fusion (14) and None (-1) from 2 guns");
}

// The demo a newcomer opens shows robots as the game's might be, not byte patterns that look
// like a reading fault: each robot's score, guns, weapon, strength, mass and speeds make sense.
TEST_F(PreviewOfFiles, TheDemosRobotsHavePlausibleValues)
{
    const struct
    {
        const char* file;
        std::string bytes;
        int entry; // the archive's resource file, 0 for a plain file
    } files[] = {
        {"demo.ham", demo::demoHam(), 0},
        {"demo.hog", demo::demoHog(), 1},
        {"demo.hog", demo::demoHog(), 2},
    };
    const auto fix = [](std::int32_t v) { return v / 65536.0; };
    for (const auto& f : files) {
        SCOPED_TRACE(std::string(f.file) + " " + std::to_string(f.entry));
        ASSERT_TRUE(e.open(f.file, f.bytes));
        if (f.entry) {
            e.state->CurrentFile = static_cast<std::int16_t>(f.entry);
            e.reparse();
        }
        const bool hxm = e.file().Kind == KindHxm;
        const int b = e.blockOf(hxm ? "ROBOT_TYPES+" : "ROBOT_TYPES");
        ASSERT_GT(b, 0);
        const auto& block = e.block(b);
        ASSERT_GT(block.Count, 0);
        const std::string bytes = readFile(plainHostPath(e.file().Path));
        const formats::ByteReader r(bytes);
        for (int i = 0; i < block.Count; ++i) {
            SCOPED_TRACE(i);
            const std::int64_t at = ElementOffset(*e.state, block, i) + (hxm ? 4 : 0);
            const auto score = static_cast<std::int16_t>(r.u16At(at + 124));
            const auto guns = static_cast<std::int8_t>(r.u8At(at + 118));
            const auto weapon = static_cast<std::int8_t>(r.u8At(at + 116));
            EXPECT_TRUE(score > 0 && score <= 5000) << score;
            EXPECT_TRUE(guns >= 1 && guns <= 8) << int(guns);
            EXPECT_TRUE(weapon >= 0 && weapon < 30) << int(weapon);
            EXPECT_TRUE(fix(r.i32At(at + 132)) > 0 && fix(r.i32At(at + 132)) < 1000);
            EXPECT_TRUE(fix(r.i32At(at + 136)) > 0 && fix(r.i32At(at + 136)) < 100);
            for (int level = 0; level < 5; ++level) {
                const double speed = fix(r.i32At(at + 224 + level * 4));
                EXPECT_TRUE(speed > 0 && speed < 200) << speed;
            }
            EXPECT_EQ(r.u32At(at + 476), 0xABCDu);
        }
    }
}

TEST_F(PreviewOfFiles, EveryBlockOfEveryFileTypeShowsItsLines)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } files[] = {
        {"all.ham", demo::makeHam(demo::HamDescription{})},
        {"all.vhm", demo::makeVham(demo::VhamDescription{})},
        {"all.hxm", demo::makeHxm(demo::HxmDescription{})},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(e.open(f.name, f.bytes)) << f.name;
        for (int b = 1; b <= e.state->NumBlocks; ++b) {
            const auto& block = e.block(b);
            if (block.Count < 1)
                continue;
            SCOPED_TRACE(std::string(f.name) + " " + block.Title);
            const auto lines = previewFieldLines(*e.state, b, block.Count - 1);
            const int count =
                support::CountSectionEntries(e.state->DataDir, PreviewFile, block.Title);
            for (int i = 0; i < 4; ++i) {
                const auto& line = lines[static_cast<std::size_t>(i)];
                EXPECT_EQ(line.empty(), i >= count) << i;
                EXPECT_EQ(line.find('$'), std::string::npos) << line;
            }
        }
    }
}

TEST_F(PreviewOfFiles, ModelDataShowsItsFirstInstructionByName)
{
    ASSERT_TRUE(e.open("models.ham", demo::makeHam(demo::HamDescription{})));
    const auto line = previewFieldLines(*e.state, e.blockOf("MODEL_DATA"), 0)[0];
    EXPECT_TRUE(line == "First instruction: Define points (1)" ||
                line == "First instruction: Define points from (7)")
        << line;
}

TEST_F(PreviewOfFiles, HxmRecordsShowTheNumberTheyReplace)
{
    ASSERT_TRUE(e.open("level.hxm", demo::makeHxm(demo::HxmDescription{})));
    EXPECT_EQ(previewFieldLines(*e.state, e.blockOf("ROBOT_TYPES+"), 1)[0].substr(0, 26),
              "Replaces robot 9   Model: ");
    EXPECT_EQ(previewFieldLines(*e.state, e.blockOf("POLYGON_MODELS+"), 2)[0], "Replaces model 20");
}

TEST_F(PreviewOfFiles, APolygonModelIsSentToThePreviewAnythingElseShrinksIt)
{
    ASSERT_TRUE(e.open("models.ham", demo::makeHam(demo::HamDescription{})));
    std::vector<std::string> sent;
    bool shown = false;
    auto labels = show(e.blockOf("POLYGON_MODELS"), 1, sent, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(sent, std::vector<std::string>{"127 0 0 0 0"});
    EXPECT_EQ(labels[0], "the name");
    EXPECT_EQ(readFile(modelFile()).substr(0, 4), "HMEL");

    sent.clear();
    labels = show(e.blockOf("WEAPON_TYPES"), 0, sent, shown);
    EXPECT_FALSE(shown);
    EXPECT_EQ(sent, std::vector<std::string>{"501 0 0 0 0"});
    EXPECT_EQ(labels[1].substr(0, 8), "Render: ");

    sent.clear();
    shown = true;
    labels = show(0, 0, sent, shown);
    EXPECT_TRUE(sent.empty()) << "no block: nothing is sent";
    EXPECT_TRUE(shown) << "and the flag is left";
    EXPECT_EQ(labels[0], "the name");
    EXPECT_EQ(labels[1], "old");
}

TEST_F(PreviewOfFiles, AKindWithTwoLinesLeavesTheOthersEmpty)
{
    const auto dir = testing::sandboxRoot() / "prv2";
    for (const char* name : {"ham.fmt", "ham.lst", "ham.dsc"})
        writeFile(dir / name, readFile(Resources / name));
    writeFile(dir / "ham.prv", "[Weapon_Types]\n; a comment\nOne $0,0,INT8$\n\nTwo\n");
    Engine own(dir.string());
    ASSERT_TRUE(own.init());
    ASSERT_TRUE(own.open("w.ham", demo::makeHam(demo::HamDescription{})));
    const auto lines = previewFieldLines(*own.state, own.blockOf("WEAPON_TYPES"), 0);
    EXPECT_EQ(lines[0].substr(0, 4), "One ");
    EXPECT_EQ(lines[1], "Two");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    // No section for a kind: every line empty.
    for (const auto& l : previewFieldLines(*own.state, own.blockOf("ROBOT_TYPES"), 0))
        EXPECT_EQ(l, "");
}

} // namespace
} // namespace corvane::rasq::test
