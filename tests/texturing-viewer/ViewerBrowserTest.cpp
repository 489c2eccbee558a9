#include "corvane/glimra/ViewerBrowser.h"

#include <gtest/gtest.h>

#include <memory>

using namespace corvane::glimra;

namespace {

std::unique_ptr<ViewerModel> threePolygons()
{
    auto m = std::make_unique<ViewerModel>();
    m->FirstTexture = 10;
    m->TextureNames[11] = "wall01  ";
    m->TextureNames[12] = "door02  ";
    m->PolygonCount = 3;
    auto& a = m->ViewerPolygons[0];
    a.Texture = 0;
    a.VertexCount = 4;
    a.UV[0] = {0.5f, 0.25f, 0};
    a.UV[1] = {1.126f, -2, 1};
    a.UV[2] = {3, 4, 0};
    a.UV[3] = {0, 0, 0};
    auto& b = m->ViewerPolygons[1];
    b.Texture = -1;
    b.Color = 31744;
    b.VertexCount = 3;
    auto& c = m->ViewerPolygons[2];
    c.Texture = 1;
    c.VertexCount = 3;
    return m;
}

} // namespace

TEST(ViewerBrowser, PolygonListRowsAndSelection)
{
    auto m = threePolygons();
    m->PolygonMarks[2] = 1;
    m->CurrentPolygon = 1;
    const auto c = BuildBrowser(*m);
    ASSERT_EQ(c.columns.size(), 4u);
    EXPECT_EQ(c.columns[2].text, "Texture");
    EXPECT_EQ(c.columns[2].widthTwips, 1150);
    EXPECT_EQ(c.columns[3].widthTwips, 400);
    EXPECT_EQ(c.columns[1].align, ColumnAlign::Centre);
    const std::vector<std::array<std::string, 4>> rows = {
        {"0", "", "wall01  ", "4"}, {"1", "", "<Flat> 31 0 0", "3"}, {"2", "#", "door02  ", "3"}};
    EXPECT_EQ(c.rows, rows);
    EXPECT_EQ(c.selectedRow, 1);
    EXPECT_FALSE(c.fillUVBoxes);
}

TEST(ViewerBrowser, CornerListRowsSelectionAndBoxes)
{
    struct Row
    {
        int corner;
        int selected;
        int browserRowAfter;
        bool boxes;
    };
    const Row rows[] = {{1, 1, 2, true}, {0, 0, 1, true}, {4, -1, 7, true}, {25, -1, 7, false}};
    for (const auto& r : rows) {
        auto m = threePolygons();
        m->BrowserMode = 3;
        m->BrowserRow = 7;
        m->CurrentCorner = static_cast<std::int16_t>(r.corner);
        const auto c = BuildBrowser(*m);
        ASSERT_EQ(c.columns.size(), 4u);
        EXPECT_EQ(c.columns[1].text, "U");
        ASSERT_EQ(c.rows.size(), 4u);
        EXPECT_EQ(c.rows[1], (std::array<std::string, 4>{"1", "1.13", "-2.00", "1.00"}));
        EXPECT_EQ(c.selectedRow, r.selected) << r.corner;
        EXPECT_EQ(m->BrowserRow, r.browserRowAfter) << r.corner;
        EXPECT_EQ(c.fillUVBoxes, r.boxes) << r.corner;
    }
    auto m = threePolygons();
    m->BrowserMode = 3;
    m->CurrentCorner = 1;
    const auto c = BuildBrowser(*m);
    EXPECT_EQ(c.uBox, "1.13");
    EXPECT_EQ(c.vBox, "-2.00");
}

TEST(ViewerBrowser, AnEmptyModelHasHeadersAndNoRows)
{
    ViewerModel m;
    const auto c = BuildBrowser(m);
    EXPECT_EQ(c.columns.size(), 4u);
    EXPECT_TRUE(c.rows.empty());
    EXPECT_EQ(c.selectedRow, -1);
    m.BrowserMode = 2;
    EXPECT_TRUE(BuildBrowser(m).columns.empty());
}

TEST(ViewerBrowser, ClicksPickToggleAndMarkAll)
{
    auto m = threePolygons();
    BrowserItemClick(*m, "2");
    EXPECT_EQ(m->CurrentPolygon, 2);
    BrowserItemClick(*m, "7"); // no such row: nothing
    EXPECT_EQ(m->CurrentPolygon, 2);
    EXPECT_EQ(BrowserClick(*m, 1, 2), BrowserClickAction::Redraw);
    EXPECT_EQ(m->PolygonMarks[2], 0);
    EXPECT_EQ(BrowserClick(*m, 2, 2), BrowserClickAction::Redraw);
    EXPECT_EQ(m->PolygonMarks[2], 1);
    EXPECT_EQ(BrowserClick(*m, 4, 2), BrowserClickAction::None);

    std::string status;
    EXPECT_EQ(BrowserColumnClick(*m, 0, status), BrowserClickAction::None);
    EXPECT_EQ(status, "");
    EXPECT_EQ(BrowserColumnClick(*m, 1, status), BrowserClickAction::Redraw);
    EXPECT_EQ(status, "Marked all polygons");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m->PolygonMarks[static_cast<std::size_t>(i)], 1);
    m->PolygonMarks[0] = 0; // single marks do not change the state
    BrowserColumnClick(*m, 1, status);
    EXPECT_EQ(status, "Unmarked all polygons");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m->PolygonMarks[static_cast<std::size_t>(i)], 0);

    // In the corner list a row click sets only BrowserRow.
    m->BrowserMode = 3;
    m->CurrentCorner = 0;
    BrowserItemClick(*m, "1");
    EXPECT_EQ(m->CurrentPolygon, 2);
    EXPECT_EQ(BrowserClick(*m, 1, 3), BrowserClickAction::None);
    EXPECT_EQ(m->BrowserRow, 4);
    EXPECT_EQ(m->CurrentCorner, 0);
    EXPECT_EQ(BrowserColumnClick(*m, 1, status), BrowserClickAction::None);
}

TEST(ViewerBrowser, MarkAllWithoutPolygonsReportsMarkedEveryTime)
{
    ViewerModel m;
    EXPECT_EQ(ViewerMarkAllPolygons(m), "Marked all polygons");
    EXPECT_EQ(ViewerMarkAllPolygons(m), "Marked all polygons");
}

TEST(ViewerBrowser, KeysThatMoveTheSelectionFinishAsALeftClick)
{
    struct Row
    {
        int mode;
        int key;
        BrowserClickAction action;
        int browserRow;
    };
    const Row rows[] = {
        {1, 38, BrowserClickAction::Redraw, 0}, {1, 40, BrowserClickAction::Redraw, 0},
        {1, 33, BrowserClickAction::Redraw, 0}, {1, 34, BrowserClickAction::Redraw, 0},
        {1, 35, BrowserClickAction::Redraw, 0}, {1, 36, BrowserClickAction::Redraw, 0},
        {1, 37, BrowserClickAction::None, 0},   {1, 78, BrowserClickAction::None, 0},
        {3, 40, BrowserClickAction::None, 3},   {3, 65, BrowserClickAction::None, 0},
    };
    for (const auto& r : rows) {
        auto m = std::make_unique<ViewerModel>();
        m->PolygonCount = 4;
        m->BrowserMode = static_cast<std::int16_t>(r.mode);
        EXPECT_EQ(BrowserKeyUp(*m, r.key, 2), r.action) << r.mode << " " << r.key;
        EXPECT_EQ(m->BrowserRow, r.browserRow) << r.mode << " " << r.key;
        EXPECT_EQ(m->PolygonMarks[2], 0); // a key never marks
    }
}
