/*
 * Tests the support library's procedures by family: ini values and section entries, text helpers,
 * path and name rules, file operations and system folders. Most tests walk a table of inputs and
 * expected results and name the input when a row fails. Tests that need files usually write them
 * on the host side through onC and then reach them by a DOS path such as C:\CFG, so the drive
 * mapping is exercised as well. Results returned through a reference are often preset to "stale",
 * which shows whether the procedure really overwrites them.
 */
#include "corvane/support/Procedures.h"

#include "SupportFixture.h"

#include <QLocale>
#include <QVariant>

#include <chrono>
#include <clocale>
#include <fcntl.h>
#include <future>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace corvane::support;
using namespace corvane::testing;

namespace {

// Sets or clears the file system's immutable flag; false where that is not allowed.
bool setImmutable(const std::string& path, bool on)
{
    // Read access is enough, because the flag requests act on the file's attributes and not on its
    // contents. O_NONBLOCK keeps the open from waiting if the path names a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Setting the flags replaces the whole set, so the current ones are read first and only
        // the immutable bit is changed. Without the right privilege it is the second request that
        // fails, not the read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Adds nothing to SupportTest; a class of its own gives these tests their group name.
class Procedures : public SupportTest
{
};

struct TextRow
{
    std::string in;
    std::string out;
};

} // namespace

// --- ini values -------------------------------------------------------------------------------

TEST_F(Procedures, ReadIniGivesStoredValuesAndEmptyTextForMissingOnesAndDollar)
{
    // A lone dollar, an empty value and a missing key all read as empty text, so a caller cannot
    // tell them apart through ReadIni. Key stands in two sections to show that the lookup stays
    // within the one asked for.
    writeFile(onC("CFG\\a.ini"), "[Main]\r\nKey=value\r\nDollar=$\r\n"
                                 "empty=\r\n[Other]\r\nKey=other\r\n");
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> rows = {
        {{"Main", "Key"}, "value"},  {{"main", "KEY"}, "value"}, // names without case
        {{"Other", "Key"}, "other"}, {{"Main", "Dollar"}, ""},   {{"Main", "Missing"}, ""},
        {{"Nowhere", "Key"}, ""},    {{"Main", "empty"}, ""},
    };
    for (const auto& [where, value] : rows)
        EXPECT_EQ(ReadIni("C:\\CFG", "a.ini", where.first, where.second), value)
            << where.first << "/" << where.second;
    // A directory with or without its separator, and a file that is not there.
    EXPECT_EQ(ReadIni("C:\\CFG\\", "a.ini", "Main", "Key"), "value");
    EXPECT_EQ(ReadIni("C:\\CFG", "missing.ini", "Main", "Key"), "");
    EXPECT_EQ(ReadIni("Q:\\NoDrive", "a.ini", "Main", "Key"), "");
}

TEST_F(Procedures, AValueWrittenAsABlankAndADollarReadsBackAsThoseTwoCharacters)
{
    // Only a value that is exactly one dollar reads as empty. The blank in front makes this a
    // different text, and it must survive both the writing and the reading.
    WriteIni("C:\\", "d.ini", "S", "Blank", " $");
    WriteIni("C:\\", "d.ini", "S", "Dollar", "$");
    EXPECT_EQ(ReadIni("C:\\", "d.ini", "S", "Blank"), " $");
    EXPECT_EQ(ReadIni("C:\\", "d.ini", "S", "Dollar"), "");
}

// Targets the drive map cannot place: nothing is written anywhere, later reads give nothing, and
// nothing outside drive C appears.
TEST_F(Procedures, IniTargetsOffTheDrivesWriteNothing)
{
    // An unmapped drive, two paths that climb above the drive's root, and a network path. The
    // third goes one level down and two up, so it leaves the drive although it ends in an ordinary
    // folder name.
    for (const std::string dir :
         {"Q:\\Suite", "C:\\..\\..", "C:\\a\\..\\..\\b", "\\\\server\\share"}) {
        SCOPED_TRACE(dir);
        WriteIni(dir, "kobal.ini", "Positions", "ZIVERIVE32", "0,1,2,3,4");
        EXPECT_EQ(ReadIni(dir, "kobal.ini", "Positions", "ZIVERIVE32"), "");
        EXPECT_EQ(CountSectionEntries(dir, "kobal.ini", "Positions"), 0);
        EXPECT_FALSE(MakePath(dir));
    }
    // Empty reads alone would not reveal a file written to a wrong place, so the whole sandbox is
    // searched for it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(sandboxRoot()))
        EXPECT_NE(e.path().filename(), "kobal.ini") << e.path();
}

TEST_F(Procedures, ReadIniWithAnEmptyDirectoryReadsTheFixedBootstrapPath)
{
    // With an empty directory the file argument is itself the full path.
    writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=C:\\Suite\r\n");
    EXPECT_EQ(ReadIni("", "C:\\KOBAL.CFG", "Directories", "Kobal3"), "C:\\Suite");
}

TEST_F(Procedures, ReadIniCutsOverlongValuesTo511Characters)
{
    // The value is far longer than the limit, and the key after it must still be found: the part
    // cut off may not be taken for a line of its own.
    const std::string longValue(2000, 'v');
    writeFile(onC("long.ini"), "[S]\r\nK=" + longValue + "\r\nNext=after\r\n");
    EXPECT_EQ(ReadIni("C:\\", "long.ini", "S", "K"), std::string(511, 'v'));
    EXPECT_EQ(ReadIni("C:\\", "long.ini", "S", "Next"), "after");
}

TEST_F(Procedures, WriteIniCreatesFileAndSectionAndKeepsEveryOtherLine)
{
    WriteIni("C:\\New\\", "n.ini", "Sec", "Key", "1");
    EXPECT_EQ(ReadIni("C:\\New", "n.ini", "Sec", "Key"), ""); // the directory does not exist
    // WriteIni makes the file and the section but not the directory, so the first write was lost.
    // The same call takes effect once the directory is there.
    std::filesystem::create_directories(onC("New"));
    WriteIni("C:\\New\\", "n.ini", "Sec", "Key", "1");
    EXPECT_EQ(ReadIni("C:\\New", "n.ini", "Sec", "Key"), "1");

    // Garbage lines, comments, other sections and a missing final line end all survive.
    writeFile(onC("g.ini"), "garbage without equals\r\n; comment\r\n[A]\r\nx=1\r\n[B]\r\ny=2");
    WriteIni("C:\\", "g.ini", "A", "x", "");
    // Section B ends in "y=2" without a line end. The new key must start a line of its own, or y
    // would no longer read back as "2" below.
    WriteIni("C:\\", "g.ini", "B", "z", "3");
    const std::string text = readFile(onC("g.ini"));
    EXPECT_NE(text.find("garbage without equals"), std::string::npos);
    EXPECT_NE(text.find("; comment"), std::string::npos);
    EXPECT_EQ(ReadIni("C:\\", "g.ini", "A", "x"), "");
    EXPECT_NE(text.find("x="), std::string::npos); // the key stays, with an empty value
    EXPECT_EQ(ReadIni("C:\\", "g.ini", "B", "y"), "2");
    EXPECT_EQ(ReadIni("C:\\", "g.ini", "B", "z"), "3");
}

// --- section entries --------------------------------------------------------------------------

TEST_F(Procedures, SectionEntriesFollowTheHeaderAndEntryRules)
{
    // A header must begin in the first column, so " [NotAHeader]" is an ordinary entry. Comments,
    // blank lines and "n/a" with or without blanks around it are passed over, while the blanks of
    // other entries are kept. CR, LF and both together each end a line. A repeated header
    // continues its section: the first [Versions] block gives three entries and the second three
    // more, hence the six.
    writeFile(onC("DATA\\table.det"),
              "[Versions]\r\n"
              "first line\r\n"
              "; a comment\r\n"
              "\r\n"
              "   \r\n"
              "n/a\r\n"
              " n/a \r\n"
              "  second, with blanks  \r\n"
              " [NotAHeader]\r\n"
              "[Other]\r\n"
              "other entry\r\n"
              "[versions]\r\n" // another case: another section
              "not counted\r\n"
              "[Versions]\r\n"
              "third\r"
              "fourth\n"
              "fifth without line end");
    EXPECT_EQ(CountSectionEntries("C:\\DATA", "table.det", "Versions"), 6);
    const std::vector<std::string> expected = {"first line",    "  second, with blanks  ",
                                               " [NotAHeader]", "third",
                                               "fourth",        "fifth without line end"};
    // Entry numbers start at 1 and the vector at 0, hence the n - 1.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(GetSectionEntry("C:\\DATA\\", "table.det", "Versions", n), expected[n - 1]) << n;
    // Numbers above the count or below 1 give empty text instead of an error.
    EXPECT_EQ(GetSectionEntry("C:\\DATA", "table.det", "Versions", 7), "");
    EXPECT_EQ(GetSectionEntry("C:\\DATA", "table.det", "Versions", 0), "");
    EXPECT_EQ(CountSectionEntries("C:\\DATA", "table.det", "Other"), 1);
    // Section names are matched with their case here, unlike in ReadIni, where "main" finds
    // [Main].
    EXPECT_EQ(CountSectionEntries("C:\\DATA", "table.det", "versions"), 1);
    EXPECT_EQ(CountSectionEntries("C:\\DATA", "missing.det", "Versions"), 0);
    EXPECT_EQ(GetSectionEntry("C:\\DATA", "missing.det", "Versions", 1), "");
    // The same rules over the text itself.
    const std::string text = readFile(onC("DATA\\table.det"));
    EXPECT_EQ(SectionEntries(text, "Versions"), expected);
    EXPECT_EQ(SectionEntries(text, "Other"), std::vector<std::string>{"other entry"});
    EXPECT_TRUE(SectionEntries(text, "Missing").empty());
}

// --- texts ------------------------------------------------------------------------------------

TEST_F(Procedures, TrimAllRemovesBlanksAndNulsAndTheOlderFormOnlyBlanks)
{
    // Built with a count, because a plain "\0" literal would convert to an empty string.
    const std::string nul(1, '\0');
    // Input, then the result of TrimAll, then that of TrimAllBlanks. In the second row the
    // outermost characters are NULs, so the older form stops at once and removes nothing. Tabs
    // stay in both forms.
    const std::vector<std::tuple<std::string, std::string, std::string>> rows = {
        {"  abc  ", "abc", "abc"},
        {nul + " a b " + nul + nul, "a b", nul + " a b " + nul + nul},
        {" " + nul + " ", "", nul},
        {"", "", ""},
        {"x", "x", "x"},
        {"\tx\t", "\tx\t", "\tx\t"},
    };
    for (const auto& [in, all, blanks] : rows) {
        std::string a = in, b = in;
        TrimAll(a);
        TrimAllBlanks(b);
        EXPECT_EQ(a, all) << "[" << in << "]";
        EXPECT_EQ(b, blanks) << "[" << in << "]";
    }
}

TEST_F(Procedures, CutLeftAndCutRightEmptyShortTexts)
{
    // Input and count, then what CutLeft and CutRight leave. A count equal to or above the length
    // empties the text, and zero or a negative count leaves it as it is.
    const std::vector<std::tuple<std::string, int, std::string, std::string>> rows = {
        {"abcdef", 2, "cdef", "abcd"}, {"abc", 3, "", ""}, {"abc", 5, "", ""},
        {"abc", 0, "abc", "abc"},      {"", 1, "", ""},    {"abc", -1, "abc", "abc"},
    };
    for (const auto& [in, n, left, right] : rows) {
        std::string l = in, r = in;
        CutLeft(l, n);
        CutRight(r, n);
        EXPECT_EQ(l, left) << in << " " << n;
        EXPECT_EQ(r, right) << in << " " << n;
    }
}

TEST_F(Procedures, SplitListFillsSixteenTrimmedFields)
{
    struct Row
    {
        std::string in;
        std::vector<std::string> firstFields; // the rest empty
    };
    // Twenty numbers for sixteen fields: only the first fifteen commas split, and the last field
    // takes the rest unsplit, "16,17,18,19,20". No text is lost, but a caller may find commas in
    // field 16.
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += (i > 1 ? "," : "") + std::to_string(i);
    const std::vector<Row> rows = {
        {" a , b ,c", {"a", "b", "c"}},
        {"", {}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"single", {"single"}},
        {twenty,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15",
          "16,17,18,19,20"}},
        {"0,120,240,6000,4000", {"0", "120", "240", "6000", "4000"}},
    };
    for (const auto& row : rows) {
        FieldList f;
        // Field 3 is not reached by a text such as "single", so the old content shows whether
        // SplitList also clears the fields it has nothing for.
        f[3] = "stale";
        SplitList(row.in, f);
        for (int i = 1; i <= 16; ++i) {
            const std::string want =
                i <= static_cast<int>(row.firstFields.size()) ? row.firstFields[i - 1] : "";
            EXPECT_EQ(f[i], want) << "[" << row.in << "] field " << i;
        }
    }
}

