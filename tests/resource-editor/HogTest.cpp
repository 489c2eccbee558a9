/*
 * Exercises HOG archive handling from name matching up to filling the file table. Archives are
 * built in memory with makeHog, then either walked directly with walkHog or written below
 * Engine::dir() and opened with LoadFile, which fills the table in the Engine's state and reports
 * damage as a message box. The expected offsets follow from one layout: a 3-byte head, then for
 * each entry a 13-byte name, a 4-byte size and the data, with no padding between them.
 * FindHogEntry searches an archive on disk, starting from the offset of an entry header.
 */
#include "EngineHarness.h"
#include "corvane/support/Procedures.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/testing/ProcessReads.h"

#include <fstream>
#include <sys/stat.h>

namespace corvane::rasq::test {
namespace {

using demo::makeHog;
using demo::makeHxm;

// Matching ignores case, and "?" needs a character to stand for, so "a?c.ham" does not match
// AC.HAM. Two rows go against plain globbing: "*.*" accepts README although it has no dot, and
// "a*x.ham" accepts ABC.HAM because what follows a star within the name part is not compared.
TEST(Hog, WildcardAndFileSpecMatching)
{
    const struct
    {
        const char* pattern;
        const char* name;
        bool match;
    } rows[] = {
        {"*.hxm", "LEVEL1.HXM", true},  {"*.hxm", "level1.hxm", true},
        {"*.hxm", "LEVEL1.HX", false},  {"*.*", "README", true},
        {"*.*", "A.B", true},           {"a?c.ham", "ABC.HAM", true},
        {"a?c.ham", "AC.HAM", false},   {"ab*.ham", "AXBC.HAM", false},
        {"a*x.ham", "ABC.HAM", true},   {"*.ham", "DESCENT2.HAM", true},
        {"*.ham", "LEVEL1.HXM", false}, {"abc", "ABCD", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MatchFileSpec(row.pattern, row.name), row.match)
            << row.pattern << " / " << row.name;
    // An empty pattern matches nothing, not even an empty name, while a lone star does match the
    // empty name.
    EXPECT_FALSE(MatchWildcard("", "A"));
    EXPECT_FALSE(MatchWildcard("", ""));
    EXPECT_TRUE(MatchWildcard("*", ""));
    EXPECT_TRUE(MatchWildcard("ab?", "ABC"));
    EXPECT_FALSE(MatchWildcard("abc?", "ABC"));
}

TEST(Hog, EntryHeadersReadInCapitalsAndWriteNameAndSize)
{
    // The second name is longer than the 13-byte field, so it fills the field and leaves no
    // terminating zero; a reader must stop at the field's width.
    auto hog = makeHog({{"level1.hxm", "abcd"}, {"VERYLONGNAME12.TXT", "xy"}});
    std::vector<HogEntry> entries;
    ASSERT_EQ(walkHog(formats::ByteReader(hog), entries).error(), "");
    ASSERT_EQ(entries.size(), 2u);
    const HogEntry a = entries[0];
    EXPECT_EQ(a.Name, "LEVEL1.HXM");
    EXPECT_EQ(a.Size, 4);
    // 3 bytes of head plus 17 bytes of entry header put the first data at 20.
    EXPECT_EQ(a.DataOffset, 20);
    HogEntry b = entries[1];
    EXPECT_EQ(b.Name, "VERYLONGNAME1") << "13 bytes without a zero";
    b.Name = "other.txt";
    b.Size = 2;
    // The header is rewritten in place, 17 bytes before DataOffset. Here the data starts at 20 + 4
    // + 17 = 41, so the header starts at 24. The size stays 2, so the walk after the write still
    // ends exactly at the end of the archive.
    WriteHogEntry(hog, b);
    ASSERT_EQ(walkHog(formats::ByteReader(hog), entries).error(), "");
    ASSERT_EQ(entries.size(), 2u);
    const HogEntry c = entries[1];
    EXPECT_EQ(c.Name, "OTHER.TXT");
    EXPECT_EQ(c.Size, 2);
    // A name of 16 characters must be cut to 13; otherwise it would run into the size field that
    // follows.
    b.Name = "ABCDEFGHIJKLMNOP";
    WriteHogEntry(hog, b);
    EXPECT_EQ(hog.substr(static_cast<std::size_t>(b.DataOffset - 17), 13), "ABCDEFGHIJKLM");
}

TEST(Hog, ArchiveListsHxmEntriesFirstThenHamEntries)
{
    Engine e;
    const auto hog =
        makeHog({{"B.HAM", "1"}, {"A.HXM", "22"}, {"C.TXT", "333"}, {"d.hxm", "4444"}});
    testing::writeFile(Engine::dir() / "mission.HoG", hog);
    ASSERT_TRUE(LoadFile(*e.state, Engine::dir().string(), "mission.HoG"));
    ASSERT_EQ(e.state->FileCount, 3);
    EXPECT_EQ(e.state->CurrentFile, 3);
    EXPECT_TRUE(e.state->FileListChanged);
    // All HXM entries come before the HAM entry, although B.HAM is first in the archive; the HXM
    // entries keep their archive order. C.TXT is left out of the table, but its header and data
    // still count in the offsets: D.HXM starts at 3 + 68 + 6 = 77.
    const char* names[] = {"A.HXM", "D.HXM", "B.HAM"};
    const std::int32_t sizes[] = {2, 4, 1};
    const std::int32_t offsets[] = {3 + 17 + 1 + 17, 3 + 4 * 17 + 1 + 2 + 3, 3 + 17};
    for (int i = 0; i < 3; ++i) {
        const auto& f = e.state->Files[static_cast<std::size_t>(i)];
        EXPECT_EQ(f.Name, names[i]);
        EXPECT_EQ(f.HogSize, sizes[i]);
        EXPECT_EQ(f.HogOffset, offsets[i]) << names[i];
        EXPECT_EQ(f.Path, support::AddBackslash(Engine::dir().string()) + "mission.HoG");
        EXPECT_EQ(f.Kind, 0);
    }
    HogEntry found;
    // The search starts at 3, the first header after the head. Starting again at DataOffset + Size
    // resumes at the next header, which is how a caller steps through matches; a start at the
    // archive's size finds nothing, even with "*.*".
    EXPECT_TRUE(FindHogEntry(*e.state, e.state->Files[0].Path, "*.txt", 3, found));
    EXPECT_EQ(found.Name, "C.TXT");
    EXPECT_FALSE(FindHogEntry(*e.state, e.state->Files[0].Path, "*.txt",
                              found.DataOffset + found.Size, found));
    EXPECT_FALSE(FindHogEntry(*e.state, e.state->Files[0].Path, "*.*",
                              static_cast<std::int32_t>(hog.size()), found));
}

// Only the final extension of the last path part counts, so a folder called A.HOG does not make
// its contents an archive. A bare ".hog" counts as one, a bare "HOG" does not.
TEST(Hog, OnlyTheHogExtensionMakesAnArchive)
{
    const struct
    {
        const char* path;
        bool archive;
    } rows[] = {
        {"MISSION.HOG", true},    {"mission.HoG", true},
        {"C:\\M\\A.hog", true},   {"/home/u/m/x.Hog", true},
        {"level.hog.hxm", false}, {"Mission.HoG.old", false},
        {"HOG", false},           {"C:\\A.HOG\\LEVEL.HXM", false},
        {"A.HOGS", false},        {"A.HO", false},
        {".hog", true},           {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsArchiveName(row.path), row.archive) << row.path;

    // A level's resource file named after its archive is read as the one file it is.
    Engine e;
    testing::writeFile(Engine::dir() / "level.hog.hxm", makeHxm({}));
    ASSERT_TRUE(LoadFile(*e.state, Engine::dir().string(), "level.hog.hxm"));
    EXPECT_EQ(e.state->FileCount, 1);
    EXPECT_EQ(e.file().Name, "level.hog.hxm");
    EXPECT_EQ(e.file().HogOffset, 0);
}

TEST(Hog, PlainFileIsOneEntryAndItsExistenceIsNotTested)
{
    Engine e;
    // Loading succeeds with no such file created here, so a true result for a plain file says
    // nothing about whether it can be opened later.
    ASSERT_TRUE(LoadFile(*e.state, "C:\\MISSIONS", "LEVEL1.HXM"));
    EXPECT_EQ(e.state->FileCount, 1);
    EXPECT_EQ(e.file().Path, "C:\\MISSIONS\\LEVEL1.HXM");
    EXPECT_EQ(e.file().Dir, "C:\\MISSIONS\\");
    EXPECT_EQ(e.file().HogOffset, 0);
}

TEST(Hog, ArchiveWithoutResourceFilesGivesAnEmptyTable)
{
    Engine e;
    testing::writeFile(Engine::dir() / "X.HOG", makeHog({{"A.TXT", "a"}}));
    // False without a message box means the archive was readable but held nothing to list; damage
    // also returns false, but with a box.
    EXPECT_FALSE(LoadFile(*e.state, Engine::dir().string(), "X.HOG"));
    EXPECT_EQ(e.state->FileCount, 0);
    EXPECT_TRUE(e.reporter.boxes.empty());
}

TEST(Hog, WalkReachesTheExactEndOfEveryArchive)
{
    for (int n = 0; n < 5; ++n) {
        std::vector<demo::HogMember> entries;
        // Sizes grow as 0, 3, 6 and 9, so the first entry has no data. With n = 0 the archive is
        // only its head, which is valid and gives an empty list.
        for (int i = 0; i < n; ++i)
            entries.push_back({"F" + std::to_string(i) + ".HXM",
                               std::string(static_cast<std::size_t>(i * 3), 'z')});
        const auto hog = makeHog(entries);
        std::vector<HogEntry> walked;
        EXPECT_EQ(walkHog(formats::ByteReader(hog), walked).error(), "") << n;
        ASSERT_EQ(walked.size(), static_cast<std::size_t>(n));
        if (n > 0) {
            EXPECT_EQ(static_cast<std::size_t>(walked.back().DataOffset + walked.back().Size),
                      hog.size());
        }
    }
}

TEST(Hog, DamagedArchivesAreRefusedWithAClearMessage)
{
    const auto good = makeHog({{"A.HXM", makeHxm({})}, {"B.TXT", "bb"}});
    auto negative = good;
    // Offset 16 is the size field of the first entry: 3 bytes of head plus 13 of name. All bits
    // set read as -1.
    formats::pokeU32(negative, 16, 0xFFFFFFFFu);
    auto overlong = good;
    // This size is positive, but 20 + 0x7FFFFFF0 is 2147483652, past the int32 maximum of
    // 2147483647. A bounds check that added in 32 bits would wrap and could let it through.
    formats::pokeU32(overlong, 16, 0x7FFFFFF0u);
    const struct
    {
        const char* what;
        std::string bytes;
        std::string problem;
    } rows[] = {
        {"negative size", negative, "the entry A.HXM has a negative size"},
        {"overlong size", overlong, "the entry A.HXM runs past the end of the archive"},
        {"cut header", good + std::string(10, 'q'), "the last entry header is cut off"},
        {"cut data", good.substr(0, good.size() - 1),
         "the entry B.TXT runs past the end of the archive"},
        {"no head", std::string("DH"), "it is shorter than an archive head"},
    };
    for (const auto& row : rows) {
        Engine e;
        // A file is loaded first so that the checks below can tell an untouched table from an
        // emptied one.
        ASSERT_TRUE(LoadFile(*e.state, "C:\\OLD", "OLD.HXM"));
        testing::writeFile(Engine::dir() / "BAD.HOG", row.bytes);
        EXPECT_FALSE(LoadFile(*e.state, Engine::dir().string(), "BAD.HOG")) << row.what;
        const auto full = support::AddBackslash(Engine::dir().string()) + "BAD.HOG";
        const Box expected{"Damaged archive",
                           "The HOG archive " + full + " is damaged: " + row.problem + ".", "",
                           false};
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{expected}) << row.what;
        EXPECT_EQ(e.state->FileCount, 1) << "the file table stays as it was: " << row.what;
        EXPECT_EQ(e.file().Name, "OLD.HXM");
    }
}

TEST(Hog, ArchiveBeyondTheReachOfInt32OffsetsIsRefused)
{
    // A sparse archive whose second entry lies past 2 GB: its offset would wrap.
    const auto path = Engine::dir() / "HUGE.HOG";
    std::string head = "DHF";
    formats::putFixed(head, "A.TXT", 13);
    formats::putI32(head, 0x7FFFFFF0);
    testing::writeFile(path, head);
    // The second header lands at 20 + 0x7FFFFFF0 = 2147483652, so the sum has to be made in a type
    // wider than int32.
    const auto second = static_cast<std::uintmax_t>(head.size()) + 0x7FFFFFF0u;
    std::string tail;
    formats::putFixed(tail, "B.HXM", 13);
    formats::putI32(tail, 4);
    tail += "HMX!";
    std::filesystem::resize_file(path, second);
    {
        // Opening with both in and out keeps the existing contents; out alone would truncate the
        // file and lose the first header. The end of the block closes the stream, so the tail is
        // written before LoadFile runs.
        std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(second));
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
        ASSERT_TRUE(out.good());
    }
    Engine e;
    // Refused from its size: not a byte of the archive is read for that.
    const auto before = testing::bytesReadSoFar();
    EXPECT_FALSE(LoadFile(*e.state, Engine::dir().string(), "HUGE.HOG"));
    // Reads are counted as a difference, and the limit of 1 MiB leaves room for unrelated reads
    // while still catching a load of the whole archive.
    EXPECT_LT(testing::bytesReadSoFar() - before, 1u << 20);
    const auto full = support::AddBackslash(Engine::dir().string()) + "HUGE.HOG";
    EXPECT_EQ(e.reporter.boxes,
              (std::vector<Box>{{"Damaged archive",
                                 "The HOG archive " + full + " is damaged: it is larger than 2 GB.",
                                 "", false}}));
    HogEntry entry;
    EXPECT_FALSE(FindHogEntry(*e.state, full, "*.hxm", 3, entry));
    std::filesystem::remove(path);
}

TEST(Hog, MoreResourceFilesThanTheTableHoldsAreRefused)
{
    std::vector<demo::HogMember> entries;
    // The table holds 64 files. With 65 the load is refused as a whole and FileCount stays 0,
    // rather than the first 64 being kept; dropping one entry makes the same load succeed.
    for (int i = 0; i < 65; ++i)
        entries.push_back({"L" + std::to_string(i) + ".HXM", "x"});
    Engine e;
    testing::writeFile(Engine::dir() / "MANY.HOG", makeHog(entries));
    EXPECT_FALSE(LoadFile(*e.state, Engine::dir().string(), "MANY.HOG"));
    ASSERT_EQ(e.reporter.boxes.size(), 1u);
    EXPECT_EQ(e.reporter.boxes[0].header, "Damaged archive");
    EXPECT_EQ(e.state->FileCount, 0);
    entries.pop_back();
    testing::writeFile(Engine::dir() / "MANY.HOG", makeHog(entries));
    EXPECT_TRUE(LoadFile(*e.state, Engine::dir().string(), "MANY.HOG"));
    EXPECT_EQ(e.state->FileCount, 64);
}

TEST(Hog, MissingArchiveOrPipeIsReported)
{
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // code that simply opened it would hang instead of failing.
    ASSERT_EQ(::mkfifo((Engine::dir() / "PIPE.HOG").c_str(), 0600), 0);
    for (const char* name : {"NONE.HOG", "PIPE.HOG"}) {
        Engine e;
        EXPECT_FALSE(LoadFile(*e.state, Engine::dir().string(), name)) << name;
        const auto full = support::AddBackslash(Engine::dir().string()) + name;
        EXPECT_EQ(e.reporter.boxes,
                  (std::vector<Box>{{"Damaged archive",
                                     "The HOG archive " + full + " cannot be read.", "", false}}))
            << name;
        HogEntry entry;
        EXPECT_FALSE(FindHogEntry(*e.state, full, "*.*", 3, entry)) << name;
    }
}

} // namespace
} // namespace corvane::rasq::test
