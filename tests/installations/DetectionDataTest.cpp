/*
 * Checks the shipped detection table and version data files against the code that reads them. Each
 * test starts from shippedTable, which copies the files into the sandbox and loads the table into
 * a VerlotState. The first two tests check the form of the entries; the last two create files of
 * the listed names and sizes and follow them through detectVersions and RegisterVersion into the
 * register.
 */
#include "VerlotSandbox.h"

#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/verlot/Register.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
namespace fs = std::filesystem;

namespace {

// The shipped table and version data files, installed into the sandbox's DDATA.
VerlotState shippedTable()
{
    const fs::path resources = corvane::testing::sourceDir() / "resources";
    // Comes first, since the copies below go into the suite's DDATA folder.
    installSuite(corvane::testing::readFile(resources / "descent.det"));
    // Without overwrite_existing, copy_file fails on a name that is already there, such as the
    // table installed just above.
    for (const auto& e : fs::directory_iterator(resources / "ddata"))
        fs::copy_file(e.path(), suiteDir() / "DDATA" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    VerlotState state = suiteState();
    LoadDetectionTable(state);
    return state;
}

} // namespace

TEST(DetectionData, EveryVersionHasAUsableLineATypeAndADataFile)
{
    VerlotState state = shippedTable();
    // Fatal on purpose: with an empty table the loop below would check nothing and still pass.
    ASSERT_GE(state.VersionCount, 3);
    // Record numbers start at 1, while the array DetectionTable starts at 0.
    for (int k = 1; k <= state.VersionCount; ++k) {
        const DetectionRecord* record = state.record(k);
        ASSERT_NE(record, nullptr) << "record " << k;
        const DetectionRecord& r = *record;
        SCOPED_TRACE(r.key);
        // A line with an unreadable size is loaded all the same but never matches a file, so such
        // a mistake would otherwise go unnoticed.
        EXPECT_TRUE(r.sizeValid);
        EXPECT_FALSE(r.version.empty());
        EXPECT_FALSE(r.shortVersion.empty());
        const std::string type =
            corvane::support::ReadIni("C:\\CORVANE\\DDATA", "descent.det", "Types", r.key);
        corvane::support::FieldList fields;
        corvane::support::SplitList(type, fields);
        // FieldList is read from index 1; the two texts of a type are fields 1 and 2.
        EXPECT_FALSE(fields[1].empty());
        EXPECT_FALSE(fields[2].empty());
        // The data file's name is "descent." plus the key, the same name RegisterVersion writes as
        // DataFile.
        EXPECT_TRUE(fs::exists(suiteDir() / "DDATA" / ("descent." + r.key)));
    }
    const std::string date =
        corvane::support::ReadIni("C:\\CORVANE\\DDATA", "descent.det", "Data", "FileVersion");
    EXPECT_EQ(date.size(), 6u);
}

// The table has no quoting: a comma inside a text would shift every later field and cut the
// version text that the lists, descent.ini and the details box show.
TEST(DetectionData, EveryLineSplitsIntoExactlyItsFields)
{
    VerlotState state = shippedTable();
    struct Section
    {
        const char* name;
        int fieldCount;
    };
    for (const Section& section : {Section{"Versions", 6}, Section{"Types", 2}}) {
        const int lines = corvane::support::CountSectionEntries("C:\\CORVANE\\DDATA", "descent.det",
                                                                section.name);
        // A section that is missing or misspelt would have no lines and pass unchecked.
        ASSERT_GT(lines, 0) << section.name;
        for (int i = 1; i <= lines; ++i) {
            std::string line = corvane::support::GetSectionEntry("C:\\CORVANE\\DDATA",
                                                                 "descent.det", section.name, i);
            // A [Types] entry is key=value; the fields are the value's.
            if (section.fieldCount == 2)
                line.erase(0, line.find('=') + 1);
            SCOPED_TRACE(line);
            corvane::support::FieldList fields;
            corvane::support::SplitList(line, fields);
            for (int f = 1; f <= section.fieldCount; ++f)
                EXPECT_FALSE(fields[f].empty()) << "field " << f;
            // Text behind one comma too many lands here: a version text "1.2, patched" would put
            // its second half into field 7.
            EXPECT_TRUE(fields[section.fieldCount + 1].empty());
        }
    }
    for (int k = 1; k <= state.VersionCount; ++k) {
        const DetectionRecord* record = state.record(k);
        ASSERT_NE(record, nullptr) << "record " << k;
        EXPECT_EQ(record->version.find(','), std::string::npos);
    }
}

TEST(DetectionData, RecognisesTheGameFilesAndTheGeneratedDemo)
{
    struct Row
    {
        const char* file;
        std::size_t size;
        const char* dataFile;
    };
    // The demo's row takes its size from the marker text itself, so the table must be updated
    // whenever that text changes length.
    const Row rows[] = {
        {"descent2.ham", 1307598, "descent.D2R12"},
        {"D2X.HOG", 4371791, "descent.D2VERT"},
        {"D2DEMO.HAM", 1961015, "descent.D2SW10"},
        {DemoMarkerName, DemoMarkerText.size(), "descent.CVDEMO"},
    };
    VerlotState state = shippedTable();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // A folder of its own for each row keeps the files of other rows from matching too.
        const std::string dir =
            makeGameDir(std::string("GAME_") + row.dataFile, row.file, row.size);
        const Detection found = detectVersions(state, dir);
        // Fatal, because the first record number is used right below.
        ASSERT_EQ(found.recordNumbers.size(), 1u);
        const int slot = RegisterVersion(state, dir, found.recordNumbers[0]);
        EXPECT_EQ(readRegister(suite(), "Desc" + std::to_string(slot), "DataFile"), row.dataFile);
        // One byte more must match nothing. The rows share this folder, so it gathers the wrongly
        // sized files of the earlier rows, and none of them may match either.
        EXPECT_TRUE(
            detectVersions(state, makeGameDir("OFF_BY_ONE", row.file, row.size + 1)).items.empty());
    }
}

TEST(DetectionData, AFolderWithTheVertigoExpansionOffersBothEntries)
{
    VerlotState state = shippedTable();
    const std::string dir = makeGameDir("D2X", "descent2.ham", 1307598);
    // The same folder again: the second call adds a file beside the first.
    makeGameDir("D2X", "d2x.hog", 4371791);
    const Detection found = detectVersions(state, dir);
    ASSERT_EQ(found.recordNumbers.size(), 2u);
    const DetectionRecord* registered = state.record(found.recordNumbers[0]);
    const DetectionRecord* vertigo = state.record(found.recordNumbers[1]);
    ASSERT_TRUE(registered && vertigo);
    EXPECT_EQ(registered->key, "D2R12");
    EXPECT_EQ(vertigo->key, "D2VERT");
    EXPECT_EQ(found.items[1], "Descent 2 Registered version with The Vertigo Series");
    // Choosing the expansion rewrites the folder's one entry with the expansion's data file.
    const int first = RegisterVersion(state, dir, found.recordNumbers[0]);
    EXPECT_EQ(RegisterVersion(state, dir, found.recordNumbers[1]), first);
    EXPECT_EQ(readRegister(suite(), "Desc" + std::to_string(first), "DataFile"), "descent.D2VERT");
    // The name is stored as the table spells it, not as the file on disk is written, which here is
    // d2x.hog.
    EXPECT_EQ(readRegister(suite(), "Desc" + std::to_string(first), "DescentEXE"), "D2X.HOG");
}
