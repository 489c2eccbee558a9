/*
 * Drives the preview's state through its entry points (text commands, keys, mouse moves, timer
 * ticks and size changes) and checks the outcome. Effects on the state are read from QuibState,
 * and effects on the window from RecordingHost, which keeps counts and lists instead of showing
 * anything. The fixture writes a model and PIG files below the sandbox's drive C. A PIG set has to
 * be chosen before FirstLoad, and a model has to be loaded before reload and spin commands have an
 * effect.
 */
#include "corvane/preview/Commands.h"
#include "PolFixture.h"
#include "RecordingHost.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/PolReader.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <set>

namespace corvane::preview {
namespace {

// Tests that need no model use the state as constructed, those that check the choice of a set call
// install, and those that need a model on show call loaded.
class Commands : public ::testing::Test
{
protected:
    // A model file and a PIG folder holding the given sets (file names as in the table).
    void install(const std::set<std::string>& sets, const std::string& usePig = "",
                 const std::string& pigDir = "C:\\GAME\\")
    {
        // The sandbox folder stands for drive C, so this is the file that CmdLineName names in
        // Windows form below.
        testing::writeFile(testing::driveC() / "temppol4.pol",
                           fixture::polFile(fixture::square(100, true, 0), 1, 0));
        for (const auto& s : sets)
            testing::writeFile(testing::driveC() / "GAME" / s, pig_);
        state_.CmdLineName = "c:\\temppol4.pol";
        state_.PigDir = pigDir;
        // This only picks the set and its path. Nothing is read from the PIG until FirstLoad.
        choosePigSet(state_, usePig, [](const std::string& p) { return windowsFileOpens(p); });
        applyTables(state_, standInTables());
    }

    void loaded(const std::set<std::string>& sets = {"groupa.pig"})
    {
        install(sets);
        FirstLoad(state_, host_);
        // A failed ASSERT in a helper leaves only the helper, so the test body would still run on.
        ASSERT_EQ(state_.ModelLoaded, 1);
        // Clears what the first load recorded, so the counts in a test start from zero.
        host_ = RecordingHost{};
    }

    bool send(const std::string& text) { return DdeExecute(state_, host_, text); }

