/*
 * Follows the register, descent.ini, from the detection table to the chosen version.
 * detectVersions compares a folder with the loaded table and yields record numbers;
 * RegisterVersion turns one of them into a numbered [DescN] section and returns N, which
 * deleteEntry and SelectCurrentVersion then take. The entries live in the file and not in
 * VerlotState, so a test can replace the file after loading and the next call works on the new
 * text. The tests also feed in damaged tables and hand-edited registers.
 */
#include "VerlotSandbox.h"

#include "corvane/support/Numbers.h"
#include "corvane/support/Startup.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/verlot/Register.h"

#include <gtest/gtest.h>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
using corvane::testing::writeFile;

namespace {

// installSuite puts the given table into DDATA and LoadDetectionTable reads it from there, so the
// loading has to come last.
VerlotState loadedState(const std::string& table = StandardTable)
{
    installSuite(table);
    VerlotState state = suiteState();
    corvane::support::InitKobal(state.support);
    LoadDetectionTable(state);
    return state;
}

// A missing key reads as an empty string, so comparing with "" does not tell an absent key from an
// empty one.
std::string reg(const std::string& section, const std::string& key)
{
    return readRegister(suite(), section, key);
}

} // namespace

TEST(Register, LoadsTheDetectionTableInFileOrder)
{
    const VerlotState state = loadedState();
    ASSERT_EQ(state.VersionCount, 3);
    // Index 1 is the table's second line, which has record number 2.
    const DetectionRecord& r = state.DetectionTable[1];
    EXPECT_EQ(r.key, "V12");
    EXPECT_EQ(r.exe, "D2.EXE");
    EXPECT_EQ(r.size, 1200);
    EXPECT_EQ(r.switchesLink, "none");
    EXPECT_EQ(r.shortVersion, "1.2");
    EXPECT_EQ(r.version, "Version 1.2");
    EXPECT_EQ(state.DetectionTable[2].key, "HAM");
    EXPECT_EQ(state.support.lib.DDataDir, "C:\\CORVANE\\DDATA\\");
}

TEST(Register, BadDetectionLinesAreKeptButNeverMatch)
{
    struct Row
    {
        const char* line;
        bool matchesEmptyOrSized; // whether a file "X.EXE" of 0 bytes or the stated size matches
    };
    const Row rows[] = {
        {"K,X.EXE,0,a,b,c", true},            // a stated size of 0 is a real size
        {"K,X.EXE,abc,a,b,c", false},         // no number: would read as 0
        {"K,X.EXE", false},                   // too short: size missing
        {"K,X.EXE,12x,a,b,c", false},         // trailing garbage
        {"K,X.EXE,-5,a,b,c", false},          // negative
        {",X.EXE,0,a,b,c", false},            // no key: no data file could be named
        {"K,,0,a,b,c", false},                // no file name
        {"K,X.EXE,99999999999,a,b,c", false}, // beyond 32 bits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        VerlotState state =
            loadedState(std::string("[Versions]\r\n") + row.line + "\r\n[Types]\r\nK=S,Long\r\n");
        // A bad line still takes up its record number, so the numbers of the lines after it do not
        // shift.
        ASSERT_EQ(state.VersionCount, 1);
        // The file has 0 bytes in every row, so a size such as "abc" that was wrongly read as 0
        // would show up as a match.
        const std::string dir = makeGameDir("BAD", "X.EXE", 0);
        const Detection d = detectVersions(state, dir);
        EXPECT_EQ(!d.items.empty(), row.matchesEmptyOrSized);
    }
}

TEST(Register, UsesAtMostSixtyFourVersions)
{
    std::string table = "[Versions]\r\n";
    for (int i = 1; i <= 70; ++i)
        table += "K" + std::to_string(i) + ",F" + std::to_string(i) + ".EXE,10,,s,v\r\n";
    VerlotState state = loadedState(table);
    EXPECT_EQ(state.VersionCount, 64);
    EXPECT_EQ(state.DetectionTable[63].key, "K64");
    // Line 65 is not used: its file is not recognised.
    const std::string dir = makeGameDir("MANY", "F65.EXE", 10);
    EXPECT_TRUE(detectVersions(state, dir).items.empty());
}

