// The field model of an element: typed values, ranges, the structure reader over authored
// sections, and the write-back of changed rows.
#include "EngineHarness.h"

#include "corvane/rasq/FieldModel.h"

#include "../platform/FileSizeLimit.h"

#include <sys/stat.h>

namespace corvane::rasq::test {
namespace {

using testing::readFile;
using testing::writeFile;

std::string bytesOf(std::initializer_list<int> list)
{
    std::string s;
    for (const int b : list)
        s += static_cast<char>(b);
    return s;
}

std::string i32s(std::initializer_list<std::int32_t> values)
{
    std::string s;
    for (const auto v : values)
        formats::putI32(s, v);
    return s;
}

// A data folder of its own: the test's ham.lst (with the project's sizes) and ham.dsc.
class FieldData
{
public:
    FieldData(const std::string& lst, const std::string& dsc)
    {
        static int serial = 0;
        dir_ = testing::sandboxRoot() / ("fields" + std::to_string(++serial));
        writeFile(dir_ / "ham.lst", lst);
        writeFile(dir_ / "ham.dsc", dsc);
        engine_ = std::make_unique<Engine>(dir_.string());
    }
    RasqState& state() { return *engine_->state; }
    Engine& engine() { return *engine_; }

    // Reads section over bytes (the element is all of them) into fresh rows.
    std::unique_ptr<ElementRows> load(const std::string& section, const std::string& bytes,
                                      std::string* message = nullptr, std::int64_t end = -1)
    {
        StructureText text;
        EXPECT_TRUE(StructureText::load(state(), text));
        auto rows = makeElementRows();
        rows->EndOffset = end;
        std::int16_t counter = 1;
        auto m = loadStructureFrom(state(), text, formats::ByteReader(bytes), *rows, section, 0, 0,
                                   counter)
                     .error();
        if (message)
            *message = m;
        return rows;
    }

