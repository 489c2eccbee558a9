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
    installSuite(corvane::testing::readFile(resources / "descent.det"));
    for (const auto& e : fs::directory_iterator(resources / "ddata"))
        fs::copy_file(e.path(), suiteDir() / "DDATA" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    VerlotState state;
    LoadDetectionTable(state, false);
    return state;
}

} // namespace

TEST(DetectionData, EveryVersionHasAUsableLineATypeAndADataFile)
{
    VerlotState state = shippedTable();
    ASSERT_GE(state.VersionCount, 3);
    for (int k = 1; k <= state.VersionCount; ++k) {
        const DetectionRecord& r = *state.record(k);
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(r.sizeValid);
        EXPECT_FALSE(r.version.empty());
        EXPECT_FALSE(r.shortVersion.empty());
        const std::string type =
            corvane::support::ReadIni("C:\\CORVANE\\DDATA", "descent.det", "Types", r.key);
        corvane::support::FieldList fields;
        corvane::support::SplitList(type, fields);
        EXPECT_FALSE(fields[1].empty());
        EXPECT_FALSE(fields[2].empty());
        EXPECT_TRUE(fs::exists(suiteDir() / "DDATA" / ("descent." + r.key)));
    }
    const std::string date =
        corvane::support::ReadIni("C:\\CORVANE\\DDATA", "descent.det", "Data", "FileVersion");
    EXPECT_EQ(date.size(), 6u);
}

TEST(DetectionData, RecognisesTheGameFilesAndTheGeneratedDemo)
{
    struct Row
    {
        const char* file;
        std::size_t size;
        const char* dataFile;
    };
    const Row rows[] = {
        {"descent2.ham", 1307598, "descent.D2R12"},
        {"D2X.HOG", 4371791, "descent.D2VERT"},
        {"D2DEMO.HAM", 1961015, "descent.D2SW10"},
        {DemoMarkerName, DemoMarkerText.size(), "descent.CVDEMO"},
    };
    VerlotState state = shippedTable();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string dir =
            makeGameDir(std::string("GAME_") + row.dataFile, row.file, row.size);
        const Detection found = detectVersions(state, dir);
        ASSERT_EQ(found.recordNumbers.size(), 1u);
        const int slot = RegisterVersion(state, dir, found.recordNumbers[0]);
        EXPECT_EQ(readRegister("Desc" + std::to_string(slot), "DataFile"), row.dataFile);
        EXPECT_TRUE(
            detectVersions(state, makeGameDir("OFF_BY_ONE", row.file, row.size + 1)).items.empty());
    }
}

TEST(DetectionData, AFolderWithTheVertigoExpansionOffersBothEntries)
{
    VerlotState state = shippedTable();
    const std::string dir = makeGameDir("D2X", "descent2.ham", 1307598);
    makeGameDir("D2X", "d2x.hog", 4371791);
    const Detection found = detectVersions(state, dir);
    ASSERT_EQ(found.recordNumbers.size(), 2u);
    EXPECT_EQ(state.record(found.recordNumbers[0])->key, "D2R12");
    EXPECT_EQ(state.record(found.recordNumbers[1])->key, "D2VERT");
    EXPECT_EQ(found.items[1], "Descent 2 Registered version with The Vertigo Series");
    // Choosing the expansion rewrites the folder's one entry with the expansion's data file.
    const int first = RegisterVersion(state, dir, found.recordNumbers[0]);
    EXPECT_EQ(RegisterVersion(state, dir, found.recordNumbers[1]), first);
    EXPECT_EQ(readRegister("Desc" + std::to_string(first), "DataFile"), "descent.D2VERT");
    EXPECT_EQ(readRegister("Desc" + std::to_string(first), "DescentEXE"), "D2X.HOG");
}