TEST(Register, MissingDetectionTableDetectsNothing)
{
    installSuite();
    // Only the table goes; the rest of the suite stays, and loading must simply end with no
    // versions.
    std::filesystem::remove(suiteDir() / "DDATA" / "descent.det");
    VerlotState state = suiteState();
    corvane::support::InitKobal(state.support);
    LoadDetectionTable(state);
    EXPECT_EQ(state.VersionCount, 0);
    EXPECT_TRUE(detectVersions(state, makeGameDir("G", "D2.EXE", 1000)).items.empty());
}

TEST(Register, DetectsByExactSizeOnly)
{
    struct Row
    {
        std::size_t size;
        std::vector<std::string> items;
    };
    const Row rows[] = {
        {1000, {"Descent 2 Version 1.0"}},
        {1200, {"Descent 2 Version 1.2"}},
        {1001, {}}, // one byte longer than the table's size
        {999, {}},
    };
    VerlotState state = loadedState();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        // One folder per size, so that each check meets a single D2.EXE.
        const std::string dir = makeGameDir("SIZE" + std::to_string(row.size), "D2.EXE", row.size);
        EXPECT_EQ(detectVersions(state, dir).items, row.items);
    }
}

TEST(Register, SeveralRecordsCanMatchOneDirectoryInTableOrder)
{
    VerlotState state = loadedState();
    const std::string dir = makeGameDir("GAMES/D2", "D2.EXE", 1200);
    makeGameDir("GAMES/D2", "descent2.ham", 300); // names compare without case
    const Detection d = detectVersions(state, dir);
    // The texts come in table order. Record 1 also names D2.EXE but wants 1000 bytes, so the file
    // of 1200 bytes matches record 2 only, and the HAM file adds record 3.
    EXPECT_EQ(d.items,
              (std::vector<std::string>{"Descent 2 Version 1.2", "Descent 2 full Full game"}));
    EXPECT_EQ(d.recordNumbers, (std::vector<int>{2, 3}));
    ASSERT_EQ(state.FoundCount, 2);
    // The state keeps the same result: positions count from 0, the record numbers stored in them
    // from 1.
    EXPECT_EQ(state.FoundIndex[0], 2);
    EXPECT_EQ(state.FoundIndex[1], 3);
}

TEST(Register, HiddenFilesAndDirectoriesDoNotCount)
{
    // Both lines fit something that exists in the folder, a hidden file of the right size and a
    // subfolder, so only the rule against hidden files and directories can keep them out.
    VerlotState state = loadedState("[Versions]\r\nK,.D2.EXE,5,,s,v\r\nL,SUB,0,,s,v\r\n"
                                    "[Types]\r\nK=a,b\r\nL=c,d\r\n");
    const std::string dir = makeGameDir("HID", ".D2.EXE", 5);
    std::filesystem::create_directories(corvane::testing::driveC() / "HID" / "SUB");
    EXPECT_TRUE(detectVersions(state, dir).items.empty());
}

TEST(Register, UnreadableOrMissingDirectoryDetectsNothing)
{
    VerlotState state = loadedState();
    // This path fails at the folder, the next one at the drive letter; both give an empty result
    // and not an error.
    EXPECT_TRUE(detectVersions(state, "C:\\NOWHERE").items.empty());
    EXPECT_TRUE(detectVersions(state, "Q:\\UNMAPPED").items.empty());
}

TEST(Register, TypeMissingGivesEmptyTypeAndACountedAsDeletedEntry)
{
    VerlotState state = loadedState("[Versions]\r\nK,D2.EXE,4,sw,s,Long\r\n");
    const std::string dir = makeGameDir("NT", "D2.EXE", 4);
    // Type and version are joined with a space, so an empty type leaves the space in front.
    EXPECT_EQ(detectVersions(state, dir).items, std::vector<std::string>{" Long"});
    // The entry is written and gets number 1, but an empty Type is also the mark of a deleted
    // entry, so the count and the listing below pass over it.
    EXPECT_EQ(RegisterVersion(state, dir, 1), 1);
    EXPECT_EQ(reg("Desc1", "Type"), "");
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "0");
    EXPECT_TRUE(listRegister(suite()).entries.empty());
}

