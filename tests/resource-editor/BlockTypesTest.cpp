/*
 * Checks the table of block kinds that starting the engine fills: element sizes from ham.lst,
 * titles and extensions, element names from ham.dsc and picture numbers. The tests build an
 * Engine, start it with init and read the records in its state through one helper. Tests that need
 * special or broken input first write a data folder below the sandbox root and hand its path to
 * the Engine, so the folder has to be complete before init runs. Names are optional and sizes are
 * not: a missing ham.dsc still lets the engine start, a missing size does not.
 */
#include "EngineHarness.h"

namespace corvane::rasq::test {
namespace {

using testing::writeFile;

// A data folder with the project's ham.lst and a ham.dsc written by the test.
std::string dataDirWithDsc(const std::string& dsc)
{
    // The project's own ham.lst goes in beside the test's ham.dsc because init fails without the
    // element sizes.
    const auto dir = testing::sandboxRoot() / "data";
    writeFile(dir / "ham.lst",
              testing::readFile(std::filesystem::path(CORVANE_RESOURCES_DIR) / "ham.lst"));
    writeFile(dir / "ham.dsc", dsc);
    return dir.string();
}

// The reference points into the engine's state, so it must not outlive the Engine; the sizes and
// names in it are there once init has run.
const BlockRecord& record(const Engine& e, BlockKind kind)
{
    return e.state->BlockTypes[static_cast<std::size_t>(kindIndex(kind))];
}

TEST(BlockTypes, ElementSizesComeFromHamLstAndModelDataIsVariable)
{
    Engine e;
    ASSERT_TRUE(e.init());
    const struct
    {
        BlockKind kind;
        // ModelData's -6 cannot come from ham.lst, which has no entry for that kind; a negative
        // size marks elements of varying length.
        std::int32_t size;
    } rows[] = {
        {BlockKind::PolygonModels, 734},  {BlockKind::PolygonModelsPlus, 738},
        {BlockKind::ModelData, -6},       {BlockKind::RobotTypes, 480},
        {BlockKind::RobotTypesPlus, 484}, {BlockKind::WeaponTypes, 125},
        {BlockKind::Textures2, 20},       {BlockKind::ObjectBitmapsPlus, 6},
        {BlockKind::Marker, 4},           {BlockKind::SinglePlayerShip, 132},
    };
    for (const auto& row : rows)
        EXPECT_EQ(record(e, row.kind).ElementSize, row.size) << kindInfo(row.kind).name;
}

TEST(BlockTypes, HamLstNamesEveryKindButModelData)
{
    const auto text = testing::readFile(std::filesystem::path(CORVANE_RESOURCES_DIR) / "ham.lst");
    const auto ini = IniText::parse(text);
    for (int k = 0; k < KindCount; ++k) {
        const auto& info = kindInfo(static_cast<BlockKind>(k));
        // Both sides are truth values, so this fails for a kind without a size as well as for a
        // ModelData entry that should not be there.
        EXPECT_EQ(ini.value("StructSizes", info.name).empty(), info.kind == BlockKind::ModelData)
            << info.name;
    }
}

TEST(BlockTypes, MissingOrNonNumericSizeFailsTheStart)
{
    // The first list holds a valid number but for one kind alone, so the start has to fail on the
    // kinds that are left without a size.
    for (const std::string& lst : {std::string("[StructSizes]\nROBOT_TYPES=480\n"),
                                   std::string("[StructSizes]\nROBOT_TYPES=4x0\n")}) {
        const auto dir = testing::sandboxRoot() / "badlst";
        writeFile(dir / "ham.lst", lst);
        Engine e(dir.string());
        EXPECT_FALSE(e.init()) << lst;
    }
}

TEST(BlockTypes, StaticFieldsFollowTheKindTable)
{
    Engine e;
    ASSERT_TRUE(e.init());
    const auto& ship = record(e, BlockKind::SinglePlayerShip);
    EXPECT_EQ(ship.Extension, "SPS");
    EXPECT_EQ(ship.Group, 13);
    const auto& obm = record(e, BlockKind::ObjectBitmapsPlus);
    EXPECT_EQ(obm.Title, "Object_Bitmaps_HXM");
    EXPECT_EQ(record(e, BlockKind::RobotTypes).Title, "Robot_Types");
    EXPECT_EQ(record(e, BlockKind::Cockpits).Title, "Cockpits");
    EXPECT_EQ(record(e, BlockKind::ObjectBitmapPtrsVham2).Title, "Object_Bitmaps_VHAM2");
    EXPECT_EQ(record(e, BlockKind::DeadModelNums).Extension, "POL");
}

TEST(BlockTypes, TitleThatIsNotFilledIsTheSectionName)
{
    // No init here: InitBlockType is called directly on a record outside the state's table, so the
    // title it leaves comes from the two texts passed in.
    Engine e;
    BlockRecord r;
    for (const char* title : {"", "n/a", " n/a ", "  "}) {
        InitBlockType(*e.state, r, "Cockpits", title);
        EXPECT_EQ(r.Title, "Cockpits") << '"' << title << '"';
    }
    InitBlockType(*e.state, r, "Object_Bitmaps_VHAM", "Object_Bitmaps_VHAM1");
    EXPECT_EQ(r.Title, "Object_Bitmaps_VHAM1");
    // Section and title differ here, which shows that the status line carries the title.
    EXPECT_EQ(e.reporter.statuses.back(), "Initializing Object_Bitmaps_VHAM1");
}

TEST(BlockTypes, StatusTextsFollowTheStartUpOrder)
{
    Engine e;
    ASSERT_TRUE(e.init());
    ASSERT_EQ(e.reporter.statuses.size(), 30u);
    EXPECT_EQ(e.reporter.statuses.front(), "Initializing Robot_Types");
    EXPECT_EQ(e.reporter.statuses[15], "Initializing Object_Bitmaps_VHAM0");
    EXPECT_EQ(e.reporter.statuses.back(), "Initializing Robot_Joints+");
}

TEST(BlockTypes, NamesAreReadBetweenMinAndMaxClampedToTheTable)
{
    // The names run past both ends of the 256 places. Finding "robot 0" at index 0 shows that the
    // negative numbers are dropped and do not shift the rest; with a shift, "robot -5" would stand
    // there.
    std::string dsc = "[Robot_Types]\nMin=-5\nMax=300\n";
    for (int n = -5; n <= 300; ++n)
        dsc += std::to_string(n) + "=robot " + std::to_string(n) + "\n";
    // Min 3 above Max 1 is an empty range, so none of the three names is taken although their keys
    // exist.
    dsc += "[Cockpits]\nMin=3\nMax=1\n1=a\n2=b\n3=c\n";
    dsc += "[Reactors]\nMin=0\nMax=-1\n0=x\n";
    dsc += "[Weapon_Types]\nMin=0\nMax=2\n0=Laser\n1=$\n";
    Engine e(dataDirWithDsc(dsc));
    ASSERT_TRUE(e.init());
    const auto& robots = record(e, BlockKind::RobotTypes);
    EXPECT_EQ(robots.ElementNames[0], "robot 0");
    EXPECT_EQ(robots.ElementNames[255], "robot 255");
    for (const auto& name : record(e, BlockKind::Cockpits).ElementNames)
        EXPECT_EQ(name, "");
    EXPECT_EQ(record(e, BlockKind::Reactors).ElementNames[0], "");
    const auto& weapons = record(e, BlockKind::WeaponTypes);
    EXPECT_EQ(weapons.ElementNames[0], "Laser");
    EXPECT_EQ(weapons.ElementNames[1], "") << "a name stored as $ is no name";
    EXPECT_EQ(weapons.ElementNames[2], "") << "a missing key is no name";
    // Both robot kinds read the one section.
    EXPECT_EQ(record(e, BlockKind::RobotTypesPlus).ElementNames[7], "robot 7");
}

TEST(BlockTypes, MissingDscLeavesEveryNameEmpty)
{
    // This folder gets a ham.lst but no ham.dsc.
    const auto dir = testing::sandboxRoot() / "nodsc";
    writeFile(dir / "ham.lst",
              testing::readFile(std::filesystem::path(CORVANE_RESOURCES_DIR) / "ham.lst"));
    Engine e(dir.string());
    ASSERT_TRUE(e.init());
    for (const auto& r : e.state->BlockTypes)
        for (const auto& name : r.ElementNames)
            ASSERT_EQ(name, "");
}

TEST(BlockTypes, ShippedDscNamesPowerupsAndWeapons)
{
    Engine e;
    ASSERT_TRUE(e.init());
    EXPECT_EQ(record(e, BlockKind::PowerupTypes).ElementNames[2], "Shield boost");
    EXPECT_EQ(record(e, BlockKind::PowerupTypes).ElementNames[8], "");
    const auto& weapons = record(e, BlockKind::WeaponTypes).ElementNames;
    EXPECT_EQ(weapons[35], "Omega");
    EXPECT_EQ(weapons[23], "Silent spreadfire");
    EXPECT_EQ(weapons[64], "Robot Vertigo phoenix") << "the Vertigo weapons lie behind 62";
    EXPECT_EQ(weapons[52], "") << "a number the engine does not name";
    EXPECT_EQ(record(e, BlockKind::SinglePlayerShip).ElementNames[0], "Pyro-GX");
}

TEST(BlockTypes, ElementPicturesFollowTheKindRange)
{
    Engine e;
    ASSERT_TRUE(e.init());
    // The number pairs 47/48 and 64/65 are the last element with a picture and the first without;
    // 0 stands for no picture. In the rows that have one, the small picture lies 536 behind the
    // big one, as in 327 + 536 = 863.
    const struct
    {
        BlockKind kind;
        int number;
        std::int16_t big;
        std::int16_t small;
    } rows[] = {
        {BlockKind::PowerupTypes, 47, 327, 863}, {BlockKind::PowerupTypes, 48, 0, 0},
        {BlockKind::WeaponTypes, 64, 636, 1172}, {BlockKind::WeaponTypes, 65, 0, 0},
        {BlockKind::PolygonModels, 0, 101, 637}, {BlockKind::Textures1, 3, 0, 0},
        {BlockKind::RobotTypes, -1, 0, 0},
    };
    for (const auto& row : rows) {
        const auto& r = record(e, row.kind);
        EXPECT_EQ(elementPicture(r, row.number), row.big)
            << kindInfo(row.kind).name << ' ' << row.number;
        EXPECT_EQ(smallElementPicture(r, row.number), row.small)
            << kindInfo(row.kind).name << ' ' << row.number;
    }
}

TEST(BlockTypes, KindNamesRoundTrip)
{
    for (int k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<BlockKind>(k);
        EXPECT_EQ(kindByName(kindInfo(kind).name), kind);
    }
    // The lookup is exact: a trailing blank or lower case finds no kind.
    EXPECT_FALSE(kindByName("ROBOT_TYPES "));
    EXPECT_FALSE(kindByName("robot_types"));
}

} // namespace
} // namespace corvane::rasq::test
