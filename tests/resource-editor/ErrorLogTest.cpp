#include "EngineHarness.h"

namespace corvane::rasq::test {
namespace {

TEST(ErrorLog, FullLogEndsWithErrorlogFullInItsLastPlace)
{
    Engine e;
    for (int i = 0; i < 129; ++i)
        AddError(*e.state, 2, "ROBOT_TYPES");
    ASSERT_EQ(e.state->ErrorCount, 128);
    EXPECT_EQ(e.state->ErrorLog[126].Code, 2);
    EXPECT_EQ(e.state->ErrorLog[127].Code, 1);
    EXPECT_EQ(e.state->ErrorLog[127].Text, "");
    for (int i = 0; i < 10; ++i)
        AddError(*e.state, 2, "POLYGON_MODELS");
    EXPECT_EQ(e.state->ErrorCount, 128);
    EXPECT_EQ(e.state->ErrorLog[127].Code, 1) << "later findings are dropped";
    EXPECT_EQ(e.state->ErrorLog[126].Text, "ROBOT_TYPES");
}

TEST(ErrorLog, TextsOfEveryCode)
{
    const struct
    {
        std::int16_t code;
        const char* header;
        const char* message;
        const char* hint;
    } rows[] = {
        {1, "Errorlog full", "More than 128 errors occured. The rest is skipped.",
         "Fix some of the above errors to get the rest."},
        {2, "Assign error", "Two elements are assigned to the same replacement element nr.",
         "Delete or reassign one of the elements in the Advanced list."},
        {3, "Orphan model", "A polymodel was created, but no robot_type links to it.",
         "Add a robot description in the robot_types section for the robot."},
        {4, "V-HAM limits exceeded",
         "A V-HAM must not contain to have more than a special limit of each type. Otherwise D2 "
         "crashes.",
         "Delete some elements or move them to HXM files."},
        {7, "??", "Internal error: Unknown errornumber 7",
         "Contact the author of ZIVERIVE32 with the error number."},
    };
    for (const auto& row : rows) {
        std::string h, m, t;
        GetErrorText(row.code, h, m, t);
        EXPECT_EQ(h, row.header) << row.code;
        EXPECT_EQ(m, row.message) << row.code;
        EXPECT_EQ(t, row.hint) << row.code;
    }
}

TEST(ErrorLog, EditorErrorShowsOnlyForMinusOneAndBeepsForNegativeFlags)
{
    const struct
    {
        std::int16_t flag;
        std::size_t boxes;
        int beeps;
    } rows[] = {{-1, 1, 1}, {-2, 0, 1}, {0, 0, 0}, {1, 0, 0}};
    for (const auto& row : rows) {
        Engine e;
        ShowEditorError(*e.state, "Something failed", row.flag);
        EXPECT_EQ(e.reporter.boxes.size(), row.boxes) << row.flag;
        EXPECT_EQ(e.reporter.beeps, row.beeps) << row.flag;
        if (row.boxes == 1) {
            EXPECT_EQ(e.reporter.boxes[0], editorBox("Something failed"));
        }
    }
}

} // namespace
} // namespace corvane::rasq::test