TEST_F(Procedures, FindTextIsOneBasedAndExact)
{
    // The text looked for comes first. 0 means not found, which is why positions start at 1, and
    // an empty search text is found at 1.
    EXPECT_EQ(FindText("b", "abc"), 2);
    EXPECT_EQ(FindText("abc", "abc"), 1);
    EXPECT_EQ(FindText("B", "abc"), 0);
    EXPECT_EQ(FindText("x", ""), 0);
    EXPECT_EQ(FindText("", "abc"), 1);
    EXPECT_EQ(FindText("descent.", "DESCENT.D2"), 0);
}

TEST_F(Procedures, IsFilledRefusesEmptyBlankAndNotAvailable)
{
    // The text is judged without its outer blanks and NULs, but "n/a" counts as not available only
    // in small letters: "N/A" is a filled value.
    const std::vector<std::pair<std::string, bool>> rows = {
        {"", false},   {"   ", false}, {"n/a", false}, {"  n/a ", false},
        {"N/A", true}, {"x", true},    {"n/a2", true}, {std::string(1, '\0'), false},
    };
    for (const auto& [s, filled] : rows)
        EXPECT_EQ(IsFilled(s), filled) << "[" << s << "]";
}

TEST_F(Procedures, LetterCaseChangesOnlyAsciiLetters)
{
    // Bytes above 127 are left alone, whether they are single accented letters or parts of a UTF-8
    // sequence, so the result does not depend on the encoding.
    EXPECT_EQ(UpperLetters("abc xyz 09 \xe9\xe0"), "ABC XYZ 09 \xe9\xe0");
    EXPECT_EQ(LowerLetters("ABC XYZ 09 \xc9\xc0"), "abc xyz 09 \xc9\xc0");
    EXPECT_EQ(UpperLetters("M\xc3\xa9x"), "M\xc3\xa9X"); // UTF-8 bytes stay as they are
}