TEST(Register, WritesEveryKeyOfANewEntry)
{
    VerlotState state = loadedState();
    // The folder is never created here: registering does not look at the disk. Its path is stored
    // in capitals and without the closing backslash.
    EXPECT_EQ(RegisterVersion(state, "c:\\games\\d2\\", 2), 1);
    // DataFile is "descent." plus the record's key, and LevelDir starts out equal to Dir.
    const std::pair<const char*, const char*> expected[] = {
        {"Dir", "C:\\GAMES\\D2"},    {"Type", "Descent 2"},         {"TypeShort", "D2"},
        {"Version", "Version 1.2"},  {"VersionShort", "1.2"},       {"SwitchesLink", "none"},
        {"DataFile", "descent.V12"}, {"LevelDir", "C:\\GAMES\\D2"}, {"DescentEXE", "D2.EXE"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(reg("Desc1", key), value) << key;
    EXPECT_EQ(reg("Installed DescVersions", "Last"), "1");
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "1");
}

TEST(Register, SameDirectoryInAnyFormIsOneEntry)
{
    const char* forms[] = {"c:\\games\\d2\\", "C:\\GAMES\\D2", "C:\\Games\\D2\\"};
    VerlotState state = loadedState();
    for (const char* form : forms)
        EXPECT_EQ(RegisterVersion(state, form, 1), 1) << form;
    EXPECT_EQ(reg("Installed DescVersions", "Last"), "1");
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "1");
    // Registering again with another record changes the executable in place.
    EXPECT_EQ(RegisterVersion(state, "C:\\GAMES\\D2", 3), 1);
    EXPECT_EQ(reg("Desc1", "DescentEXE"), "DESCENT2.HAM");
}

TEST(Register, DriveRootIsStoredWithoutSeparator)
{
    VerlotState state = loadedState();
    // An empty name stands for the root of C: itself.
    const std::string root = makeGameDir("", "D2.EXE", 1000);
    ASSERT_EQ(root, "C:\\");
    EXPECT_EQ(detectVersions(state, root).items.size(), 1u);
    RegisterVersion(state, root, 1);
    // The closing backslash is dropped even here, so code that reads Dir has to add one before it
    // appends a file name.
    EXPECT_EQ(reg("Desc1", "Dir"), "C:");
}

TEST(Register, NothingIsWrittenForRecordNumbersOutOfRange)
{
    VerlotState state = loadedState();
    // The table holds records 1 to 3: 0 and -1 lie below, 4 is the first one past the end and 65
    // lies beyond the 64 that can be loaded.
    for (int k : {0, -1, 4, 65}) {
        EXPECT_EQ(RegisterVersion(state, "C:\\X", k), 0) << k;
    }
    // A refused call does not even create the file.
    EXPECT_FALSE(std::filesystem::exists(suiteDir() / "descent.ini"));
}

TEST(Register, DeletedNumbersAreNeverGivenOutAgain)
{
    VerlotState state = loadedState();
    RegisterVersion(state, "C:\\A", 1);
    RegisterVersion(state, "C:\\B", 1);
    RegisterVersion(state, "C:\\C", 1);
    deleteEntry(suite(), 2);
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "2");
    // Number 2 is free again but stays unused: the next number follows Last, which is 3, and not
    // the count, which is 2. A number noted elsewhere, as in [Current], therefore cannot come to
    // mean another installation.
    EXPECT_EQ(RegisterVersion(state, "C:\\D", 1), 4);
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "3");
    EXPECT_EQ(reg("Installed DescVersions", "Last"), "4");

    // Deleting the highest entry keeps Last, so its number stays used too.
    deleteEntry(suite(), 4);
    EXPECT_EQ(reg("Installed DescVersions", "Last"), "4");
    EXPECT_EQ(RegisterVersion(state, "C:\\E", 1), 5);
    // The deleted section keeps every key, empty.
    EXPECT_NE(registerText().find("[Desc2]\r\nDir=\r\nType=\r\nTypeShort=\r\nVersion=\r\n"),
              std::string::npos)
        << registerText();
}

