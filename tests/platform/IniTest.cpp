/*
 * Exercises the profile-string calls against real files: a test puts an INI file on the sandbox's
 * C: drive, calls the functions with a Windows path, and compares the returned value or the bytes
 * left on disk. The small helpers join the two views, because writeIni and iniText use the host
 * path of the file that read opens as C:\test.ini. Tests that begin without a file set up the
 * drive themselves before the first write. Beyond parsing and formatting, the cases cover failed
 * writes, odd file types, file modes, and threads and processes writing at once.
 */
#include "corvane/platform/Ini.h"
#include "corvane/platform/Paths.h"

#include "corvane/testing/Sandbox.h"

#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace corvane::platform;
namespace sandbox = corvane::testing;

namespace {

// The size counts the terminating null, so a read through it yields at most 511 characters.
constexpr std::size_t Buffer = 512;

// The default "$" marks a missing file, section or key, which keeps these apart from a key that
// exists with an empty value.
std::string read(std::string_view section, std::string_view key,
                 std::string_view file = "C:\\test.ini")
{
    return getPrivateProfileString(section, key, "$", file, Buffer);
}

// Must name the same file as the default path of read, or the tests would write one file and query
// another.
fs::path iniHost()
{
    return sandbox::driveC() / "test.ini";
}

void writeIni(const std::string& text)
{
    sandbox::writeFile(iniHost(), text);
}

std::string iniText()
{
    return sandbox::readFile(iniHost());
}

} // namespace

TEST(Ini, ReadsValuesWithoutCaseInSectionAndKeyNames)
{
    writeIni("[Directories]\r\nKobal3=C:\\KOBAL\\\r\n[Positions]\r\nLine/Poly=1,2,3\r\n");
    EXPECT_EQ(read("directories", "KOBAL3"), "C:\\KOBAL\\");
    EXPECT_EQ(read("POSITIONS", "line/poly"), "1,2,3");
    EXPECT_EQ(read("Positions", "Missing"), "$");
    EXPECT_EQ(read("Missing", "Kobal3"), "$");
    EXPECT_EQ(read("Directories", "Kobal3", "C:\\none.ini"), "$");
}

