/*
 * Checks the two ways of reading INI text: IniText, which parses a string in memory, and
 * IniFileReader, which finds files by folder and name and remembers what it read. IniText is
 * compared with the platform's private profile reader on the same bytes, so the two must stay in
 * step. Lookups that find nothing give an empty string, which callers cannot tell from a key with
 * an empty value.
 */
#include "EngineHarness.h"

#include "corvane/platform/Ini.h"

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

TEST(IniText, ReadsEveryValueAsThePrivateProfileReaderDoes)
{
    // The byte order mark needs its own literal: a hex escape takes in every hex digit that
    // follows, so joined to "early" the last escape would also swallow the "e" and "a".
    const std::string text = "\xEF\xBB\xBF"
                             "early=before any section\r\n"
                             "[Quoted]\r\n"
                             "both=\"  padded  \"\r\n"
                             "one=\"open\r\n"
                             "inner=a \"b\" c\r\n"
                             "\ttabbed\t=\tvalue\t\r\n"
                             "empty=\r\n"
                             "eq=a=b\r\n"
                             "; key=comment\r\n"
                             "[ Spaced ]\n"
                             "k=lf only\n"
                             "[Quoted]\n"
                             "both=second\n"
                             "late=last line without end";
    const struct
    {
        const char* section;
        const char* key;
    } rows[] = {{"", "early"},        {"Quoted", "both"},  {"quoted", "ONE"}, {"Quoted", "inner"},
                {"Quoted", "tabbed"}, {"Quoted", "empty"}, {"Quoted", "eq"},  {"Quoted", "; key"},
                {"spaced", "k"},      {"Quoted", "late"},  {"Quoted", "none"}};
    // The same file has two names here: the path below driveC() for writing and C:\agree.ini for
    // the profile reader.
    const auto file = testing::driveC() / "agree.ini";
    testing::writeFile(file, text);
    const auto ini = IniText::parse(text);
    for (const auto& row : rows)
        EXPECT_EQ(
            ini.value(row.section, row.key),
            platform::getPrivateProfileString(row.section, row.key, "", "C:\\agree.ini", 4096))
            << row.section << " / " << row.key;
    // Agreement alone would also hold if both readers were wrong in the same way, so two values
    // are pinned. Quotes are removed but protect the blanks inside them; unquoted blanks and tabs
    // are trimmed.
    EXPECT_EQ(ini.value("Quoted", "both"), "  padded  ");
    EXPECT_EQ(ini.value("Quoted", "tabbed"), "value");
}

TEST(IniText, ReaderTurnsDollarIntoEmptyAndCutsLongValues)
{
    const auto dir = testing::sandboxRoot() / "ini";
    testing::writeFile(dir / "t.ini", "[S]\nd=$\nsp= $x\nlong=" + std::string(600, 'a') + "\n");
    IniFileReader reader;
    // Only a value that is just "$" becomes empty; "$x" keeps its dollar. Values are cut to 511
    // characters.
    EXPECT_EQ(reader.ReadIni(dir.string(), "t.ini", "S", "d"), "");
    EXPECT_EQ(reader.ReadIni(dir.string(), "t.ini", "S", "sp"), "$x");
    EXPECT_EQ(reader.ReadIni(dir.string(), "t.ini", "S", "long").size(), 511u);
    EXPECT_EQ(reader.ReadIni(dir.string(), "missing.ini", "S", "d"), "");
}

TEST(IniText, ReaderKeepsEachFileItReadAndTellsTheFilesApart)
{
    const auto dir = testing::sandboxRoot() / "kept";
    testing::writeFile(dir / "a.ini", "[S]\nk=1\n");
    testing::writeFile(dir / "b.ini", "[S]\nk=2\n");
    testing::writeFile(dir / "p.prv", "[Kind]\nOne $0,0,INT8$\n; a comment\n\nTwo\n[Other]\nX\n");
    IniFileReader reader;
    const auto d = dir.string();
    EXPECT_EQ(reader.ReadIni(d, "a.ini", "S", "k"), "1");
    EXPECT_EQ(reader.ReadIni(d, "b.ini", "S", "k"), "2");
    // Both files hold the same section and key, so returning to a.ini after b.ini shows that kept
    // contents are looked up by file.
    EXPECT_EQ(reader.ReadIni(d, "a.ini", "S", "k"), "1");
    EXPECT_EQ(reader.ReadIni((dir / "..").string(), "kept/b.ini", "S", "k"), "2");
    // Entries count from 1, and comments and blank lines take no number, so "Two" is entry 2.
    // Entry 0 and entry 3 are empty; counting does not run on into [Other].
    const char* kind[] = {"", "One $0,0,INT8$", "Two", ""};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(reader.SectionEntry(d, "p.prv", "Kind", n), kind[n]) << n;
    EXPECT_EQ(reader.SectionEntry(d, "p.prv", "Other", 1), "X");
    EXPECT_EQ(reader.SectionEntry(d, "p.prv", "kind", 1), "") << "section names are exact";
    EXPECT_EQ(reader.SectionEntry(d, "missing.prv", "Kind", 1), "");
    // Data files are read once: what changes on disk afterwards is not seen.
    testing::writeFile(dir / "a.ini", "[S]\nk=3\n");
    testing::writeFile(dir / "p.prv", "[Kind]\nThree\n");
    EXPECT_EQ(reader.ReadIni(d, "a.ini", "S", "k"), "1");
    EXPECT_EQ(reader.SectionEntry(d, "p.prv", "Kind", 1), "One $0,0,INT8$");
}

TEST(IniText, LeadingNumberReadsLikeTheIniValues)
{
    // Leading blanks and a sign are accepted and reading stops at the first character that is not
    // a digit. Text without a leading number gives 0, the same as a real zero.
    const struct
    {
        const char* text;
        long long value;
    } rows[] = {{"12", 12}, {" -3 ", -3}, {"7abc", 7}, {"", 0}, {"x1", 0}, {"+4", 4}};
    for (const auto& row : rows)
        EXPECT_EQ(support::leadingInteger(row.text), row.value) << '"' << row.text << '"';
}

} // namespace
} // namespace corvane::rasq::test