TEST(Register, HandEditedRegisterLosesNoEntry)
{
    struct Row
    {
        const char* name;
        const char* ini;
        int expectedSlot;
        // The count after registering, so it includes the new entry unless the directory was
        // already listed.
        const char* expectedNumber;
    };
    // A new entry gets one more than the larger of Last and the highest [DescN] present. Last=1
    // with a [Desc3] gives 4, Last=7 with only [Desc2] gives 8, and an unreadable Last counts as
    // 0, so [Desc2] gives 3. A directory already listed keeps its number.
    const Row rows[] = {
        {"Last no number",
         "[Installed DescVersions]\r\nLast=abc\r\n[Desc1]\r\nDir=C:\\A\r\nType=T\r\n"
         "[Desc2]\r\nDir=C:\\B\r\nType=T\r\n",
         3, "3"},
        {"Last missing", "[Desc5]\r\nDir=C:\\A\r\nType=T\r\n", 6, "2"},
        {"Last too low",
         "[Installed DescVersions]\r\nLast=1\r\n[Desc1]\r\nDir=C:\\A\r\nType=T\r\n"
         "[Desc3]\r\nDir=C:\\B\r\nType=T\r\n",
         4, "3"},
        {"duplicate directories: the higher wins",
         "[Installed DescVersions]\r\nLast=3\r\n[Desc1]\r\nDir=C:\\NEW\r\nType=T\r\n"
         "[Desc3]\r\nDir=c:\\new\\\r\nType=T\r\n",
         3, "2"},
        {"holes in the numbers",
         "[Installed DescVersions]\r\nLast=7\r\n[Desc2]\r\nDir=C:\\A\r\nType=T\r\n", 8, "2"},
        {"a huge Last",
         "[Installed DescVersions]\r\nLast=999999\r\n[Desc2]\r\nDir=C:\\A\r\nType=T\r\n", 1000000,
         "2"},
        {"section names without number are not entries",
         "[DescX]\r\nDir=C:\\A\r\n[Desc]\r\nType=T\r\n", 1, "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VerlotState state = loadedState();
        // Written after the suite is installed, so that RegisterVersion finds the edited file and
        // has to cope with it as it stands.
        writeFile(suiteDir() / "descent.ini", row.ini);
        EXPECT_EQ(RegisterVersion(state, "C:\\NEW", 1), row.expectedSlot);
        EXPECT_EQ(reg("Installed DescVersions", "Number"), row.expectedNumber);
        EXPECT_EQ(corvane::support::leadingInteger(reg("Installed DescVersions", "Last")),
                  std::max(row.expectedSlot, lastEntryNumber(suite())));
    }
}

TEST(Register, RecountCountsOnlyFilledTypes)
{
    installSuite();
    writeFile(suiteDir() / "descent.ini",
              "[Installed DescVersions]\r\nLast=4\r\nNumber=9\r\n[Desc1]\r\nType=A\r\n"
              "[Desc2]\r\nType=n/a\r\n[Desc3]\r\nType=  \r\n[Desc4]\r\nType=B\r\n");
    // The stored 9 is not trusted. Only Desc1 and Desc4 count, because "n/a" and a Type of blanks
    // are taken as empty, which gives 2.
    RecountVersions(suite());
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "2");
}

TEST(Register, SelectCurrentVersionCopiesTheEntry)
{
    VerlotState state = loadedState();
    RegisterVersion(state, "C:\\A", 1);
    RegisterVersion(state, "C:\\B", 3);
    SelectCurrentVersion(suite(), 2);
    EXPECT_EQ(reg("Current", "DescVers"), "Desc2");
    EXPECT_EQ(reg("Current", "DescDir"), "C:\\B");
    EXPECT_EQ(reg("Current", "DescData"), "descent.HAM");
    EXPECT_EQ(reg("Current", "DescentEXE"), "DESCENT2.HAM");
    // The two positions are equal only if the section starts with exactly these four lines in this
    // order. The reads above have already shown that the section exists, so both cannot be "not
    // found".
    EXPECT_EQ(registerText().find("[Current]\r\nDescVers=Desc2\r\nDescDir=C:\\B\r\nDescData="
                                  "descent.HAM\r\nDescentEXE=DESCENT2.HAM\r\n"),
              registerText().find("[Current]"));
    // LevelDir belongs to the entry and is not copied to [Current].
    EXPECT_EQ(reg("Current", "LevelDir"), "");
}