    // Makes bytes the open resource file (a plain file of the work folder).
    std::string open(const std::string& bytes)
    {
        const auto path = writeFile(dir_ / "element.bin", bytes).string();
        auto& s = state();
        s.FileCount = 1;
        s.CurrentFile = 1;
        s.Files[0] = FileRecord{};
        s.Files[0].Path = path;
        s.Files[0].Name = "element.bin";
        s.Files[0].HogSize = -1;
        return path;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

const std::string BasicDsc = "[Numbers]\nMin=0\nMax=9\n3=Three\n5=$\n";

// --- typed values ----------------------------------------------------------------------------

struct TypedCase
{
    const char* type;
    std::string bytes;
    const char* text;
    std::int32_t size;
};

std::ostream& operator<<(std::ostream& os, const TypedCase& c)
{
    return os << c.type << " -> " << c.text;
}

TEST(FieldModel, TypedValuesReadAsTheTypeTableShowsThem)
{
    FieldData data("[SubBlocks_Sizes]\nS=40\n", BasicDsc);
    const TypedCase cases[] = {
        {"INT8", bytesOf({0xFF}), "-1", 1},
        {"INT8", bytesOf({0x80}), "-128", 1},
        {"INT8", bytesOf({0x7F}), "127", 1},
        {"UINT8", bytesOf({0xFF}), "255", 1},
        {"INT16", bytesOf({0xFF, 0xFF}), "-1", 2},
        {"UINT16", bytesOf({0xFF, 0xFF}), "65535", 2},
        {"UINT16", bytesOf({0x40, 0x9C}), "40000", 2},
        {"INT32", i32s({-123456}), "-123456", 4},
        {"UINT32", bytesOf({0xFF, 0xFF, 0xFF, 0xFF}), "-1", 4},
        {"UINT32", i32s({2147483647}), "2147483647", 4},
        {"INT64", i32s({1, 2}), "8589934593", 8},
        {"INT64", i32s({-1, -1}), "-1", 8},
        {"UINT64", i32s({-1, -1}), "18446744073709551615", 8},
        {"FIX", bytesOf({0x00, 0x80, 0x01, 0x00}), "1.500", 4},
        {"FIX", i32s({-16384}), "-0.250", 4},
        {"FIX", i32s({1}), "0.000", 4},
        {"FIXANG", bytesOf({0x00, 0x40}), "64.000", 2},
        {"FIXANG", bytesOf({0x80, 0xFF}), "-0.500", 2},
        {"VMS_VECTOR", i32s({65536, -32768, 0}), "1.000 | -0.500 | 0.000", 12},
        {"UVL", i32s({131072, 16384, 65536}), "2.000 | 0.250 | 1.000", 12},
        {"VMS_ANGVEC", bytesOf({0x00, 0x01, 0x80, 0x00, 0x00, 0xFF}), "1.000 | 0.500 | -1.000", 6},
        {"CHAR", "A", "A", 1},
        {"CHAR", bytesOf({0}), "", 1},
        {"CHAR", bytesOf({0xE9}), "\xC3\xA9", 1},
        {"CHAR", bytesOf({0x80}), "\xE2\x82\xAC", 1},
        {"0TCHAR8", std::string("ABC\0XYZ\0", 8), "ABC", 8},
        {"0TCHAR3", "XYZ", "XYZ", 3},
        {"S", std::string(40, '\x01'), "(...)", 40},
        {"Unknown", "", "(...)", 0},
        // Bytes missing at the end of the file read as nothing; the field keeps its width.
        {"INT32", bytesOf({1, 2}), "", 4},
        {"VMS_VECTOR", i32s({65536}), "1.000 |  | ", 12},
        {"0TCHAR8", "AB", "", 8},
    };
    for (const auto& c : cases) {
        // A tail behind a whole field shows that nothing more is read.
        const auto file =
            static_cast<std::int32_t>(c.bytes.size()) >= c.size ? c.bytes + "tail" : c.bytes;
        FieldFile f{formats::ByteReader(file), 0};
        std::string description = "stale";
        std::int32_t size = -1;
        EXPECT_EQ(ReadTypedValue(data.state(), f, c.type, "", description, size), c.text) << c;
        EXPECT_EQ(size, c.size) << c;
        EXPECT_EQ(f.pos, c.size) << c << ": the file is left behind the field";
        EXPECT_EQ(description, "") << c;
    }
}

TEST(FieldModel, WrittenTypesGiveBackTheBytesTheyWereReadFrom)
{
    FieldData data("", BasicDsc);
    const struct
    {
        const char* type;
        std::string bytes;
    } cases[] = {
        {"INT8", bytesOf({0xFF})},
        {"INT8", bytesOf({0x80})},
        {"UINT8", bytesOf({0xFF})},
        {"INT16", bytesOf({0xFF, 0xFF})},
        {"INT16", bytesOf({0x00, 0x80})},
        {"UINT16", bytesOf({0xFF, 0xFF})},
        {"UINT16", bytesOf({0x40, 0x9C})},
        {"INT32", i32s({-2147483647})},
        {"INT32", i32s({42})},
        {"UINT32", i32s({2147483647})},
        {"FIX", bytesOf({0x00, 0x80, 0x01, 0x00})},
        {"FIX", i32s({-65536 * 3})},
        {"FIXANG", bytesOf({0x00, 0x40})},
        {"FIXANG", bytesOf({0x01, 0x80})},
    };
    for (const auto& c : cases) {
        FieldFile f{formats::ByteReader(c.bytes), 0};
        std::string description;
        std::int32_t size = 0;
        const auto text = ReadTypedValue(data.state(), f, c.type, "", description, size);
        std::int64_t n = 0;
        ASSERT_TRUE(storedValue(c.type, text, n)) << c.type << " " << text;
        std::string written;
        auto u = static_cast<std::uint64_t>(n);
        for (int i = 0; i < size; ++i, u >>= 8)
            written += static_cast<char>(u & 0xFF);
        EXPECT_EQ(written, c.bytes) << c.type << " " << text;
    }
}

TEST(FieldModel, StoredValuesRoundHalvesToEvenAndRefuseWhatDoesNotFit)
{
    const struct
    {
        const char* type;
        const char* text;
        bool fits;
        std::int64_t stored;
    } cases[] = {
        {"INT16", "2.5", true, 2},
        {"INT16", "3.5", true, 4},
        {"INT16", "-2.5", true, -2},
        {"INT16", "1e2", true, 100},
        {"INT16", " 7 ", true, 7},
        {"INT16", "+7", true, 7},
        {"INT16", "32768", false, 0},
        {"INT8", "-128", true, -128},
        {"INT8", "300", false, 0},
        {"INT8", "-129", false, 0},
        {"UINT8", "255", true, 255},
        {"UINT8", "-1", false, 0},
        {"UINT16", "40000", true, 40000},
        {"UINT16", "65536", false, 0},
        {"UINT32", "-1", false, 0},
        {"UINT32", "2147483647", true, 2147483647},
        {"INT32", "-2147483648", false, 0},
        {"FIX", "1.5", true, 98304},
        {"FIX", "40000.5", false, 0},
        {"FIX", "-0.25", true, -16384},
        {"FIXANG", "64", true, 16384},
        {"FIXANG", "128", false, 0},
        {"INT16", "abc", false, 0},
        {"INT16", "", false, 0},
        {"INT16", "inf", false, 0},
        {"INT16", "nan", false, 0},
        {"INT16", "1,5", false, 0},
        {"INT16", "--1", false, 0},
        // Types that are never written accept nothing.
        {"CHAR", "5", false, 0},
        {"0TCHAR8", "5", false, 0},
        {"INT64", "5", false, 0},
        {"VMS_VECTOR", "5", false, 0},
        {"Nested", "5", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t n = -99;
        EXPECT_EQ(storedValue(c.type, c.text, n), c.fits) << c.type << " " << c.text;
        if (c.fits) {
            EXPECT_EQ(n, c.stored) << c.type << " " << c.text;
        }
    }
}

TEST(FieldModel, TypeRangesAreThoseOfTheStoredIntegers)
{
    const struct
    {
        const char* type;
        std::int32_t min;
        std::int32_t max;
    } cases[] = {
        {"INT8", -128, 127},
        {"INT16", -32768, 32767},
        {"INT32", -2147483647, 2147483647},
        {"UINT8", 0, 255},
        {"UINT16", 0, 65535},
        {"UINT32", 0, 2147483647},
        {"FIXANG", -32768, 32767},
        {"FIX", -2147483647, 2147483647},
        // Every other type keeps what the caller had.
        {"INT64", 11, 22},
        {"UINT64", 11, 22},
        {"VMS_VECTOR", 11, 22},
        {"VMS_ANGVEC", 11, 22},
        {"UVL", 11, 22},
        {"CHAR", 11, 22},
        {"0TCHAR13", 11, 22},
        {"Robot_Info", 11, 22},
        {"int8", 11, 22}, // type words are matched exactly
    };
    for (const auto& c : cases) {
        std::int32_t min = 11;
        std::int32_t max = 22;
        GetTypeRange(c.type, min, max);
        EXPECT_EQ(min, c.min) << c.type;
        EXPECT_EQ(max, c.max) << c.type;
    }
}

TEST(FieldModel, BranchDepthCountsPairsOfLeadingBlanks)
{
    EXPECT_EQ(BranchDepth("name"), 0);
    EXPECT_EQ(BranchDepth(" name"), 0);
    EXPECT_EQ(BranchDepth("   name"), 1);
    EXPECT_EQ(BranchDepth("    name"), 2);
    EXPECT_EQ(BranchDepth("      "), 3);
    EXPECT_EQ(BranchDepth(""), 0);
}

TEST(FieldModel, SettingsDescribeValues)
{
    FieldData data("", BasicDsc);
    const auto file = bytesOf({3, 5, 7});
    FieldFile f{formats::ByteReader(file), 0};
    std::string description;
    std::int32_t size = 0;
    EXPECT_EQ(ReadTypedValue(data.state(), f, "UINT8", "ham.dsc,Numbers", description, size), "3");
    EXPECT_EQ(description, "Three");
    EXPECT_EQ(ReadTypedValue(data.state(), f, "UINT8", "ham.dsc,Numbers", description, size), "5");
    EXPECT_EQ(description, "") << "a stored $ is no description";

    FieldRow row;
    row.Setting = "ham.dsc,Numbers";
    row.Value = "3";
    EXPECT_EQ(ValueWithSetting(data.state(), row), "3 - Three");
    EXPECT_EQ(row.Description, "Three");
    row.Value = "5";
    EXPECT_EQ(ValueWithSetting(data.state(), row), "5 - <unknown setting>");
    row.Value = "6";
    EXPECT_EQ(ValueWithSetting(data.state(), row), "6 - <unknown setting>");

    // A list of elements names every number of its range, named or not, as the lists do.
    FieldData models("", "[PolyModels]\nMin=0\nMax=9\n2=Pyro\n");
    const struct
    {
        const char* value;
        const char* shown;
    } elementCases[] = {
        {"2", "2 - Pyro"},
        {"4", "4 - Model 4"},
        {"0", "0 - Model 0"},
        {"9", "9 - Model 9"},
        {"10", "10 - <unknown setting>"},
        {"-1", "-1 - <unknown setting>"},
    };
    for (const auto& c : elementCases) {
        FieldRow element;
        element.Setting = "ham.dsc,PolyModels";
        element.Value = c.value;
        EXPECT_EQ(ValueWithSetting(models.state(), element), c.shown);
    }
    row.Setting = "";
    row.Description = "";
    EXPECT_EQ(ValueWithSetting(data.state(), row), "6");
    EXPECT_EQ(row.Description, "");
}

// --- the structure reader --------------------------------------------------------------------

const char* NestedLst = R"([Outer]
; a comment line
INT16, first, ham.dsc, Numbers
Inner, inner
VMS_VECTOR, where
n/a
   
INT8, last

[Inner]
UINT8, a
0TCHAR3, text, n/a, ignored

[VMS_VECTOR]
FIX, x
FIX, y
FIX, z

[outer]
INT8, another case of the name

[SubBlocks_Sizes]
Inner=4
)";

TEST(FieldModel, LoadStructureReadsNestedSectionsDepthFirst)
{
    FieldData data(NestedLst, BasicDsc);
    const auto bytes = bytesOf({3, 0}) + bytesOf({9}) + std::string("AB\0", 3) +
                       i32s({65536, 0, -65536}) + bytesOf({0xFE});
    std::string message;
    const auto rows = data.load("Outer", bytes, &message);
    EXPECT_EQ(message, "");
    const struct
    {
        const char* name;
        std::int32_t offset;
        const char* type;
        const char* value;
        std::int32_t size;
        bool children;
        const char* setting;
    } expected[] = {
        {"first", 0, "INT16", "3", 2, false, "ham.dsc,Numbers"},
        {"inner", 2, "Inner", "(...)", 4, true, ""},
        {"  a", 2, "UINT8", "9", 1, false, ""},
        {"  text", 3, "0TCHAR3", "AB", 3, false, ""},
        {"where", 6, "VMS_VECTOR", "1.000 | 0.000 | -1.000", 12, true, ""},
        {"  x", 6, "FIX", "1.000", 4, false, ""},
        {"  y", 10, "FIX", "0.000", 4, false, ""},
        {"  z", 14, "FIX", "-1.000", 4, false, ""},
        {"last", 18, "INT8", "-2", 1, false, ""},
    };
    ASSERT_EQ(rows->RowCount, static_cast<int>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& r = rows->Rows[i];
        const auto& e = expected[i];
        EXPECT_EQ(r.Name, e.name) << i;
        EXPECT_EQ(r.Offset, e.offset) << i;
        EXPECT_EQ(r.Type, e.type) << i;
        EXPECT_EQ(r.Value, e.value) << i;
        EXPECT_EQ(r.Size, e.size) << i;
        EXPECT_EQ(r.HasChildren, e.children) << i;
        EXPECT_EQ(r.Setting, e.setting) << i;
    }
    EXPECT_EQ(rows->Rows[0].Description, "Three");
    EXPECT_EQ(rows->RowsPastEnd, 0);
}

TEST(FieldModel, SubBlockWithoutSizeTakesNoBytes)
{
    FieldData data("[Outer]\nMissing, m\nINT8, after\n[Missing]\nINT8, inside\n", BasicDsc);
    const auto rows = data.load("Outer", bytesOf({7}));
    ASSERT_EQ(rows->RowCount, 3);
    EXPECT_EQ(rows->Rows[0].Size, 0);
    EXPECT_EQ(rows->Rows[1].Name, "  inside");
    EXPECT_EQ(rows->Rows[1].Offset, 0);
    EXPECT_EQ(rows->Rows[2].Name, "after");
    EXPECT_EQ(rows->Rows[2].Offset, 0) << "the next field begins at the same offset";
    EXPECT_EQ(rows->Rows[2].Value, "7");
}

TEST(FieldModel, RepeatedSectionsKeepAllTheirLinesInFileOrder)
{
    FieldData data("[S]\nINT8, one\n[T]\nINT8, other\n[S]\nINT8, two\n", BasicDsc);
    const auto rows = data.load("S", bytesOf({1, 2}));
    ASSERT_EQ(rows->RowCount, 2);
    EXPECT_EQ(rows->Rows[1].Name, "two");
    EXPECT_EQ(rows->Rows[1].Value, "2");
}

TEST(FieldModel, RowsPastTheElementEndAreLeftOut)
{
    FieldData data("[S]\nINT16, a\nINT32, b\nBig, c\nINT8, d\n[Big]\nINT8, x\n"
                   "[SubBlocks_Sizes]\nBig=100\n",
                   BasicDsc);
    // The element is 6 bytes of a longer file: b ends exactly at its end, the rest lie behind.
    const auto bytes = std::string(200, '\x01');
    const auto rows = data.load("S", bytes, nullptr, 6);
    ASSERT_EQ(rows->RowCount, 2);
    EXPECT_EQ(rows->Rows[1].Name, "b");
    EXPECT_EQ(rows->RowsPastEnd, 2);
    // Nor is anything read past the file's end.
    const auto shortFile = data.load("S", bytesOf({1, 0, 2}));
    ASSERT_EQ(shortFile->RowCount, 1);
    EXPECT_EQ(shortFile->Rows[0].Value, "1");
}

TEST(FieldModel, ModelDataFieldGoesOnBehindTheModelData)
{
    FieldData data("[Rec]\nINT32, replaces\nMODEL_DATA, data\nINT32, dead\n"
                   "[MODEL_DATA]\nINT32, dying\n",
                   BasicDsc);
    data.state().ModelDataSize[2] = 8;
    auto rows = makeElementRows();
    rows->ElementNumber = 2;
    StructureText text;
    ASSERT_TRUE(StructureText::load(data.state(), text));
    const auto bytes = i32s({7, 100, 101, 55, 66});
    std::int16_t counter = 1;
    EXPECT_EQ(loadStructureFrom(data.state(), text, formats::ByteReader(bytes), *rows, "Rec", 0, 0,
                                counter)
                  .error(),
              "");
    ASSERT_EQ(rows->RowCount, 4);
    EXPECT_EQ(rows->Rows[1].Value, "(...)");
    EXPECT_EQ(rows->Rows[2].Name, "  dying");
    EXPECT_EQ(rows->Rows[2].Offset, 12);
    EXPECT_EQ(rows->Rows[2].Value, "55");
    EXPECT_EQ(rows->Rows[3].Name, "dead");
    EXPECT_EQ(rows->Rows[3].Offset, 12);
}

TEST(FieldModel, SelfNestingStopsAtTheDepthLimitWithAMessage)
{
    FieldData data("[Self]\nINT8, value\nSelf, again\n[SubBlocks_Sizes]\nSelf=1\n", BasicDsc);
    std::string message;
    const auto rows = data.load("Self", std::string(64, '\x05'), &message);
    EXPECT_NE(message.find("nests deeper than"), std::string::npos) << message;
    EXPECT_EQ(rows->RowCount, 2 * (MaxFieldDepth + 1));
    EXPECT_EQ(BranchDepth(rows->Rows[static_cast<std::size_t>(rows->RowCount - 1)].Name),
              MaxFieldDepth);
}

TEST(FieldModel, LoadStructureStopsAtTheRowTableWithAMessage)
{
    std::string lst = "[Many]\n";
    for (int i = 0; i < MaxFieldRows + 10; ++i)
        lst += "UINT8, f" + std::to_string(i) + "\n";
    FieldData data(lst, BasicDsc);
    std::string message;
    const auto rows = data.load("Many", std::string(MaxFieldRows + 10, '\x02'), &message);
    EXPECT_EQ(rows->RowCount, MaxFieldRows);
    EXPECT_EQ(rows->Rows[MaxFieldRows - 1].Name, "f1023");
    EXPECT_NE(message.find("1024"), std::string::npos) << message;
}

TEST(FieldModel, LoadStructureReadsTheCurrentFileAndSaysWhatIsMissing)
{
    FieldData data("[S]\nINT16, a\n", BasicDsc);
    data.open(bytesOf({0, 0, 0x34, 0x12}));
    auto rows = makeElementRows();
    std::int16_t counter = 1;
    EXPECT_EQ(LoadStructure(data.state(), *rows, "S", 2, 0, counter).error(), "");
    ASSERT_EQ(rows->RowCount, 1);
    EXPECT_EQ(rows->Rows[0].Value, "4660");
    EXPECT_EQ(rows->Rows[0].Offset, 2);

    data.state().Files[0].Path = (testing::sandboxRoot() / "nowhere.bin").string();
    auto none = makeElementRows();
    counter = 1;
    EXPECT_NE(LoadStructure(data.state(), *none, "S", 0, 0, counter).error(), "");
    EXPECT_EQ(none->RowCount, 0);
}

// --- write-back ------------------------------------------------------------------------------

class SaveElementTest : public ::testing::Test
{
protected:
    SaveElementTest()
        : data("[Rec]\nINT8, i8\nUINT16, u16\nFIX, fix\nFIXANG, ang\nVMS_VECTOR, v\n"
               "CHAR, c\nUINT32, u32\n[VMS_VECTOR]\nFIX, x\nFIX, y\nFIX, z\n",
               BasicDsc)
    {
    }
    void SetUp() override
    {
        // The element lies between a prefix and a suffix that must never change.
        original = "PREFIX" + bytesOf({0xFF, 0x40, 0x9C}) + i32s({98305}) + bytesOf({0x00, 0x40}) +
                   i32s({65537, -1, 3}) + "Q" + bytesOf({0xFF, 0xFF, 0xFF, 0xFF}) + "SUFFIX";
        path = data.open(original);
        rows = makeElementRows();
        rows->StartOffset = 6;
        rows->EndOffset = static_cast<std::int64_t>(original.size()) - 6;
        std::int16_t counter = 1;
        ASSERT_EQ(LoadStructure(data.state(), *rows, "Rec", 6, 0, counter).error(), "");
        ASSERT_EQ(rows->RowCount, 10);
    }
    FieldRow& row(const std::string& name)
    {
        for (int i = 0; i < rows->RowCount; ++i)
            if (trimAll(rows->Rows[static_cast<std::size_t>(i)].Name) == name)
                return rows->Rows[static_cast<std::size_t>(i)];
        ADD_FAILURE() << "no row " << name;
        return rows->Rows[0];
    }

    FieldData data;
    std::string original;
    std::string path;
    std::unique_ptr<ElementRows> rows;
};

TEST_F(SaveElementTest, UnchangedRowsKeepTheirExactBytes)
{
    // Values re-entered as the edit box writes them: the same numbers in other words.
    row("fix").Value = "1.5"; // read as 1.500 from 98305, which three decimals cannot hold
    row("x").Value = "1.000"; // 65537
    row("i8").Value = "-1";
    row("u32").Value = "-1"; // read as -1, which the type's range would refuse
    EXPECT_EQ(SaveElement(data.state(), *rows).error(), "");
    EXPECT_EQ(readFile(path), original);
}

TEST_F(SaveElementTest, OnlyChangedRowsAreWritten)
{
    row("u16").Value = "1";
    row("fix").Value = "-2.25";
    row("ang").Value = "-1";
    row("z").Value = "0.5";
    row("c").Value = "66"; // a character is never written
    EXPECT_EQ(SaveElement(data.state(), *rows).error(), "");
    auto expected = original;
    const auto put = [&](std::size_t at, const std::string& b) {
        expected.replace(at, b.size(), b);
    };
    put(7, bytesOf({0x01, 0x00}));
    put(9, i32s({-147456}));
    put(13, bytesOf({0x00, 0xFF}));
    put(23, i32s({32768}));
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(SaveElementTest, AValueOutsideItsTypeWritesNothing)
{
    row("u16").Value = "2";
    row("i8").Value = "300";
    EXPECT_NE(SaveElement(data.state(), *rows).error().find("does not fit"), std::string::npos);
    EXPECT_EQ(readFile(path), original);
}

TEST_F(SaveElementTest, AFileChangedSinceReadingIsNotOverwritten)
{
    row("u16").Value = "2";
    auto changed = original;
    changed[7] = 'X';
    writeFile(path, changed);
    EXPECT_NE(SaveElement(data.state(), *rows).error().find("has changed"), std::string::npos);
    EXPECT_EQ(readFile(path), changed);
}

TEST_F(SaveElementTest, AMissingFileIsReportedNotWritten)
{
    row("u16").Value = "2";
    std::filesystem::remove(path);
    EXPECT_NE(SaveElement(data.state(), *rows).error().find("cannot be read"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveElementTest, AFailedWriteIsReportedAndLeavesTheFile)
{
    row("u16").Value = "2";
    ASSERT_NO_FATAL_FAILURE(platform::test::expectWriteFailsUnderFileSizeLimit(
        8, [&] { return SaveElement(data.state(), *rows).ok(); }));
    EXPECT_EQ(readFile(path), original);
}

TEST_F(SaveElementTest, NothingChangedWritesNothing)
{
    const auto before = std::filesystem::last_write_time(path);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const auto inode = st.st_ino;
    EXPECT_EQ(SaveElement(data.state(), *rows).error(), "");
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode) << "the file was not replaced";
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

} // namespace
} // namespace corvane::rasq::test
