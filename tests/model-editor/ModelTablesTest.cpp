#include "ModelTestSupport.h"

#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane::model;
using namespace corvane::model::test;
namespace testing_ = corvane::testing;

// Every field is dirtied first, so a default value cannot pass for a reset one. Slots past the
// counts matter too: mark 3 and submodel 4 lie beyond what the model uses and must still come back
// as zero.
TEST(ModelTables, NewModelIsOnePointAtTheOriginAndNothingElse)
{
    Fixture f;
    f.point(3, 4, 5, 2);
    f.polygon({0, 0, 0});
    f.m.SubmodelCount = 3;
    f.m.Submodels[0].Parent = 255;
    f.m.Submodels[0].OffsetX = 7;
    f.m.Submodels[4].SortPolygon = 9;
    f.m.PointMarked[3] = 1;
    f.m.PolygonHidden[0] = 2;
    f.m.Modified = true;
    f.m.ModelFileName = "kept.pol";
    f.m.PastePointCount = 4;
    NewModel(f.m);
    EXPECT_EQ(f.m.PointCount, 1);
    EXPECT_EQ(f.m.PolygonCount, 0);
    EXPECT_EQ(f.m.SubmodelCount, 1);
    EXPECT_EQ(f.m.TextureCount, 5);
    EXPECT_EQ(f.m.FirstTexture, 0);
    EXPECT_EQ(f.m.DyingModel, -1);
    EXPECT_EQ(f.m.DeadModel, -1);
    EXPECT_FALSE(f.m.Modified);
    EXPECT_EQ(f.m.ModelPoints[0].X, 0.0);
    EXPECT_EQ(f.m.PointSubmodel[0], 0);
    EXPECT_EQ(f.m.PointMarked[3], 0);
    EXPECT_EQ(f.m.PolygonHidden[0], 0);
    EXPECT_EQ(f.m.ModelPolygons[0].VertexCount, 0);
    EXPECT_EQ(f.m.Submodels[4].SortPolygon, 0);
    // Kept: the first submodel's record, the file name and the paste buffer.
    EXPECT_EQ(f.m.Submodels[0].OffsetX, 7);
    EXPECT_EQ(f.m.Submodels[0].Parent, 255);
    EXPECT_EQ(f.m.ModelFileName, "kept.pol");
    EXPECT_EQ(f.m.PastePointCount, 4);
}

// The fixture resets its model as well but then empties its record, so the count covers this one
// call. The outcome equals a NotifyPreview of kind 1: mode 0 pushes nothing, modes 1 and 2 push
// once.
TEST(ModelTables, NewModelPushesToThePreviewByLinkMode)
{
    for (int mode : {0, 1, 2}) {
        Fixture f;
        f.m.PreviewLinkMode = static_cast<std::int16_t>(mode);
        NewModel(f.m);
        EXPECT_EQ(f.services.previewUpdates, mode >= 1 ? 1 : 0) << mode;
    }
}

// Kind 2 gets through in each mode, kind 1 needs mode 1 or more, and kind 0 needs mode 2.
TEST(ModelTables, NotifyPreviewPushesWhenKindAndModeReachTwo)
{
    for (int mode = 0; mode <= 2; ++mode)
        for (int kind = 0; kind <= 2; ++kind) {
            Fixture f;
            f.m.PreviewLinkMode = static_cast<std::int16_t>(mode);
            NotifyPreview(f.m, kind);
            EXPECT_EQ(f.services.previewUpdates, kind + mode >= 2 ? 1 : 0)
                << "mode " << mode << " kind " << kind;
        }
}

TEST(ModelTables, TextureListSkipsCommentsAndBlankLinesAndCutsNames)
{
    // The text mixes CRLF, a lone LF and a last line with no ending; all of them must end a name.
    // Names fill slots from 1, leaving slot 0 empty, and are padded or cut to eight characters:
    // "first" gains three blanks, "longername12" becomes "longerna".
    const auto dir = testing_::driveC() / "MODULE";
    std::string text = "; comment\r\nfirst\r\n\r\nlongername12\r\n;another\r\nwith blank\nlast";
    testing_::writeFile(dir / "DATA" / "textures.lst", text);
    Fixture f;
    ASSERT_TRUE(LoadTextureList(f.m, "C:\\MODULE\\"));
    EXPECT_EQ(f.m.TextureNames[0], "");
    EXPECT_EQ(f.m.TextureNames[1], "first   ");
    EXPECT_EQ(f.m.TextureNames[2], "longerna");
    EXPECT_EQ(f.m.TextureNames[3], "with bla");
    EXPECT_EQ(f.m.TextureNames[4], "last    ");
    EXPECT_EQ(f.m.TextureNames[5], "");
}

TEST(ModelTables, TextureListStoresNamesUpTo599)
{
    // The file has 51 names more than are stored. The surplus must neither fail the load nor
    // disturb the names already in place.
    const auto dir = testing_::driveC() / "MODULE";
    std::string text;
    for (int i = 1; i <= 650; ++i)
        text += "t" + std::to_string(i) + "\r\n";
    testing_::writeFile(dir / "DATA" / "textures.lst", text);
    Fixture f;
    ASSERT_TRUE(LoadTextureList(f.m, "C:\\MODULE\\"));
    EXPECT_EQ(f.m.TextureNames[599], "t599    ");
    EXPECT_EQ(f.m.TextureNames[1], "t1      ");
}

TEST(ModelTables, MissingTextureListIsReported)
{
    Fixture f;
    EXPECT_FALSE(LoadTextureList(f.m, "C:\\NOWHERE\\"));
}

TEST(ModelTables, TheSuppliedTextureListReads)
{
    const auto file =
        std::filesystem::path(CORVANE_MODEL_TEST_SOURCE_DIR) / "resources" / "textures.lst";
    const auto dir = testing_::driveC() / "MODULE";
    testing_::writeFile(dir / "DATA" / "textures.lst", testing_::readFile(file));
    Fixture f;
    ASSERT_TRUE(LoadTextureList(f.m, "C:\\MODULE\\"));
    EXPECT_EQ(f.m.TextureNames[1], "demobody");
}

TEST(ModelTables, LeadingNumberReadsTheNumberAtTheStart)
{
    // Blanks are skipped even between digits, so "1 2.5" gives 12.5. A comma ends the number, d
    // works as an exponent letter like e, and an exponent without digits is dropped: "1e" gives 1.
    // Text without a number gives 0.
    const std::pair<const char*, double> rows[] = {
        {"1.5", 1.5},   {"  -2.25abc", -2.25}, {"1,5", 1.0},    {"abc", 0.0},   {"", 0.0},
        {"5.000", 5.0}, {"1e2", 100.0},        {"1e", 1.0},     {"-.5", -0.5},  {"+3", 3.0},
        {".", 0.0},     {"7d1", 70.0},         {"1 2.5", 12.5}, {" - 3", -3.0},
    };
    for (const auto& [text, value] : rows)
        EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;
}