TEST(Ini, ValueRulesOnRead)
{
    struct Row
    {
        const char* line;
        const char* value;
    };
    // Blanks and tabs around key and value go first, then one enclosing pair of quotes. So "
    // padded " keeps its spaces inside quotes, ""two"" loses just the outer pair, and a single
    // unmatched quote stays. The split is at the first equals sign, so k=a=b gives a=b.
    const Row rows[] = {
        {"k=plain", "plain"},
        {"k =  spaced  ", "spaced"},
        {"  k\t=\tx y\t", "x y"},
        {"k=\"quoted\"", "quoted"},
        {"k=\" padded \"", " padded "},
        {"k=\"\"", ""},
        {"k=\"one", "\"one"},
        {"k=\"\"two\"\"", "\"two\""},
        {"k=", ""},
        {"k=a=b", "a=b"},
        {"k=;not a comment", ";not a comment"},
        {"k= $", "$"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        writeIni(std::string("[S]\r\n") + row.line + "\r\n");
        EXPECT_EQ(read("S", "k"), row.value);
    }
}

TEST(Ini, LineKindsOnRead)
{
    // "[broken" has no closing bracket and so starts no section: the k lines after it still belong
    // to S. Of the two k lines the first wins. The second [S] block adds to the first one, which
    // is why late is found there.
    writeIni("; comment=1\r\n"
             "[S]\r\n"
             ";k=commented\r\n"
             "no equals sign\r\n"
             "[broken\r\n"
             "k=first\r\n"
             "k=second\r\n"
             "  [ T ]  \r\n"
             "x=in t\r\n"
             "[S]\r\n"
             "late=again\r\n");
    EXPECT_EQ(read("S", "k"), "first");
    EXPECT_EQ(read("T", "x"), "in t");
    EXPECT_EQ(read("S", "late"), "again");
    EXPECT_EQ(read("S", ";k"), "$");
    EXPECT_EQ(read("S", "no equals sign"), "$");
    // S and k each stand in the file twice but are listed once, in the order of first appearance.
    EXPECT_EQ(getPrivateProfileSectionNames("C:\\test.ini"), (std::vector<std::string>{"S", "T"}));
    EXPECT_EQ(getPrivateProfileKeys("s", "C:\\test.ini"), (std::vector<std::string>{"k", "late"}));
}

TEST(Ini, LineEndsOfEveryKindAreRead)
{
    // Covers bare LF, CRLF, a last line without an end, and blank lines ahead of the first header.
    for (const char* text :
         {"[S]\nk=v\n", "[S]\r\nk=v\r\n", "[S]\r\nk=v", "[S]\nk=v", "\n\n[S]\r\n\r\nk=v\r\n"}) {
        SCOPED_TRACE(text);
        writeIni(text);
        EXPECT_EQ(read("S", "k"), "v");
    }
}

TEST(Ini, ResultIsCutToTheCallersBuffer)
{
    // One place of the given size goes to the terminator: 512 leaves 511 characters, 4 leaves 3
    // and 1 leaves none. Size 0 also gives an empty string. A default is cut by the same rule, so
    // "default" becomes "def".
    writeIni("[S]\r\nk=" + std::string(600, 'a') + "\r\n");
    EXPECT_EQ(getPrivateProfileString("S", "k", "$", "C:\\test.ini", 512), std::string(511, 'a'));
    EXPECT_EQ(getPrivateProfileString("S", "k", "$", "C:\\test.ini", 4), "aaa");
    EXPECT_EQ(getPrivateProfileString("S", "k", "$", "C:\\test.ini", 1), "");
    EXPECT_EQ(getPrivateProfileString("S", "k", "$", "C:\\test.ini", 0), "");
    EXPECT_EQ(getPrivateProfileString("S", "none", "default", "C:\\test.ini", 4), "def");
}

TEST(Ini, WriteCreatesFileSectionAndKey)
{
    sandbox::driveC();
    ASSERT_TRUE(writePrivateProfileString("Directories", "Kobal3", "C:\\KOBAL\\", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[Directories]\r\nKobal3=C:\\KOBAL\\\r\n");
    // The section is matched without case and its header keeps the spelling already in the file,
    // so no second section appears.
    ASSERT_TRUE(writePrivateProfileString("directories", "Other", "x", "C:\\test.ini"));
    ASSERT_TRUE(writePrivateProfileString("Positions", "Line/Poly", "0,1,2,3,4", "C:\\test.ini"));
    // A new section is set off from the text before it by a blank line, but the very first one in
    // a file is not.
    EXPECT_EQ(iniText(), "[Directories]\r\nKobal3=C:\\KOBAL\\\r\nOther=x\r\n\r\n"
                         "[Positions]\r\nLine/Poly=0,1,2,3,4\r\n");
}

TEST(Ini, WriteReplacesAValueAndKeepsEveryOtherLine)
{
    writeIni("; written by hand\n"
             "[S]\n"
             "  KEY = old  \n"
             "garbage \x01\x02 line\n"
             "; trailing comment\n"
             "\n"
             "[T]\n"
             "z=1");
    ASSERT_TRUE(writePrivateProfileString("s", "key", "new", "C:\\test.ini"));
    // The replaced line keeps the file's spelling KEY, not the caller's key, and loses its outer
    // spaces. The other lines keep their content, but their ends become CRLF, and the last line
    // gains one.
    EXPECT_EQ(iniText(), "; written by hand\r\n"
                         "[S]\r\n"
                         "KEY=new\r\n"
                         "garbage \x01\x02 line\r\n"
                         "; trailing comment\r\n"
                         "\r\n"
                         "[T]\r\n"
                         "z=1\r\n");
}

TEST(Ini, NewKeyGoesAfterTheLastKeyOfItsSection)
{
    // The new key goes directly behind a=1, ahead of the blank line, so the comment about T stays
    // next to T's header.
    writeIni("[S]\r\na=1\r\n\r\n; about T\r\n[T]\r\nb=2\r\n");
    ASSERT_TRUE(writePrivateProfileString("S", "c", "3", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[S]\r\na=1\r\nc=3\r\n\r\n; about T\r\n[T]\r\nb=2\r\n");
    // With no key to follow, the new one goes right below the header.
    writeIni("[Empty]\r\n[T]\r\n");
    ASSERT_TRUE(writePrivateProfileString("empty", "k", "v", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[Empty]\r\nk=v\r\n[T]\r\n");
}

TEST(Ini, ValuesSurviveAWriteAndARead)
{
    sandbox::driveC();
    // Reading trims blanks and strips a pair of quotes, so the writer has to protect such values.
    // Stored bare, " lead" would come back as "lead" and "q" in quotes would come back without
    // them. Each pass overwrites the same key, so a value also has to replace the one before it.
    for (const char* value : {"", "$", " $", "a b", " lead", "trail ", "\tboth\t", "\"q\"", "\"",
                              "x\"y\"", "=", ";x", "\xe4\xf6\xfc", "C:\\KOBAL\\"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(writePrivateProfileString("S", "k", value, "C:\\test.ini"));
        EXPECT_EQ(read("S", "k"), value);
    }
}

TEST(Ini, WritesThatWouldBreakTheFileAreRefused)
{
    writeIni("[S]\r\nk=keep\r\n");
    // Each row would read back as something else. A line end would split the entry or header in
    // two, "]" would close the header early, and a=b=v would be read as key a with value b=v. ";x"
    // would turn into a comment, "[x" starts like a header, and a key of blanks is empty once
    // trimmed.
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } rows[] = {
        {"S", "k", "two\r\nlines"}, {"S", "k", "new\nline"}, {"S\n", "k", "v"},
        {"S]", "k", "v"},           {"S", "a=b", "v"},       {"S", "", "v"},
        {"S", "  ", "v"},           {"S", "[x", "v"},        {"S", ";x", "v"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "|" + row.key + "|" + row.value);
        EXPECT_FALSE(writePrivateProfileString(row.section, row.key, row.value, "C:\\test.ini"));
    }
    // One check after the loop covers all the rows, since a single accepted write would have
    // changed the text.
    EXPECT_EQ(iniText(), "[S]\r\nk=keep\r\n");
}

TEST(Ini, FileWithoutDirectoryLiesInTheWindowsFolder)
{
    ASSERT_TRUE(ensureDriveMap());
    ASSERT_TRUE(writePrivateProfileString("QUIB", "k", "v", "quib.ini"));
    EXPECT_TRUE(fs::exists(sandbox::driveC() / "WINDOWS" / "quib.ini"));
    // The bare name and the full path reach the same file, even though the path differs in case
    // from the names on disk.
    EXPECT_EQ(read("QUIB", "k", "quib.ini"), "v");
    EXPECT_EQ(read("QUIB", "k", "C:\\windows\\QUIB.INI"), "v");
}

TEST(Ini, FailedWriteLeavesTheFileAsItWas)
{
    // The old text is 5 + 7 + 3002 = 3014 bytes and fits the 4096-byte limit. The new one needs 5
    // + 5004 + 3002 = 8011, so the write must fail part of the way through.
    const std::string old = "[S]\r\nk=old\r\n" + std::string(3000, ';') + "\r\n";
    writeIni(old);
    // A child whose file-size limit stops the new file half-way, as a full disk would.
    ASSERT_NO_FATAL_FAILURE(test::expectWriteFailsUnderFileSizeLimit(4096, [] {
        return writePrivateProfileString("S", "k", std::string(5000, 'n'), "C:\\test.ini");
    }));
    EXPECT_EQ(iniText(), old);
    // A half-written temporary file left behind would show up here as a second entry.
    for (const auto& e : fs::directory_iterator(sandbox::driveC()))
        EXPECT_EQ(e.path().filename(), "test.ini");
}

TEST(Ini, FailedFirstWriteLeavesNoFile)
{
    // With no earlier file to fall back on, the failed write must not leave a truncated one that
    // later reads would accept.
    sandbox::driveC();
    ASSERT_NO_FATAL_FAILURE(test::expectWriteFailsUnderFileSizeLimit(1024, [] {
        return writePrivateProfileString("S", "k", std::string(5000, 'n'), "C:\\test.ini");
    }));
    EXPECT_FALSE(fs::exists(iniHost()));
}

TEST(Ini, OversizedFileIsNeitherReadNorReplaced)
{
    writeIni("[S]\r\nk=v\r\n");
    const auto size = std::uintmax_t{65} << 20;
    fs::resize_file(iniHost(), size); // sparse: no 65 MiB are written
    EXPECT_EQ(read("S", "k"), "$");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "new", "C:\\test.ini"));
    EXPECT_EQ(fs::file_size(iniHost()), size);
    // The size alone would not reveal an overwrite in place, so the first 10 bytes, which are the
    // whole original text, are compared too.
    EXPECT_EQ(sandbox::readFile(iniHost()).substr(0, 10), "[S]\r\nk=v\r\n");
}

TEST(Ini, APipeInPlaceOfTheFileNeitherBlocksNorIsReplaced)
{
    sandbox::driveC();
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(iniHost().c_str(), 0600), 0);
    EXPECT_EQ(read("S", "k"), "$");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", "C:\\test.ini"));
    // Renaming a new file over the path would leave a regular file here.
    EXPECT_TRUE(fs::is_fifo(iniHost()));
}

TEST(Ini, ByteOrderMarkIsSkippedAndKept)
{
    // If the three mark bytes were taken as text, the first line would not begin with "[" and
    // section S would be missed.
    writeIni("\xEF\xBB\xBF[S]\r\nk=v\r\n");
    EXPECT_EQ(read("S", "k"), "v");
    ASSERT_TRUE(writePrivateProfileString("S", "k", "w", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "\xEF\xBB\xBF[S]\r\nk=w\r\n");
}

TEST(Ini, UnwritableTargetsGiveFalse)
{
    sandbox::driveC();
    // Failure is reported by the return value. The writer creates no missing directories on the
    // way, and a path that climbs above the drive root is turned down.
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", "Q:\\test.ini"));
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", "C:\\..\\..\\escape.ini"));
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", "C:\\no\\such\\dir\\x.ini"));
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", ""));
    fs::create_directories(sandbox::driveC() / "adir");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", "C:\\adir"));
    // Reading from such targets falls back to the default, just as for a missing key.
    EXPECT_EQ(getPrivateProfileString("S", "k", "dflt", "C:\\adir", Buffer), "dflt");
    EXPECT_EQ(getPrivateProfileString("S", "k", "dflt", "Q:\\x.ini", Buffer), "dflt");
}

TEST(Ini, DeleteRemovesAKeyOrASection)
{
    writeIni("[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n");
    ASSERT_TRUE(deletePrivateProfileKey("s", "A", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[S]\r\nb=2\r\n[T]\r\nc=3\r\n");
    // An empty key removes the whole section, header included.
    ASSERT_TRUE(deletePrivateProfileKey("S", "", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[T]\r\nc=3\r\n");
    // Deleting something that is not there counts as success: the text stays the same, and a
    // missing file is not created.
    ASSERT_TRUE(deletePrivateProfileKey("T", "none", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[T]\r\nc=3\r\n");
    ASSERT_TRUE(deletePrivateProfileKey("T", "c", "C:\\missing.ini"));
    EXPECT_FALSE(fs::exists(sandbox::driveC() / "missing.ini"));
}

TEST(Ini, GarbageAndOverlongLinesNeverBreakReadingOrWriting)
{
    std::string garbage;
    // The multiplier is odd, so each run of 256 steps yields every byte value once, NUL, CR and LF
    // among them.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) & 0xff);
    const std::string longLine(1 << 20, 'x');
    writeIni(garbage + "\n[S]\nk=" + longLine + "\n" + garbage);
    EXPECT_EQ(read("S", "k").size(), Buffer - 1);
    ASSERT_TRUE(writePrivateProfileString("S", "new", "v", "C:\\test.ini"));
    EXPECT_EQ(read("S", "new"), "v");
    // One more than the length makes room for the terminator, so the full mebibyte must come back,
    // which shows that the write before it did not shorten the line.
    EXPECT_EQ(getPrivateProfileString("S", "k", "", "C:\\test.ini", longLine.size() + 1), longLine);
    const std::string text = iniText();
    // Only the first 100 bytes are searched for, because a rewrite changes line ends. The first LF
    // comes at index 150 and the first CR at 195, so this stretch has neither.
    EXPECT_NE(text.find(garbage.substr(0, 100)), std::string::npos);
}

TEST(Ini, ThreadsWritingDifferentKeysLoseNone)
{
    sandbox::driveC();
    // Taking t % 2 puts four threads on each of two sections, while the thread number in the key
    // keeps the 200 keys distinct. A write carries the other lines over from the file it read, so
    // two unguarded writes could drop each other's key.
    constexpr int Threads = 8, Keys = 25;
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t)
        pool.emplace_back([t] {
            for (int k = 0; k < Keys; ++k)
                writePrivateProfileString("T" + std::to_string(t % 2),
                                          "k" + std::to_string(t) + "_" + std::to_string(k),
                                          std::to_string(k), "C:\\test.ini");
        });
    // Reading starts after the last join, when no write is still under way.
    for (auto& th : pool)
        th.join();
    for (int t = 0; t < Threads; ++t)
        for (int k = 0; k < Keys; ++k)
            EXPECT_EQ(read("T" + std::to_string(t % 2),
                           "k" + std::to_string(t) + "_" + std::to_string(k)),
                      std::to_string(k))
                << t << "/" << k;
}

TEST(Ini, ProcessesWritingDifferentKeysLoseNone)
{
    sandbox::driveC();
    constexpr int Processes = 4, Keys = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The write stands left of &&, so the remaining keys are still tried after a failure.
            // The child reports through its exit status and leaves by _exit, so it neither returns
            // into the test runner nor flushes stdio buffers copied from the parent.
            bool ok = true;
            for (int k = 0; k < Keys; ++k)
                ok = writePrivateProfileString("P",
                                               "p" + std::to_string(p) + "k" + std::to_string(k),
                                               "v" + std::to_string(k), "C:\\test.ini") &&
                     ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Waiting for each child ends the writing before the keys are counted. WIFEXITED rules out a
    // child killed by a signal, whose status holds no exit code.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 4 * 40 = 160 keys must share the one section.
    EXPECT_EQ(getPrivateProfileKeys("P", "C:\\test.ini").size(),
              static_cast<std::size_t>(Processes * Keys));
    for (int p = 0; p < Processes; ++p)
        for (int k = 0; k < Keys; ++k)
            EXPECT_EQ(read("P", "p" + std::to_string(p) + "k" + std::to_string(k)),
                      "v" + std::to_string(k));
}

TEST(Ini, WriteKeepsTheFileMode)
{
    writeIni("[S]\r\nk=1\r\n");
    ::chmod(iniHost().c_str(), 0600);
    ASSERT_TRUE(writePrivateProfileString("S", "k", "2", "C:\\test.ini"));
    // The struct keyword is needed because stat is also the name of the function. The empty braces
    // zero the fields.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(iniHost().c_str(), &st), 0);
    // The mask drops the file-type bits that st_mode also holds, leaving the permissions. A
    // replacement file created with default permissions would normally differ from 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Ini, AReadOnlyFileIsNeitherWrittenNorReplaced)
{
    // Read-only is the owner's missing write bit, for root as for anyone.
    writeIni("[S]\r\nk=1\r\n");
    ::chmod(iniHost().c_str(), 0444);
    // Renaming a new file into place needs write permission on the directory, not on the old file,
    // so the mode has to be checked explicitly for this to fail. Deleting a key rewrites the file
    // too and obeys the same rule.
    EXPECT_FALSE(writePrivateProfileString("S", "k", "2", "C:\\test.ini"));
    EXPECT_FALSE(deletePrivateProfileKey("S", "k", "C:\\test.ini"));
    EXPECT_EQ(iniText(), "[S]\r\nk=1\r\n");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(iniHost().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}