TEST(Register, ListShowsFilledEntriesAndFindsTheCurrentOne)
{
    VerlotState state = loadedState();
    RegisterVersion(state, "C:\\A", 1);
    RegisterVersion(state, "C:\\B", 2);
    RegisterVersion(state, "C:\\C", 3);
    deleteEntry(suite(), 1);
    SelectCurrentVersion(suite(), 3);
    const RegisterListing l = listRegister(suite());
    ASSERT_EQ(l.entries.size(), 2u);
    EXPECT_EQ(l.entries[0].number, 2);
    // The text is made of Type, VersionShort and Dir; the short type is not used.
    EXPECT_EQ(l.entries[0].text, "Descent 2 1.2 in C:\\B");
    EXPECT_EQ(l.entries[1].text, "Descent 2 full HAM in C:\\C");
    // A position in entries and not an entry number: Desc3 comes second once Desc1 is deleted, so
    // it is at index 1.
    EXPECT_EQ(l.currentPosition, 1);

    SelectCurrentVersion(suite(), 1); // a deleted entry is not listed, so nothing is selected
    EXPECT_FALSE(listRegister(suite()).currentPosition.has_value());
}

TEST(Register, ReadsNumbersAsTheRegisterDoes)
{
    // leadingInteger skips blanks, takes a sign and digits and stops at the first other character.
    // Without digits it gives 0, and a value too large is held at 2147483647.
    const std::pair<const char*, long long> rows[] = {
        {"12", 12},
        {" 7", 7},
        {"3abc", 3},
        {"abc", 0},
        {"", 0},
        {"-4", -4},
        {"99999999999999999999", 2147483647},
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(corvane::support::leadingInteger(text), value) << text;
    // wholeNumber is the strict one: blanks around the number are allowed, but anything else in
    // the text gives no value, where leadingInteger would settle for a part of it or 0.
    EXPECT_EQ(corvane::support::wholeNumber(" 42 "), 42);
    EXPECT_FALSE(corvane::support::wholeNumber("4 2").has_value());
    EXPECT_FALSE(corvane::support::wholeNumber("").has_value());
}

TEST(Register, SetUpRegistersAnInstallationAndKeepsAUsersCurrentChoice)
{
    VerlotState state = loadedState();
    // 0 means that no version was recognised in the folder; otherwise the result is the entry's
    // number.
    EXPECT_EQ(registerInstallation(suite(), "C:\\NOTHING_HERE"), 0);
    const std::string demo = makeGameDir("DEMO", "DESCENT2.HAM", 300);
    EXPECT_EQ(registerInstallation(suite(), demo), 1);
    writeFile(suiteDir() / "DDATA" / "descent.HAM", "data");
    // No version was chosen before, so the first installation becomes the current one.
    EXPECT_EQ(reg("Current", "DescVers"), "Desc1");
    EXPECT_EQ(reg("Current", "DescData"), "descent.HAM");

    // The user chooses another installation; running set-up again keeps that choice.
    RegisterVersion(state, makeGameDir("MINE", "D2.EXE", 1200), 2);
    SelectCurrentVersion(suite(), 2);
    // The demo's folder is already listed, so it keeps number 1, the count stays at 2 and the
    // current choice is left alone.
    EXPECT_EQ(registerInstallation(suite(), demo), 1);
    EXPECT_EQ(reg("Current", "DescVers"), "Desc2");
    EXPECT_EQ(reg("Installed DescVersions", "Number"), "2");
}

TEST(Register, AGarbledDetectionTableRecognisesNothingAndKeepsToSixtyFour)
{
    // Bytes of every value, lines of every length, a line far longer than any field.
    std::string garbage = "[Versions]\r\n";
    // 37 is odd, so i * 37 runs through all 256 byte values before repeating, 16 times in 4096
    // steps. Commas, line ends and zero bytes are among them, so the block also breaks into odd
    // lines and fields.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 37) % 256);
    garbage += "\r\n" + std::string(100000, ',') + "\r\n" + std::string(70000, 'K') + "\r\n";
    // Adds lines of 0 to 199 bytes, each ended by a bare LF and not CR LF, and far more of them
    // than the 64 that may be kept.
    for (int i = 0; i < 200; ++i)
        garbage += std::string(static_cast<std::size_t>(i), '\xff') + "\n";
    VerlotState state = loadedState(garbage);
    EXPECT_LE(state.VersionCount, 64);
    const std::string dir = makeGameDir("GARBLED", "D2.EXE", 1000);
    EXPECT_TRUE(detectVersions(state, dir).items.empty());
    EXPECT_EQ(RegisterVersion(state, dir, 0), 0);
    // Neither the loading nor the refused record number 0 may have written to the register.
    EXPECT_EQ(registerText(), "");
}
