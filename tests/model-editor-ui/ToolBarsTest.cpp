// The tool bars' tables: texts, step boxes, the corner wrap and each icon's effect on a small
// model.
#include "corvane/trellon/ui/ToolBars.h"
#include "../model-editor/ModelTestSupport.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/UvOps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace corvane::trellon::ui {
namespace {

using model::test::Fixture;

// Records each host callback as a word in call order, so a test can compare the whole sequence and
// not just whether a call happened. The lambdas capture this, so the Calls object must stay in
// place and outlive the host it hands out.
struct Calls
{
    std::vector<std::string> log;
    ToolHost host()
    {
        ToolHost h;
        h.initBrowser = [this] { log.push_back("browser"); };
        h.updatePreview = [this] { log.push_back("preview"); };
        h.refreshAlignment = [this] { log.push_back("align"); };
        h.reFocusView = [this] { log.push_back("focus"); };
        h.showMakeSubMenu = [this] { log.push_back("makesub"); };
        h.showSortingPolygons = [this] { log.push_back("sorting"); };
        h.unmarkAllPoints = [this] { log.push_back("unmarkpoints"); };
        h.unmarkAllPolygons = [this] { log.push_back("unmarkpolygons"); };
        // std::to_string writes a double with six decimals, which is why the expected entry
        // further down reads "center 10.000000 5.000000 0.000000".
        h.setCenter = [this](double x, double y, double z) {
            log.push_back("center " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(z));
        };
        h.pointComboClick = [this] { log.push_back("combo"); };
        return h;
    }
};

// A square polygon 0 on points 0..3 with known texture coordinates.
void square(Fixture& f)
{
    f.point(0, 0, 0);
    f.point(10, 0, 0);
    f.point(10, 10, 0);
    f.point(0, 10, 0);
    f.polygon({0, 1, 2, 3}, 0);
    // Each coordinate is the point's position divided by 10, so the mean is (0.5, 0.5). Corner 0
    // starts at (0, 0), which lets the tests read a move directly as the corner's new value.
    auto& uv = f.m.ModelPolygons[0].UV;
    uv[0] = {0, 0, 0};
    uv[1] = {1, 0, 0};
    uv[2] = {1, 1, 0};
    uv[3] = {0, 1, 0};
    f.m.CurrentPolygon = 0;
}

TEST(ToolBarTexts, EveryBarHasItsIconsWithTextsAsShown)
{
    struct Row
    {
        IconBar bar;
        std::vector<int> indexes;
    };
    // The indexes are not always a plain run from 0: Navigation jumps from 6 to 11 and PointTools
    // starts at 1. The lists are compared as vectors, so the order of the table counts as well as
    // its content.
    const std::vector<Row> rows = {
        {IconBar::Main, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {IconBar::Navigation, {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14}},
        {IconBar::PointOrder, {0, 1, 2}},
        {IconBar::Remote, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {IconBar::BrowserMode, {0, 1, 2, 3, 4}},
        {IconBar::Submodel, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {IconBar::PointTools, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {IconBar::PolygonTools, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {IconBar::UvTools, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& r : rows) {
        std::vector<int> got;
        for (const auto& t : iconTexts(r.bar)) {
            got.push_back(t.index);
            EXPECT_FALSE(std::string(t.tooltip).empty());
            EXPECT_FALSE(std::string(t.quickHelp).empty());
        }
        EXPECT_EQ(got, r.indexes) << static_cast<int>(r.bar);
    }
    // Spellings kept as the users know them.
    EXPECT_STREQ(iconText(IconBar::PolygonTools, 1)->tooltip, "Texture Tanslate Right");
    // These checks use the returned pointer without testing it, so removing one of these rows from
    // the table crashes the test instead of reporting a mismatch.
    EXPECT_STREQ(iconText(IconBar::PointTools, 9)->quickHelp, "Get Average ofMarked Points");
    EXPECT_STREQ(iconText(IconBar::BrowserMode, 0)->quickHelp, "Open's the Points Mode.");
    EXPECT_STREQ(iconText(IconBar::Navigation, 2)->quickHelp, "Shift's the Display to the Right.");
    EXPECT_STREQ(iconText(IconBar::Main, 12)->quickHelp, "Display the Wireframe View (ISO)");
    // An index that falls in a gap of its bar's row list yields null, here Navigation 8 and
    // PointTools 0, so callers must check before they read a text.
    EXPECT_EQ(iconText(IconBar::Navigation, 8), nullptr);
    EXPECT_EQ(iconText(IconBar::PointTools, 0), nullptr);
}

TEST(ToolBarSteps, StepBoxesReadTheirLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number: "2,5" gives 2 because
    // the comma is no decimal point, and "1.5mm" gives 1.5. Text with no leading number gives 0
    // and no error.
    const std::vector<std::pair<std::string, double>> cases = {
        {"0.100", 0.1}, {"", 0.0},        {"abc", 0.0},   {"1.5mm", 1.5},
        {"2,5", 2.0},   {"-3.25", -3.25}, {"5.000", 5.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(readStep(text), value) << text;
}

TEST(ToolBarSteps, CornerWrapOfTheTextureCoordinateBar)
{
    struct Case
    {
        int current, count, index, expected;
    };
    // Index 1 steps on and wraps, so corner 3 of 4 becomes 0, while the other indexes keep a valid
    // corner, as with 3 of 4 at index 0. A current corner at or past the count falls back to 0
    // whatever the index, as 4 of 4 does at index 2, and a count of 0 also gives 0.
    const Case cases[] = {
        {0, 4, 1, 1}, {3, 4, 1, 0}, {3, 4, 0, 3}, {4, 4, 2, 0},
        {7, 4, 0, 0}, {2, 3, 1, 0}, {0, 0, 1, 0}, {1, 4, 6, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uvToolCorner(c.current, c.count, c.index), c.expected)
            << c.current << " " << c.count << " " << c.index;
    // Align Next cycles 0, 1, 2, 3, 0 on four corners.
    int v = 0;
    std::vector<int> seen;
    // Each result is assigned to v and fed back as the next current corner, so the five steps from
    // 0 give 1, 2, 3, 0, 1.
    for (int i = 0; i < 5; ++i)
        seen.push_back(v = uvToolCorner(v, 4, 1));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST(ToolBarDispatch, PolygonToolsChangeTheTextureAsTheirRowSays)
{
    struct Case
    {
        // Scaling works on the distance from the mean. Icon 4 multiplies it, 0.5 + (0 - 0.5) * 2 =
        // -0.5, and icon 5 divides it, 0.5 - 0.5 / 2 = 0.25. Icons 6 and 7 do the same for V, 8
        // and 9 for both. Icons 15 and 16 mirror U or V, taking 0 to 1.
        int index;
        double u0, v0; // corner 0 afterwards
    };
    // Move 0.5, scale 2 about the mean (0.5, 0.5), rotate 90.
    const Case cases[] = {
        {0, -0.5, 0}, {1, 0.5, 0},  {2, 0, -0.5},    {3, 0, 0.5},     {4, -0.5, 0}, {5, 0.25, 0},
        {6, 0, -0.5}, {7, 0, 0.25}, {8, -0.5, -0.5}, {9, 0.25, 0.25}, {15, 1, 0},   {16, 0, 1},
    };
    for (const auto& c : cases) {
        // A new model for every case keeps the changes from adding up, since each expected value
        // counts from the square's starting coordinates.
        Fixture f;
        square(f);
        Calls calls;
        auto host = calls.host();
        HOPIconClick(f.m, host, {"0.5", "2", "90", "0.1"}, c.index);
        const auto& uv = f.m.ModelPolygons[0].UV[0];
        EXPECT_NEAR(uv.U, c.u0, 1e-6) << c.index;
        EXPECT_NEAR(uv.V, c.v0, 1e-6) << c.index;
        EXPECT_TRUE(f.m.Modified) << c.index;
        // No "align" entry appears because the alignment window is not open here; the next test
        // opens it and expects the call between the preview and the focus.
        EXPECT_EQ(calls.log, (std::vector<std::string>{"preview", "focus"})) << c.index;
    }
}

TEST(ToolBarDispatch, RotationAndResetAndTheAlignmentWindow)
{
    Fixture f;
    square(f);
    Calls calls;
    auto host = calls.host();
    host.alignWindowOpen = true;
    HOPIconClick(f.m, host, {"0.1", "1.1", "90", "0.1"}, 10);
    // Turned about the mean: corner 0 leaves (0, 0) and lands on another corner's place.
    const auto uv = f.m.ModelPolygons[0].UV[0];
    // A corner of the square lies 0.5 + 0.5 = 1 from the mean when both distances are added. A
    // quarter turn either way, to (1, 0) or (0, 1), keeps that sum, so the check does not fix the
    // direction. The line below rules out a corner that never moved.
    EXPECT_NEAR(std::abs(uv.U - 0.5) + std::abs(uv.V - 0.5), 1.0, 1e-6);
    EXPECT_FALSE(uv.U == 0 && uv.V == 0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"preview", "align", "focus"}));

    calls.log.clear();
    // Cleared so that the reset click has to set the flag itself; the rotation has already left it
    // true.
    f.m.Modified = false;
    HOPIconClick(f.m, host, {}, 17);
    // Mapped anew from the geometry: corner 0 at (0, 0), offsets a quarter of the model's.
    EXPECT_NEAR(f.m.ModelPolygons[0].UV[0].U, 0, 1e-9);
    EXPECT_NEAR(f.m.ModelPolygons[0].UV[0].V, 0, 1e-9);
    EXPECT_TRUE(f.m.Modified);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"combo", "preview", "align", "focus"}));
}

TEST(ToolBarDispatch, ZeroScaleIsRefusedForTheScalingIconsOnly)
{
    for (int index : {4, 5, 6, 7, 8, 9}) {
        Fixture f;
        square(f);
        Calls calls;
        auto host = calls.host();
        // The empty scale box reads as 0. The refusal must come before any change, so the model
        // stays unmodified and corner 1 keeps its U of 1.
        HOPIconClick(f.m, host, {"0.1", "", "5", "0.1"}, index);
        EXPECT_EQ(f.services.lastStatus(), model::ZeroScaleText) << index;
        EXPECT_FALSE(f.m.Modified) << index;
        EXPECT_EQ(f.m.ModelPolygons[0].UV[1].U, 1.0f);
    }
    Fixture f;
    square(f);
    Calls calls;
    auto host = calls.host();
    // Icon 1 moves and does not use the scale, so a 0 in that box must not block it: U goes from 0
    // to 0.5.
    HOPIconClick(f.m, host, {"0.5", "0", "5", "0.1"}, 1);
    EXPECT_NEAR(f.m.ModelPolygons[0].UV[0].U, 0.5, 1e-6);
}

TEST(ToolBarDispatch, TextureToolsWithoutPolygonsSayNoPolygons)
{
    for (int index : {0, 4, 10, 15, 16, 17}) {
        Fixture f;
        Calls calls;
        auto host = calls.host();
        HOPIconClick(f.m, host, {}, index);
        EXPECT_EQ(f.services.lastStatus(), model::NoPolygonsAvailable) << index;
        EXPECT_EQ(f.services.lastKind(), model::StatusError);
        EXPECT_FALSE(f.m.Modified);
    }
    // Here a polygon exists but has no corner to work on, and every icon of the bar must give the
    // same message as for a model without polygons.
    for (int index = 0; index <= 6; ++index) {
        Fixture f;
        f.point(0, 0, 0);
        f.polygon({}, 0); // a polygon without corners
        Calls calls;
        auto host = calls.host();
        HOUIconClick(f.m, host, {}, 0, index);
        EXPECT_EQ(f.services.lastStatus(), model::NoPolygonsAvailable) << index;
        EXPECT_FALSE(f.m.Modified);
    }
}

TEST(ToolBarDispatch, TextureCoordinateToolsMoveOneCorner)
{
    struct Case
    {
        int index, corner;
        double du, dv;
    };
    // Corner 1 starts at (1, 0), so the expected result is 1 + du across and dv alone down. Icons
    // 2 and 3 change U, 4 and 5 change V, the lower index of each pair subtracting the step.
    const Case cases[] = {{2, 1, -0.25, 0}, {3, 1, 0.25, 0}, {4, 1, 0, -0.25}, {5, 1, 0, 0.25}};
    for (const auto& c : cases) {
        Fixture f;
        square(f);
        f.m.CurrentVertex = 1;
        Calls calls;
        auto host = calls.host();
        HOUIconClick(f.m, host, {.uv = "0.25"}, 4, c.index);
        EXPECT_NEAR(f.m.ModelPolygons[0].UV[1].U, 1 + c.du, 1e-6);
        EXPECT_NEAR(f.m.ModelPolygons[0].UV[1].V, c.dv, 1e-6);
        EXPECT_EQ(f.m.ModelPolygons[0].UV[0].U, 0.0f);
        EXPECT_EQ(f.m.CurrentVertex, 1);
        EXPECT_EQ(calls.log, (std::vector<std::string>{"browser", "preview", "focus"}));
    }
    // Past the last corner: corner 0 first; Align Next from the last corner goes to 0.
    Fixture f;
    square(f);
    Calls calls;
    auto host = calls.host();
    // Corner 9 does not exist on a square, so the tool first falls back to corner 0 and then moves
    // it: U goes from 0 to 1.
    f.m.CurrentVertex = 9;
    HOUIconClick(f.m, host, {.uv = "1"}, 4, 3);
    EXPECT_EQ(f.m.CurrentVertex, 0);
    EXPECT_NEAR(f.m.ModelPolygons[0].UV[0].U, 1, 1e-6);
    f.m.CurrentVertex = 3;
    HOUIconClick(f.m, host, {}, 4, 1);
    EXPECT_EQ(f.m.CurrentVertex, 0);
}

TEST(ToolBarDispatch, PointMovesGoAlongTheirAxisByTheMoveRate)
{
    struct Case
    {
        int index;
        double dx, dy, dz;
    };
    // The signs do not alternate alike on all axes: for X the lower index of the pair moves down,
    // for Y and Z it moves up.
    const Case cases[] = {{3, -1, 0, 0}, {4, 1, 0, 0}, {5, 0, 1, 0},
                          {6, 0, -1, 0}, {7, 0, 0, 1}, {8, 0, 0, -1}};
    for (const auto& c : cases) {
        Fixture f;
        square(f);
        f.m.MoveRate = 0.5;
        f.mark({2});
        Calls calls;
        auto host = calls.host();
        // This older entry takes index 0, so index 1 below is the first status the click itself
        // writes, before any message from the move.
        f.services.statuses.push_back({"old", model::StatusOk});
        HOOIconClick(f.m, host, c.index);
        // The bar empties the message first; only the marked point moves.
        EXPECT_EQ(f.services.statuses[1].first, "") << c.index;
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[2].X, 10 + 0.5 * c.dx) << c.index;
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[2].Y, 10 + 0.5 * c.dy) << c.index;
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[2].Z, 0.5 * c.dz) << c.index;
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[1].X, 10);
        EXPECT_TRUE(f.m.Modified);
    }
    // Delete Points takes the marked ones away (a point no polygon uses).
    Fixture f;
    square(f);
    f.point(5, 5, 5);
    f.mark({4});
    Calls calls;
    auto host = calls.host();
    HOOIconClick(f.m, host, 2);
    EXPECT_EQ(f.m.PointCount, 4);
}

TEST(ToolBarDispatch, SubmodelMarksAndSortingPolygons)
{
    // Two submodels: points 0..3 and the square in 0, points 4..6 and a triangle in 1.
    Fixture f;
    square(f);
    f.point(20, 0, 5, 1);
    f.point(30, 0, 5, 1);
    f.point(20, 10, 5, 1);
    // Point 7 belongs to submodel 1 although no polygon uses it. Its place in the marked list
    // below shows that points are marked by their own submodel and not through the polygons.
    f.point(30, 10, 5, 1);
    f.polygon({4, 5, 6}, 0);
    f.submodels(2, {0});
    f.m.Submodels[1].SortPolygon = -1;
    f.m.CurrentSubmodel = 1;
    Calls calls;
    auto host = calls.host();

    // Captures by reference, so each call reads the marks as they stand after the latest click.
    const auto markedPoints = [&] {
        std::vector<int> v;
        for (int p = 0; p < f.m.PointCount; ++p)
            if (f.m.PointMarked[static_cast<std::size_t>(p)])
                v.push_back(p);
        return v;
    };
    HOMIconClick(f.m, host, 4); // Mark Current Submodel Points
    EXPECT_EQ(markedPoints(), (std::vector<int>{4, 5, 6, 7}));
    HOMIconClick(f.m, host, 8); // UnMark Cur/Submodel Points
    EXPECT_TRUE(markedPoints().empty());
    HOMIconClick(f.m, host, 5); // Mark Current Submodel Polygons
    EXPECT_EQ(f.m.PolygonMarked[1], 1);
    EXPECT_EQ(f.m.PolygonMarked[0], 0);
    HOMIconClick(f.m, host, 9); // UnMark Cur/Submodel Polygons
    EXPECT_EQ(f.m.PolygonMarked[1], 0);

    // Find Current BSP Tree sets this submodel's sorting polygon without a refresh of its own.
    const auto refreshes = f.services.refreshes.size();
    calls.log.clear();
    HOMIconClick(f.m, host, 2);
    EXPECT_EQ(f.m.Submodels[1].SortPolygon, model::FindSortingPolygon(f.m, 1));
    // Without this check the comparison above would also hold if both sides were -1, meaning
    // nothing was found.
    EXPECT_NE(f.m.Submodels[1].SortPolygon, -1);
    EXPECT_EQ(f.services.refreshes.size(), refreshes);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"focus"}));
    // Find All sets every submodel but the root, then refreshes.
    f.m.Submodels[1].SortPolygon = -1;
    // The sorting polygon was just put back to -1, so a valid value afterwards must come from this
    // click and not from the earlier one.
    HOMIconClick(f.m, host, 10);
    EXPECT_NE(f.m.Submodels[1].SortPolygon, -1);
    EXPECT_GT(f.services.refreshes.size(), refreshes);
}

