#include "EngineHarness.h"

namespace corvane::rasq::test {
namespace {

TEST(IniText, NamesWithoutCaseValuesTrimmedCommentsIgnored)
{
    const auto ini = IniText::parse("; a comment=not a key\r\n[Sec]\r\n  Key = some value  \r\n"
                                    "key=second\r\n[other]\nx=1\n[SEC]\nlate=yes\n");
    EXPECT_EQ(ini.value("sec", "KEY"), "some value") << "the first occurrence wins";
    EXPECT_EQ(ini.value("Sec", "late"), "yes") << "a repeated section adds its keys";
    EXPECT_EQ(ini.value("Other", "X"), "1");
    EXPECT_EQ(ini.value("Sec", "a comment"), "");
    EXPECT_EQ(ini.value("missing", "x"), "");
}

TEST(IniText, ReaderTurnsDollarIntoEmptyAndCutsLongValues)
{
    const auto dir = testing::sandboxRoot() / "ini";
    testing::writeFile(dir / "t.ini", "[S]\nd=$\nsp= $x\nlong=" + std::string(600, 'a') + "\n");
    IniFileReader reader;
    EXPECT_EQ(reader.ReadIni(dir.string(), "t.ini", "S", "d"), "");
    EXPECT_EQ(reader.ReadIni(dir.string(), "t.ini", "S", "sp"), "$x");
    EXPECT_EQ(reader.ReadIni(dir.string(), "t.ini", "S", "long").size(), 511u);
    EXPECT_EQ(reader.ReadIni(dir.string(), "missing.ini", "S", "d"), "");
}

TEST(IniText, LeadingNumberReadsLikeTheIniValues)
{
    const struct
    {
        const char* text;
        long long value;
    } rows[] = {{"12", 12}, {" -3 ", -3}, {"7abc", 7}, {"", 0}, {"x1", 0}, {"+4", 4}};
    for (const auto& row : rows)
        EXPECT_EQ(leadingNumber(row.text), row.value) << '"' << row.text << '"';
}

} // namespace
} // namespace corvane::rasq::test
