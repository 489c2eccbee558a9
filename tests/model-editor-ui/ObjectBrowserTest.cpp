// The object browser's content in its five modes on a small model, the reuse rule and the
// list's and submodel lists' handlers.
#include "corvane/trellon/ui/ObjectBrowser.h"
#include "../model-editor/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::trellon::ui {
namespace {

using model::test::Fixture;
using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> headers(const BrowserContent& c)
{
    std::vector<std::string> h;
    for (const auto& col : c.columns)
        h.push_back(col.header);
    return h;
}

TEST(ObjectBrowser, PointsModeRowsHeadersAndMark)
{
    Fixture f;
    f.point(0, 0, 0);
    auto c = buildBrowser(f.m, BrowserPoints);
    EXPECT_EQ(headers(c), (std::vector<std::string>{"Nr", "#", "X", "Y", "Z", "S"}));
    EXPECT_EQ(c.rows, (Rows{{"0", "", "0.000", "0.000", "0.000", "0"}}));
    EXPECT_EQ(c.modeLabel, "Points Mode");
    EXPECT_EQ(c.header1, "1 points");
    EXPECT_EQ(c.header2, "0 marked");
    EXPECT_EQ(c.currentLabel, "Point #0");
    EXPECT_EQ(c.selectedRow, 0);
    EXPECT_FALSE(c.currentMarked);

    f.point(1.5, -2, 3, 1);
    f.mark({1});
    f.m.CurrentPoint = 1;
    c = buildBrowser(f.m, BrowserPoints);
    EXPECT_EQ(c.rows[1], (std::vector<std::string>{"1", "#", "1.500", "-2.000", "3.000", "1"}));
    EXPECT_EQ(c.header2, "1 marked");
    EXPECT_TRUE(c.currentMarked);
    EXPECT_EQ(c.pointBoxes, (std::array<std::string, 3>{"1.500", "-2.000", "3.000"}));
}

TEST(ObjectBrowser, PolygonsModeFlatAndTextured)
{
    Fixture f;
    auto c = buildBrowser(f.m, BrowserPolygons);
    EXPECT_TRUE(c.rows.empty());
    EXPECT_EQ(c.header1, "0 polygons");
    EXPECT_EQ(c.selectedRow, -1);

    for (int i = 0; i < 4; ++i)
        f.point(i, 0, 0);
    f.polygon({0, 1, 2}, -1, 31744);
    f.polygon({0, 1, 2, 3}, 2);
    f.m.FirstTexture = 10;
    f.m.TextureCount = 3;
    f.m.TextureNames[13] = "ROCK05  ";
    f.m.TextureNames[11] = "METL01  ";
    f.markPolygons({1});
    f.m.CurrentPolygon = 1;
    c = buildBrowser(f.m, BrowserPolygons);
    EXPECT_EQ(headers(c), (std::vector<std::string>{"Nr", "#", "Texture", "Points"}));
    EXPECT_EQ(c.rows, (Rows{{"0", "", "<Flat> 31 0 0", "3"}, {"1", "#", "ROCK05  ", "4"}}));
    EXPECT_EQ(c.header2, "1 marked");
    EXPECT_EQ(c.currentLabel, "Polygon #1");
    EXPECT_FALSE(c.flat);
    EXPECT_EQ(c.textureSelected, 2);
    EXPECT_TRUE(c.currentMarked);
    ASSERT_EQ(c.textureList.size(), 3u);
    EXPECT_EQ(c.textureList[0], "METL01  ");
}

TEST(ObjectBrowser, PointOrderIconsAndUvRows)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.point(i, 0, 0);
    f.polygon({2, 0, 1}, 0);
    f.m.ModelPolygons[0].UV[1] = {1.5f, -0.25f, 0};
    struct Case
    {
        int corner;
        std::array<int, 3> icons;
        std::array<bool, 3> enabled;
    };
    const Case cases[] = {{0, {104, 102, 103}, {false, true, true}},
                          {1, {101, 102, 103}, {true, true, true}},
                          {2, {101, 105, 103}, {true, false, true}}};
    for (const auto& k : cases) {
        f.m.CurrentVertex = static_cast<std::int16_t>(k.corner);
        const auto c = buildBrowser(f.m, BrowserPointOrder);
        EXPECT_EQ(c.rows, (Rows{{"Point 2"}, {"Point 0"}, {"Point 1"}}));
        EXPECT_EQ(c.tags, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(c.orderIcons, k.icons);
        EXPECT_EQ(c.orderEnabled, k.enabled);
        EXPECT_EQ(c.header1, "3 points");
    }
    f.m.CurrentVertex = 1;
    const auto uv = buildBrowser(f.m, BrowserUvVectors);
    EXPECT_EQ(headers(uv), (std::vector<std::string>{"Nr", "U", "V", "L"}));
    EXPECT_EQ(uv.rows[1], (std::vector<std::string>{"1", "1.50", "-0.25", "0.00"}));
    EXPECT_EQ(uv.uvBoxes, (std::array<std::string, 2>{"1.50", "-0.25"}));
    EXPECT_EQ(uv.header1, "3 UV vectors");
    EXPECT_EQ(uv.currentLabel, "UV Vector #1");
    // Same polygon, same count, other mode: the columns are made anew.
    EXPECT_FALSE(reuseBrowserRows(3, 3, BrowserUvVectors, BrowserPointOrder));
    EXPECT_TRUE(reuseBrowserRows(3, 3, BrowserUvVectors, BrowserUvVectors));
    EXPECT_FALSE(reuseBrowserRows(2, 3, BrowserPoints, BrowserPoints));

    f.polygon({}, 0);
    f.m.CurrentPolygon = 1;
    const auto none = buildBrowser(f.m, BrowserPointOrder);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.orderIcons, (std::array<int, 3>{104, 105, 106}));
    EXPECT_EQ(none.orderEnabled, (std::array<bool, 3>{false, false, false}));
}