TEST(ToolBarDispatch, PointSubmodelModeAndOrderIcons)
{
    Fixture f;
    square(f);
    Calls calls;
    auto host = calls.host();
    // Points 1 and 2 lie at (10, 0, 0) and (10, 10, 0), so their average is (10, 5, 0).
    f.mark({1, 2});
    HOOIconClick(f.m, host, 9);
    EXPECT_EQ(calls.log.front(), "center 10.000000 5.000000 0.000000");
    const auto before = f.m.PointCount;
    HOOIconClick(f.m, host, 1);
    EXPECT_EQ(f.m.PointCount, before + 1);
    // Point 0 was not among the points marked above, so its mark must come from icon 10, which
    // acts on the current point.
    f.m.CurrentPoint = 0;
    HOOIconClick(f.m, host, 10);
    EXPECT_EQ(f.m.PointMarked[0], 1);
    HOOIconClick(f.m, host, 0); // no icon 0: only the focus
    EXPECT_EQ(calls.log.back(), "focus");

    calls.log.clear();
    // These icons hand their work to the host, and each click ends with its own focus call, hence
    // the alternating log.
    for (int i : {0, 3, 6, 7})
        HOMIconClick(f.m, host, i);
    EXPECT_EQ(calls.log,
              (std::vector<std::string>{"makesub", "focus", "sorting", "focus", "unmarkpoints",
                                        "focus", "unmarkpolygons", "focus"}));

    int mode = 0;
    calls.log.clear();
    // The mode is passed as a variable that the click writes to, so it reads 3 afterwards.
    HO0IconClick(f.m, host, mode, 3);
    EXPECT_EQ(mode, 3);
    HO0IconClick(f.m, host, mode, 3); // the same mode rebuilds all the same
    EXPECT_EQ(calls.log, (std::vector<std::string>{"browser", "focus", "browser", "focus"}));

    f.m.CurrentVertex = 0;
    // The polygon lists points 0, 1, 2, 3. After the click slot 0 holds point 3, and the current
    // vertex has gone from 0 to 3, so the selection changes along with the order.
    HELIconClick(f.m, host, 2);
    EXPECT_EQ(f.m.ModelPolygons[0].Vertex[0], 3);
    EXPECT_EQ(f.m.CurrentVertex, 3);
}

} // namespace
} // namespace corvane::trellon::ui