    std::string pig_ = demo::writePig({{"t", 64, 64, demo::madeUpTexturePixels(1), true, 0}});
    QuibState state_;
    RecordingHost host_;
};

TEST_F(Commands, StartFlagsAreThoseOfWindowCreation)
{
    EXPECT_EQ(state_.bCull, 1);
    EXPECT_EQ(state_.bLine, 1);
    EXPECT_EQ(state_.bDepth, 1);
    EXPECT_EQ(state_.bSize, 1);
    EXPECT_EQ(state_.bZoom, 0);
    EXPECT_EQ(state_.bColor, 1);
    EXPECT_EQ(state_.bSpin, 0);
    EXPECT_EQ(state_.bBkGndRed + state_.bBkGndGreen + state_.bBkGndBlue, 0);
    // The odd hundredth disappears with the first key press; the rotation test below relies on
    // that.
    EXPECT_FLOAT_EQ(state_.xRot, 30.01f);
}

TEST_F(Commands, PigChoiceFollowsUsePigAndTheTableOrder)
{
    struct Row
    {
        std::set<std::string> present;
        std::string usePig;
        std::string chosen; // empty: none
        std::uint32_t offset;
    };
    // The offset is 768 times the set's place in the table: fire is third, so 2 * 768 = 1536. A
    // leading 4, 5 or 6 in usePig asks for fire, ice or water, and text behind the digit is
    // ignored. Other values fall back to a set that is present.
    const Row rows[] = {
        {{"fire.pig", "ice.pig"}, "4", "fire.pig", 1536},
        {{"fire.pig", "ice.pig"}, "5", "ice.pig", 3072},
        {{"groupa.pig", "water.pig"}, "", "groupa.pig", 2304},
        {{"groupa.pig", "water.pig"}, "6xyz", "water.pig", 3840},
        {{"alien2.pig"}, "9", "alien2.pig", 768},
        {{}, "4", "", 0},
    };
    for (const auto& r : rows) {
        state_ = QuibState{};
        // Files left from the row before would count as present sets.
        std::filesystem::remove_all(testing::driveC() / "GAME");
        install(r.present, r.usePig);
        EXPECT_EQ(state_.GotPigDir, r.present.empty() ? 0 : 1) << r.usePig;
        EXPECT_EQ(state_.GotValidPig, r.chosen.empty() ? 0 : 1) << r.usePig;
        if (!r.chosen.empty()) {
            EXPECT_EQ(state_.PigName, "C:\\GAME\\" + r.chosen) << r.usePig;
            EXPECT_EQ(state_.palette_offset, r.offset) << r.usePig;
        }
    }
}

TEST_F(Commands, PigDirWithoutFinalBackslashFindsNothingAndReloadDoesNothing)
{
    testing::writeFile(testing::driveC() / "GAME" / "groupa.pig", pig_);
    // The folder and file name are simply joined, giving C:\GAMEgroupa.pig, which does not exist.
    state_.PigDir = "C:\\GAME";
    choosePigSet(state_, "", [](const std::string& p) { return windowsFileOpens(p); });
    EXPECT_EQ(state_.GotPigDir, 0);
    FirstLoad(state_, host_);
    EXPECT_EQ(state_.ModelLoaded, 0);
    // Reload, spin and colour depend on a model or a PIG set, so they must change nothing and ask
    // for no repaint.
    send("127 0 0 0 0");
    send("106 0 0 0 0");
    send("119 1 1 0 0");
    EXPECT_EQ(state_.ModelLoaded, 0);
    EXPECT_EQ(state_.bSpin, 0);
    EXPECT_EQ(host_.repaints, 0);
    send("129 0 0 0 0");
    EXPECT_EQ(state_.bBkGndRed, 1) << "the background still follows its commands";
}

TEST_F(Commands, FirstLoadReadsModelAndTexturesAndSetsTheRange)
{
    install({"groupa.pig"});
    FirstLoad(state_, host_);
    EXPECT_EQ(state_.ModelLoaded, 1);
    EXPECT_EQ(state_.PigLoaded, 1);
    EXPECT_EQ(state_.PolName, "c:\\temppol4.pol");
    EXPECT_EQ(host_.scenes, 1);
    EXPECT_GE(host_.projections, 1);
    // Largest coordinate 100.0: 1.5 x 1600.
    EXPECT_FLOAT_EQ(state_.nRange, 2400.0f);
}

TEST_F(Commands, SetOrToggleSwitches)
{
    loaded();
    // With option 1 = 1 the switch takes the value of option 2.
    EXPECT_TRUE(send("111 1 0 0 0"));
    EXPECT_EQ(state_.bLine, 0);
    EXPECT_EQ(host_.repaints, 1);
    send("111 1 0 0 0");
    EXPECT_EQ(state_.bLine, 0);
    EXPECT_EQ(host_.repaints, 1) << "already in that state: no repaint";
    send("111 0 1 0 0");
    EXPECT_EQ(state_.bLine, 1) << "option 1 = 0 toggles whatever option 2 says";
    // Option 2 is taken as on or off, so 4 is stored as 1.
    send("129 1 4 0 0");
    EXPECT_EQ(state_.bBkGndRed, 1);
    EXPECT_FLOAT_EQ(state_.BkGndColorRed, 1.0f);
    send("131 1 0 0 0");
    EXPECT_EQ(state_.bBkGndBlue, 0);
    send("118 1 0 0 0");
    EXPECT_EQ(state_.bCull, 0);
}

TEST_F(Commands, ConditionalSwitchesKeepTheirValueWhenTheConditionFails)
{
    // The order matters: both commands are sent before loaded, so their conditions fail, and again
    // afterwards, when they hold.
    send("119 1 0 0 0");
    EXPECT_EQ(state_.bColor, 1) << "no PIG set chosen";
    send("106 1 1 0 0");
    EXPECT_EQ(state_.bSpin, 0) << "no model read";
    EXPECT_TRUE(host_.spins.empty());
    loaded();
    send("106 1 1 0 0");
    EXPECT_EQ(state_.bSpin, 1);
    send("106 1 0 0 0");
    EXPECT_EQ(state_.bSpin, 0);
    EXPECT_EQ(host_.spins, (std::vector<bool>{true, false}));
    send("119 1 0 0 0");
    EXPECT_EQ(state_.bColor, 0);
    // Switching the colour builds the scene again. The count is 1 because loaded cleared the one
    // from the first load.
    EXPECT_EQ(host_.scenes, 1);
}

TEST_F(Commands, RotationStepsAndNormalisation)
{
    WindowCommand(state_, host_, 113);
    // Turning goes in steps of five and drops the fraction, so an angle of 30.01 becomes 35 and
    // not 35.01.
    EXPECT_FLOAT_EQ(state_.yRot, 35.0f);
    KeyDown(state_, host_, Key::Down);
    EXPECT_FLOAT_EQ(state_.xRot, 35.0f);
    state_.xRot = 30.01f;
    // A key without a direction adds no step but still drops the fraction.
    KeyDown(state_, host_, Key::Other);
    EXPECT_FLOAT_EQ(state_.xRot, 30.0f);
    state_.yRot = 0;
    for (int i = 1; i <= 72; ++i) {
        send("114 0 0 0 0");
        // 72 steps of five degrees are a full turn, where the angle goes back to 0 instead of
        // staying at -360.
        const float expected = i == 72 ? 0.0f : static_cast<float>(-5 * i);
        ASSERT_FLOAT_EQ(state_.yRot, expected) << i;
    }
    TimerTick(state_, host_);
    EXPECT_FLOAT_EQ(state_.yRot, 5.0f);
}

TEST_F(Commands, ZoomCommandAndItsFloor)
{
    loaded();
    state_.nRange = 50;
    state_.bZoom = 1;
    // Zooming in takes a fifth off: 50, 40, 32. The next step would give 25.6 and stops at the
    // floor of 30.
    const float expected[] = {40, 32, 30};
    for (const float e : expected) {
        send("502 0 1 1 0");
        EXPECT_FLOAT_EQ(state_.nRange, e);
    }
    // Option 3 = 0 zooms out by a quarter: 30 * 1.25 = 37.5.
    send("502 0 1 0 0");
    EXPECT_FLOAT_EQ(state_.nRange, 37.5f);
    // Option 2 = 0 ends the zoom, and the range comes from the model again.
    send("502 0 0 0 0");
    EXPECT_EQ(state_.bZoom, 0);
    EXPECT_FLOAT_EQ(state_.nRange, 2400.0f);
}

TEST_F(Commands, SizeToModelAndFixedRange)
{
    loaded();
    // Without sizing to the model the range is a fixed 350. One zoom step makes it 280.
    send("117 1 0 0 0");
    EXPECT_FLOAT_EQ(state_.nRange, 350.0f);
    send("502 0 1 1 0");
    EXPECT_FLOAT_EQ(state_.nRange, 280.0f);
    ChangeSize(state_, 100, 100);
    EXPECT_FLOAT_EQ(state_.nRange, 280.0f) << "a zoom survives a size change";
    // Option 1 = 0 toggles sizing back on, which also gives up the zoom.
    send("117 0 0 0 0");
    EXPECT_EQ(state_.bZoom, 0);
    EXPECT_FLOAT_EQ(state_.nRange, 2400.0f);
}

TEST_F(Commands, ShiftDragZoomsDownToThirtyAndCtrlDragTurns)
{
    state_.nRange = 40;
    // Moves work on the difference to the last position, so the first one has nothing to compare
    // with.
    MouseMove(state_, host_, 10, 100, false, true);
    EXPECT_EQ(state_.bZoom, 0) << "the first move only remembers the position";
    // Ten pixels up take ten off the range, 40 to 30; the 100 pixels down that follow give 130.
    MouseMove(state_, host_, 10, 90, false, true);
    EXPECT_FLOAT_EQ(state_.nRange, 30.0f);
    MouseMove(state_, host_, 10, 190, false, true);
    EXPECT_FLOAT_EQ(state_.nRange, 130.0f);
    state_.xRot = state_.yRot = 0;
    // The last position was 10, 190, so this is 3 across and 2 down: across turns about y, down
    // about x, one degree a pixel.
    MouseMove(state_, host_, 13, 192, true, false);
    EXPECT_FLOAT_EQ(state_.yRot, 3.0f);
    EXPECT_FLOAT_EQ(state_.xRot, 2.0f);
}

TEST_F(Commands, ProjectionSpansTheShorterSide)
{
    // The shorter side spans the range both ways and the longer one grows with the ratio: 2400 *
    // 400 / 200 = 4800. The depth reaches five times the range to either side.
    const OrthoBox wide = orthoFor(2400, 400, 200);
    EXPECT_DOUBLE_EQ(wide.left, -4800);
    EXPECT_DOUBLE_EQ(wide.right, 4800);
    EXPECT_DOUBLE_EQ(wide.bottom, -2400);
    EXPECT_DOUBLE_EQ(wide.top, 2400);
    EXPECT_DOUBLE_EQ(wide.nearPlane, -12000);
    EXPECT_DOUBLE_EQ(wide.farPlane, 12000);
    const OrthoBox tall = orthoFor(10, 100, 300);
    EXPECT_DOUBLE_EQ(tall.left, -10);
    EXPECT_DOUBLE_EQ(tall.top, 30);
}

TEST_F(Commands, AWindowWithoutAreaSkipsTheProjectionAndTinyModelsGetAFloor)
{
    // False means that the projection must be left alone. One pixel of height is already enough
    // for true.
    EXPECT_FALSE(ChangeSize(state_, 0, 0));
    EXPECT_FALSE(ChangeSize(state_, 100, 0));
    EXPECT_TRUE(ChangeSize(state_, 100, 1));
    state_.ModelLoaded = 1;
    state_.Model->Vcount = 1;
    // Even the largest of these coordinates, 4095, is too small to lift the range above
    // RangeFloor.
    state_.Model->Vpoint[0] = {100, -200, 4095};
    ChangeSize(state_, 10, 10);
    EXPECT_FLOAT_EQ(state_.nRange, RangeFloor);
}

TEST_F(Commands, WindowPlacementTopmostClientAndExit)
{
    send("501 10 20 300 200");
    // A placement of zeros goes to the host like any other and is not filtered out.
    send("501 0 0 0 0");
    EXPECT_EQ(host_.places, (std::vector<std::vector<int>>{{10, 20, 300, 200}, {0, 0, 0, 0}}));
    send("500 1 0 0 0");
    send("500 0 1 0 0");
    EXPECT_EQ(host_.topmost, (std::vector<bool>{false, true}));
    // Option 2 switches the client on and option 3 carries its handle.
    send("600 0 1 4711 0");
    EXPECT_TRUE(state_.bQuibClnt);
    EXPECT_EQ(state_.hQuibClnt, 4711u);
    send("600 0 0 0 0");
    EXPECT_FALSE(state_.bQuibClnt);
    EXPECT_FALSE(host_.exited);
    EXPECT_TRUE(send("101 0 0 0 0"));
    EXPECT_TRUE(host_.exited);
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(Commands, UnknownCodesShowTheReceivedTextAndAreAcknowledged)
{
    const std::string texts[] = {"999 0 0 0 0", "102 0 0 0 0", "<b>x</b>", "", "600x"};
    for (const auto& t : texts)
        EXPECT_TRUE(send(t)) << t;
    // Five texts give four boxes, and the empty text is one of the four.
    ASSERT_EQ(host_.boxes.size(), 4u) << "600x is command 600 with zero options";
    EXPECT_EQ(host_.boxes[0], (platform::UserMessage{"", "INFO", "999 0 0 0 0"}));
    EXPECT_EQ(host_.boxes[2].message, "<b>x</b>");
    const std::string longText = "999 " + std::string(200, '1');
    send(longText);
    // The text has 204 characters, but the box shows only the 79 that are kept.
    EXPECT_EQ(host_.boxes.back().message.size(), 79u);
}

TEST_F(Commands, ParsesLikeScanfAndCutsAtSeventyNineCharacters)
{
    struct Row
    {
        std::string text;
        PreviewCommand c;
    };
    // Options that are missing or follow an unreadable one are zero. The row with 76 spaces keeps
    // only three digits before the cut at 79, so 12345 reads as 123. In the last row the zero byte
    // ends the text, so the options behind it are lost.
    const Row rows[] = {
        {"111 1 0 0 0", {111, 1, 0, 0, 0}},
        {"501 -10 0 0 0", {501, -10, 0, 0, 0}},
        {"  129\t1 4", {129, 1, 4, 0, 0}},
        {"117 1 x 5 5", {117, 1, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
        {"502 99999999999 1 1 1", {502, 2147483647, 1, 1, 1}},
        {std::string(76, ' ') + "12345", {123, 0, 0, 0, 0}},
        {std::string("118\0 1 1", 8), {118, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        const auto got = parsePreviewCommand(r.text);
        EXPECT_EQ(got.Command, r.c.Command) << r.text;
        EXPECT_EQ(got.Option1, r.c.Option1) << r.text;
        EXPECT_EQ(got.Option2, r.c.Option2) << r.text;
        EXPECT_EQ(got.Option3, r.c.Option3) << r.text;
        EXPECT_EQ(got.Option4, r.c.Option4) << r.text;
    }
}

TEST_F(Commands, PigSetCommandsChainToTheNextPresentSet)
{
    loaded({"groupa.pig", "water.pig", "fire.pig"});
    send("112 0 0 0 0");
    EXPECT_EQ(state_.PigName, "C:\\GAME\\groupa.pig");
    std::filesystem::remove(testing::driveC() / "GAME" / "groupa.pig");
    // The index is the place in the table, 3 for groupa and 5 for water. The commands go by these
    // flags, so they are cleared by hand.
    state_.setPresent[3] = false; // as if it had been absent at start
    // From groupa the search goes on to ice, which is absent, and ends at water.
    send("112 0 0 0 0");
    EXPECT_EQ(state_.PigName, "C:\\GAME\\water.pig");
    EXPECT_EQ(state_.palette_offset, 3840u);
    send("104 0 0 0 0");
    EXPECT_EQ(state_.PigName, "C:\\GAME\\fire.pig") << "alien sets absent: the chain reaches fire";
    const auto before = state_.PigName;
    state_.setPresent[5] = false;
    send("121 0 0 0 0");
    EXPECT_EQ(state_.PigName, before) << "water absent and last: nothing";
}

// The sets' path is PigDir and the file name, as at start, whatever separator PigDir is written
// with: a PigDir with "/" must not lose its folder on the first change of set.
TEST_F(Commands, PigSetCommandsKeepAPigDirWrittenWithSlashes)
{
    for (const std::string pigDir : {"C:/GAME/", "C:\\GAME/", "c:/game\\"}) {
        SCOPED_TRACE(pigDir);
        state_ = QuibState{};
        install({"groupa.pig", "water.pig"}, "", pigDir);
        // Does the work of loaded by hand, because loaded has no parameter for the folder.
        FirstLoad(state_, host_);
        ASSERT_EQ(state_.ModelLoaded, 1);
        ASSERT_EQ(state_.PigName, pigDir + "groupa.pig");
        // The path alone could change without a read. A higher generation shows that the scene
        // really was renewed.
        const auto generation = state_.sceneGeneration;
        send("121 0 0 0 0");
        EXPECT_EQ(state_.PigName, pigDir + "water.pig");
        EXPECT_EQ(state_.palette_offset, 3840u);
        EXPECT_GT(state_.sceneGeneration, generation) << "the textures were read again";
        send("112 0 0 0 0");
        EXPECT_EQ(state_.PigName, pigDir + "groupa.pig");
    }
}

TEST_F(Commands, ReloadReadsTheFileAgainAndAMissingFileDropsTheScene)
{
    loaded();
    testing::writeFile(testing::driveC() / "temppol4.pol",
                       fixture::polFile(fixture::square(10, false, 0x7FFF), 0, 0));
    send("127 0 0 0 0");
    // Polygons count from 1: the square is Poly[1] while Pcount is 1.
    EXPECT_EQ(state_.Model->Poly[1].Polytype, 2);
    // The side went from 100 to 10, so the largest coordinate is 160 instead of 1600 and the range
    // 240.
    EXPECT_FLOAT_EQ(state_.nRange, 1.5f * 160);
    std::filesystem::remove(testing::driveC() / "temppol4.pol");
    send("127 0 0 0 0");
    EXPECT_EQ(host_.drops, 1);
    EXPECT_EQ(state_.Model->Pcount, 1) << "the tables keep their contents";
}

TEST_F(Commands, BadModelAtReloadEndsTheProgramWithItsCode)
{
    loaded();
    std::string code = fixture::square(1, false, 0);
    // Puts the word 12 in front of the valid code, so the reader meets bad data at its very first
    // step.
    code.insert(0, std::string("\x0C\x00", 2));
    testing::writeFile(testing::driveC() / "temppol4.pol", fixture::polFile(code));
    send("127 0 0 0 0");
    // The recording host only notes the message and code, so the test can look at them afterwards.
    EXPECT_EQ(host_.fatalMessage, "Bad Polymodel Data");
    EXPECT_EQ(host_.fatalCode, 1);
}

} // namespace
} // namespace corvane::preview