TEST(ObjectBrowser, SubmodelsModeAndItsLists)
{
    Fixture f;
    f.point(0, 0, 0);
    f.polygon({0}, 0);
    f.polygon({0}, 0);
    f.submodels(4, {0, 1, 255});
    f.m.Submodels[3].SortPolygon = -1;
    f.m.Submodels[1].SortPolygon = 1;
    auto c = buildBrowser(f.m, BrowserSubmodels);
    EXPECT_EQ(c.rows[0][1], "<root>");
    EXPECT_EQ(c.rows[3], (std::vector<std::string>{"3", "255", "-1", "0"}));
    EXPECT_EQ(c.parentEntries, (std::vector<std::string>{"-"}));
    EXPECT_FALSE(c.parentEnabled);
    EXPECT_EQ(c.sortingEntries, (std::vector<std::string>{"0", "1"}));

    f.m.CurrentSubmodel = 3;
    c = buildBrowser(f.m, BrowserSubmodels);
    EXPECT_EQ(c.parentEntries, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(c.parentSelected, -1);
    EXPECT_EQ(c.sortingSelected, -1);
    EXPECT_EQ(c.header1, "4 submodels");

    // While filling nothing is written; afterwards the field, a repaint and Modified.
    EXPECT_FALSE(chooseParent(f.m, 1, true));
    EXPECT_FALSE(f.m.Modified);
    EXPECT_FALSE(chooseParent(f.m, 3, false)); // not before the current submodel
    EXPECT_TRUE(chooseParent(f.m, 2, false));
    EXPECT_EQ(f.m.Submodels[3].Parent, 2);
    EXPECT_TRUE(f.m.Modified);
    EXPECT_FALSE(chooseSorting(f.m, 2, false));
    EXPECT_TRUE(chooseSorting(f.m, 1, false));
    EXPECT_EQ(f.m.Submodels[3].SortPolygon, 1);
    f.m.CurrentSubmodel = 0;
    EXPECT_FALSE(chooseParent(f.m, 0, false));
}

TEST(ObjectBrowser, ClicksPickMarkAndMarkAll)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.point(i, 0, 0);
    f.polygon({0, 1, 2}, 0);
    std::vector<std::string> log;
    BrowserHost host{[&] { log.push_back("focus"); }, [&] { log.push_back("toolbar"); },
                     [&] { log.push_back("align"); }, false};
    int browserRow = 0;
    browserItemClick(f.m, host, BrowserPoints, 2, "2", 0, browserRow);
    EXPECT_EQ(f.m.CurrentPoint, 2);
    browserClick(f.m, host, BrowserPoints, 2, 2, browserRow);
    EXPECT_EQ(f.m.PointMarked[2], 1);
    browserItemClick(f.m, host, BrowserPoints, 0, "junk", 0, browserRow);
    EXPECT_EQ(f.m.CurrentPoint, 2);

    browserItemClick(f.m, host, BrowserPointOrder, 1, "Point 1", 1, browserRow);
    EXPECT_EQ(f.m.CurrentVertex, 1);
    host.alignmentShown = true;
    log.clear();
    browserItemClick(f.m, host, BrowserUvVectors, 2, "2", 0, browserRow);
    EXPECT_EQ(f.m.CurrentVertex, 2);
    EXPECT_EQ(browserRow, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"align", "focus"}));

    browserColumnClick(f.m, host, BrowserPoints, 1);
    EXPECT_EQ(f.services.lastStatus(), "Unmarked all points");
    browserColumnClick(f.m, host, BrowserPoints, 1);
    EXPECT_EQ(f.services.lastStatus(), "Marked all points");
    EXPECT_EQ(f.m.MarkedPointCount, 3);
    const auto statuses = f.services.statuses.size();
    browserColumnClick(f.m, host, BrowserSubmodels, 1);
    browserColumnClick(f.m, host, BrowserPoints, 2);
    EXPECT_EQ(f.services.statuses.size(), statuses);
    EXPECT_EQ(log.back(), "focus");
}

} // namespace
} // namespace corvane::trellon::ui