TEST_F(Procedures, ReplaceFirstReplacesOnlyTheFirstOccurrence)
{
    // An empty search text replaces nothing and gives false, although FindText reports it at
    // position 1. In the last row the inserted "aa" is not searched again, so "aaa" becomes
    // "aaaa".
    const std::vector<std::tuple<std::string, std::string, std::string, bool, std::string>> rows = {
        {"a.b.c", ".", "-", true, "a-b.c"}, {"abc", "x", "-", false, "abc"},
        {"abc", "", "-", false, "abc"},     {"abc", "abc", "", true, ""},
        {"aaa", "a", "aa", true, "aaaa"},
    };
    for (const auto& [in, find, repl, result, out] : rows) {
        std::string s = in;
        EXPECT_EQ(ReplaceFirst(s, find, repl), result) << in << " " << find;
        EXPECT_EQ(s, out) << in << " " << find;
    }
}

TEST_F(Procedures, FormatValueAlwaysHasThreeDecimalsAndAPointWhateverTheLocale)
{
    // -0.0001 rounds to zero and must lose its sign too; plain C formatting would give "-0.000".
    const std::vector<std::pair<double, std::string>> rows = {
        {2.5, "2.500"},       {0.25, "0.250"},    {1234567.25, "1234567.250"},        {0, "0.000"},
        {-3.14159, "-3.142"}, {-0.0001, "0.000"}, {12345678901.5, "12345678901.500"},
    };
    for (const auto& [x, text] : rows)
        EXPECT_EQ(FormatValue(x), text) << x;
    // A user whose numbers use a decimal comma.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // Where the German locale is not installed the call gives null and changes nothing, and this
    // part is passed over.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(FormatValue(2.5), "2.500");
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
    // Qt keeps a default locale apart from the C library's, so it is tested separately. German
    // formatting would show grouping points and a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(FormatValue(1234567.25), "1234567.250");
    // The default holds for the whole process, so it may not stay German for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(Procedures, BoolToBitAndIncVariant)
{
    EXPECT_EQ(BoolToBit(0), 0);
    EXPECT_EQ(BoolToBit(1), 1);
    EXPECT_EQ(BoolToBit(-1), 1);
    EXPECT_EQ(BoolToBit(32767), 1);

    // An empty variant counts as 0 and a numeric text becomes a double. True gives 0, as if it
    // stood for -1. The largest int moves on to a double, 2147483648, instead of overflowing, and
    // a text that is no number stays unchanged.
    const std::vector<std::pair<QVariant, QVariant>> rows = {
        {QVariant(), QVariant(1)},
        {QVariant(5), QVariant(6)},
        {QVariant(2.5), QVariant(3.5)},
        {QVariant(QString("41")), QVariant(42.0)},
        {QVariant(true), QVariant(0)},
        {QVariant(std::numeric_limits<int>::max()),
         QVariant(static_cast<double>(std::numeric_limits<int>::max()) + 1)},
        {QVariant(QString("abc")), QVariant(QString("abc"))},
    };
    for (const auto& [in, out] : rows) {
        QVariant v = in;
        IncVariant(v);
        EXPECT_EQ(v, out) << in.toString().toStdString();
    }
}

// --- paths and names --------------------------------------------------------------------------

TEST_F(Procedures, AddBackslashAndItsOlderForm)
{
    // path, AddBackslash, AddBackslashOld
    const std::vector<std::tuple<std::string, std::string, std::string>> rows = {
        {"", "", ""},
        {"C:", "C:", "C:"},
        {"\\", "\\", "\\"},
        {"C:\\DATA", "C:\\DATA\\", "C:\\DATA\\"},
        {"C:\\DATA\\", "C:\\DATA\\", "C:\\DATA\\"},
        {"C:\\DATA/", "C:\\DATA/", "C:\\DATA/"},
        {"/home/user", "/home/user/", "/home/user\\"},
        {"//server/share", "//server/share/", "//server/share/"},
        {"C:\\a//b", "C:\\a//b/", "C:\\a//b/"},
        {"abc", "abc\\", "abc\\"},
    };
    // The two forms differ only for "/home/user": the newer one continues with a slash, while the
    // older does so only where the path holds a double slash. Both leave texts of up to two
    // characters alone and accept either separator at the end.
    for (const auto& [in, now, old] : rows) {
        EXPECT_EQ(AddBackslash(in), now) << in;
        EXPECT_EQ(AddBackslashOld(in), old) << in;
    }
}

TEST_F(Procedures, RemoveBackslashKeepsShortPaths)
{
    // Nothing is removed from a path of two characters or fewer. This is no exact reverse of
    // AddBackslash: "C:\" becomes "C:", which AddBackslash then leaves without a separator.
    const std::vector<TextRow> rows = {
        {"C:\\", "C:"}, {"C:\\GAMES\\", "C:\\GAMES"}, {"C:", "C:"}, {"\\", "\\"},
        {"ab/", "ab"},  {"C:\\GAMES", "C:\\GAMES"},   {"", ""},     {"a\\", "a\\"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RemoveBackslash(row.in), row.out) << row.in;
}

TEST_F(Procedures, SplitPathAndSplitExtension)
{
    // The cut falls after the last separator of either kind, and the separator stays with the
    // directory, so directory and name joined give the input again.
    const std::vector<std::tuple<std::string, std::string, std::string>> paths = {
        {"C:\\DATA\\x.ini", "C:\\DATA\\", "x.ini"},
        {"x.ini", "", "x.ini"},
        {"/home/u/f", "/home/u/", "f"},
        {"C:\\DATA\\", "C:\\DATA\\", ""},
        {"a/b\\c", "a/b\\", "c"},
    };
    for (const auto& [in, dir, name] : paths) {
        std::string d = "stale", n = "stale";
        SplitPath(in, d, n);
        EXPECT_EQ(d, dir) << in;
        EXPECT_EQ(n, name) << in;
    }
    // The dot itself is dropped, so "end." and "end" give the same two parts. The last dot of the
    // whole text counts, even one in a directory name.
    const std::vector<std::tuple<std::string, std::string, std::string>> exts = {
        {"file.pol", "file", "pol"}, {"a.b.c", "a.b", "c"},
        {"noext", "noext", ""},      {".hidden", "", "hidden"},
        {"end.", "end", ""},         {"C:\\my.dir\\file", "C:\\my", "dir\\file"},
    };
    for (const auto& [in, base, ext] : exts) {
        std::string b = "stale", e = "stale";
        SplitExtension(in, b, e);
        EXPECT_EQ(b, base) << in;
        EXPECT_EQ(e, ext) << in;
    }
}

TEST_F(Procedures, ChangeExtensionCountsADotInADirectoryName)
{
    // The new extension comes without its dot. An empty one still leaves the dot standing, so
    // "a.b.c" becomes "a.b.".
    const std::vector<std::tuple<std::string, std::string, std::string>> rows = {
        {"C:\\DATA\\FILE.HXM", "tmp", "C:\\DATA\\FILE.tmp"},
        {"C:\\DATA\\FILE", "tmp", "C:\\DATA\\FILE.tmp"},
        {"C:\\my.dir\\file", "tmp", "C:\\my.tmp"},
        {"a.b.c", "", "a.b."},
    };
    for (const auto& [in, ext, out] : rows)
        EXPECT_EQ(ChangeExtension(in, ext), out) << in;
}

TEST_F(Procedures, IsValidNameAndIsValidPath)
{
    const std::vector<std::pair<std::string, bool>> names = {
        {"robot", true}, {"", false},   {"a b", false}, {"a:b", false}, {"a/b", false},
        {"a\\b", false}, {"a?", false}, {"a.b", false}, {"a*", false},  {"UPPER_1-x", true},
    };
    for (const auto& [n, ok] : names)
        EXPECT_EQ(IsValidName(n), ok) << n;
    // A drive letter, a colon and a backslash must come first, in that order. "C:/x\y" fails on
    // its third character and "CC:\x" on its second.
    const std::vector<std::pair<std::string, bool>> paths = {
        {"C:\\games", true},  {"C:games", false}, {"\\\\server\\x", false},
        {"C:\\ga?es", false}, {"", false},        {"C:\\", true},
        {"/home/u", false},   {"CC:\\x", false},  {"C:/x\\y", false},
    };
    for (const auto& [p, ok] : paths)
        EXPECT_EQ(IsValidPath(p), ok) << p;
}

TEST_F(Procedures, MakePathCreatesEveryLevelAndLeavesNoTestFile)
{
    EXPECT_TRUE(MakePath("C:\\VIDUDAV\\_MYDATA\\HMEL"));
    EXPECT_TRUE(std::filesystem::is_directory(onC("VIDUDAV/_MYDATA/HMEL")));
    EXPECT_FALSE(std::filesystem::exists(onC("VIDUDAV/_MYDATA/HMEL/test.ini")));
    EXPECT_TRUE(MakePath("C:\\VIDUDAV\\_MYDATA\\HMEL\\")); // existing, with a separator
}

TEST_F(Procedures, MakePathFailsWhereNothingCanBeCreatedOrWritten)
{
    // A plain file in the middle of the path: no directory can be made below it.
    writeFile(onC("plainfile"), "x");
    EXPECT_FALSE(MakePath("C:\\plainfile\\sub"));
    EXPECT_FALSE(MakePath("Q:\\unknown\\drive"));
    EXPECT_FALSE(MakePath("C:\\..\\..\\outside"));
    // Root may write whatever the permission bits say, so the locked directory proves something
    // only for other users.
    if (::geteuid() != 0) {
        std::filesystem::create_directories(onC("locked"));
        std::filesystem::permissions(onC("locked"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
        EXPECT_FALSE(MakePath("C:\\locked"));
        // Write permission is given back so that the directory can be changed again after the
        // test.
        std::filesystem::permissions(onC("locked"), std::filesystem::perms::owner_all);
    }
}

// A test.ini that cannot be deleted (immutable, as only the file system's owner can undo): the
// directory is not reported as usable, and MakePath still returns.
TEST_F(Procedures, MakePathGivesUpOnATestFileThatCannotBeDeleted)
{
    std::filesystem::create_directories(onC("Stuck"));
    writeFile(onC("Stuck\\test.ini"), "[Test]\r\nTest=Test\r\n");
    const std::string host = onC("Stuck\\test.ini").string();
    // Setting the flag needs privilege and a file system that supports it, so an ordinary run
    // skips the test.
    if (!setImmutable(host, true))
        GTEST_SKIP() << "files cannot be made immutable here";
    const bool result = MakePath("C:\\Stuck");
    // Cleared before the result is judged: while the flag is set nobody can delete the file, not
    // even root, and it would stay behind in the sandbox.
    setImmutable(host, false);
    EXPECT_FALSE(result);
}

// --- files ------------------------------------------------------------------------------------

TEST_F(Procedures, FileExistsCountsVisiblePlainFilesAndWildcards)
{
    writeFile(onC("D\\a.pol"), "x");
    writeFile(onC("D\\.hidden"), "x");
    std::filesystem::create_directories(onC("D\\sub"));
    // Names and patterns match without regard to case. The hidden file and the directory are both
    // there, yet neither counts as existing. A result of false therefore does not mean that the
    // name is free.
    const std::vector<std::pair<std::string, bool>> rows = {
        {"C:\\D\\a.pol", true},  {"c:\\d\\A.POL", true},
        {"C:\\D\\*.pol", true},  {"C:\\D\\?.pol", true},
        {"C:\\D\\*.ham", false}, {"C:\\D\\.hidden", false},
        {"C:\\D\\sub", false},   {"", false},
        {"n/a", false},          {"Q:\\a.pol", false},
        {"C:\\..\\x", false},    {"C:\\D\\missing", false},
    };
    for (const auto& [p, exists] : rows)
        EXPECT_EQ(FileExists(p), exists) << p;
}

TEST_F(Procedures, KillIfExistsDeletesOnlyWhatFileExistsFinds)
{
    writeFile(onC("K\\a.tmp"), "x");
    writeFile(onC("K\\b.tmp"), "x");
    writeFile(onC("K\\keep.pol"), "x");
    // A directory whose name fits the pattern used further down. It must survive a call with its
    // exact name, and it may not keep *.tmp from deleting b.tmp beside it.
    std::filesystem::create_directories(onC("K\\dir.tmp"));
    KillIfExists("C:\\K\\missing.tmp");
    KillIfExists("C:\\K\\dir.tmp");
    EXPECT_TRUE(std::filesystem::exists(onC("K\\dir.tmp")));
    KillIfExists("C:\\K\\A.TMP");
    EXPECT_FALSE(std::filesystem::exists(onC("K\\a.tmp")));
    KillIfExists("C:\\K\\*.tmp");
    EXPECT_FALSE(std::filesystem::exists(onC("K\\b.tmp")));
    EXPECT_TRUE(std::filesystem::exists(onC("K\\keep.pol")));
}

TEST_F(Procedures, CopyBytesCopiesExactlyCountBytesInBlocks)
{
    std::string source;
    // Neighbouring bytes differ by 7, so a copy that is off by one byte shows. The length covers
    // the largest case, 100 + 65537 bytes.
    for (int i = 0; i < 70000; ++i)
        source += static_cast<char>(i * 7);
    writeFile(onC("src.bin"), source);
    // The counts lie around 32768 and one above twice that, where a copy in blocks of that size
    // has a full, a missing or a one-byte last block. Zero and negative counts copy nothing.
    for (int count : {0, -5, 1, 32767, 32768, 32769, 65537}) {
        SCOPED_TRACE(count);
        BinaryFile in("C:\\src.bin", BinaryFile::Mode::Read);
        BinaryFile out("C:\\dst.bin", BinaryFile::Mode::Create);
        ASSERT_TRUE(in.isOpen());
        ASSERT_TRUE(out.isOpen());
        // Both files are moved off their start first, because CopyBytes has to work from the
        // current positions and move each on by the number of bytes copied.
        SeekTo(in, 100);
        PutFixed(out, "HEAD", 4);
        CopyBytes(in, out, count);
        const int copied = count < 1 ? 0 : count;
        EXPECT_EQ(GetPos(in), 100 + copied);
        EXPECT_EQ(GetPos(out), 4 + copied);
        // Closed before the file is read back by another way, so that nothing written is still
        // held in a buffer.
        out.close();
        EXPECT_EQ(readFile(onC("dst.bin")),
                  "HEAD" + source.substr(100, static_cast<std::size_t>(copied)));
    }
}

TEST_F(Procedures, CopyBytesFromAShortSourceEndsWithWhatThereIs)
{
    writeFile(onC("short.bin"), std::string(40000, 'x'));
    BinaryFile in("C:\\short.bin", BinaryFile::Mode::Read);
    BinaryFile out("C:\\out.bin", BinaryFile::Mode::Create);
    // Asks for 100000 bytes where 40000 exist: the copy ends with the source and does not fill up
    // the rest.
    CopyBytes(in, out, 100000);
    out.close();
    EXPECT_EQ(readFile(onC("out.bin")), std::string(40000, 'x'));
}

TEST_F(Procedures, FixedFieldsReadUpToTheFirstZeroAndAlwaysConsumeTheirLength)
{
    // The length is given because the text holds zeros; without it the string would end after
    // "abc".
    writeFile(onC("f.bin"), std::string("abc\0\0de", 7) + "tail");
    BinaryFile f("C:\\f.bin", BinaryFile::Mode::ReadWrite);
    std::string s = "stale";
    // All seven bytes are consumed, but the "de" after the zeros is not part of the value.
    GetFixed(f, s, 7);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(GetPos(f), 7);
    GetFixed(f, s, 4);
    EXPECT_EQ(s, "tail");
    // The file ends at 11. The read gives empty text and still moves the position by the full ten,
    // to 21, so the place of a later field depends only on the lengths before it.
    GetFixed(f, s, 10); // past the end
    EXPECT_EQ(s, "");
    EXPECT_EQ(GetPos(f), 21);

    SeekTo(f, 0);
    // Too long a text is cut to its field, here "longer", and too short a one is filled with
    // zeros. 6 + 5 bytes cover the old content exactly.
    PutFixed(f, "longer than six", 6);
    PutFixed(f, "ab", 5);
    EXPECT_EQ(GetPos(f), 11);
    f.close();
    EXPECT_EQ(readFile(onC("f.bin")), std::string("longerab\0\0\0", 11));
}

TEST_F(Procedures, BinaryFilesRefuseMissingAndUnmappedFiles)
{
    BinaryFile a("C:\\missing.bin", BinaryFile::Mode::Read);
    EXPECT_FALSE(a.isOpen());
    BinaryFile b("Q:\\x.bin", BinaryFile::Mode::Create);
    EXPECT_FALSE(b.isOpen());
    std::string s = "stale";
    // Reading from a file that did not open is allowed and empties the text, so no old value is
    // left to be mistaken for data.
    GetFixed(a, s, 4);
    EXPECT_EQ(s, "");
    BinaryFile c("C:\\new.bin", BinaryFile::Mode::ReadWrite); // created
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.length(), 0);
}

// A pipe or a directory in place of the file is refused in every mode, at once and untouched; a
// pipe that a wrong open did block on is released by a writer so that the test ends.
TEST_F(Procedures, BinaryFilesRefuseWhatIsNotAPlainFile)
{
    ASSERT_EQ(::mkfifo(onC("pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_directories(onC("dir.bin"));
    for (const auto mode :
         {BinaryFile::Mode::Read, BinaryFile::Mode::ReadWrite, BinaryFile::Mode::Create}) {
        for (const char* name : {"C:\\pipe.bin", "C:\\dir.bin"}) {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(static_cast<int>(mode)));
            // Opened on another thread, since opening a pipe normally waits for its other end and
            // would hang the test itself.
            auto opened = std::async(std::launch::async, [&] {
                BinaryFile f(name, mode);
                return f.isOpen();
            });
            if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "open blocked";
                // On Linux a pipe opened for both reading and writing does not wait, and it serves
                // as the missing end for a blocked reader or writer. Without it the future would
                // never become ready.
                const int fd = ::open(onC("pipe.bin").c_str(), O_RDWR | O_NONBLOCK);
                opened.wait();
                ::close(fd);
            }
            EXPECT_FALSE(opened.get());
        }
    }
    // Create is among the modes tried, so the pipe and the directory must still be what they were
    // and not have been replaced by a file.
    EXPECT_TRUE(std::filesystem::is_fifo(onC("pipe.bin")));
    EXPECT_TRUE(std::filesystem::is_directory(onC("dir.bin")));
}

// --- system folders ---------------------------------------------------------------------------

TEST_F(Procedures, SystemFoldersComeWithoutAFinalSeparator)
{
    // A caller has to add the separator, for instance with AddBackslash, before appending a file
    // name.
    EXPECT_EQ(GetWindowsDir(), "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDir(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(GetSpecialFolder(20), "C:\\WINDOWS\\FONTS");
    // A folder number that is not known gives empty text, which a caller has to test for before
    // building a path on it.
    EXPECT_EQ(GetSpecialFolder(12345), "");
}
