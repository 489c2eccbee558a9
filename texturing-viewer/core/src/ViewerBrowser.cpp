/*
 * Fills the viewer's browser list and answers its clicks and keys. BrowserMode picks the content:
 * 1 lists the polygons, 3 the corners of the current polygon, and another mode gives an empty
 * list. In mode 1 an item click sets CurrentPolygon, which the mark toggle, the corner list and
 * the next build then use.
 */
#include "corvane/glimra/ViewerBrowser.h"

#include "corvane/model/BrowserRows.h"
#include "corvane/model/ModelTables.h"

#include <algorithm>
#include <cmath>

namespace corvane::glimra {

namespace {

// Null for an index outside the table, so callers must test the result before reading.
const ViewerPolygon* currentPolygon(const ViewerModel& m)
{
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= MaxPolygons)
        return nullptr;
    return &m.ViewerPolygons[static_cast<std::size_t>(m.CurrentPolygon)];
}

} // namespace

BrowserContent BuildBrowser(ViewerModel& m)
{
    BrowserContent c;
    if (m.BrowserMode == 1) {
        c.columns = {{"Nr", 125, ColumnAlign::Left},
                     {"#", 50, ColumnAlign::Centre},
                     {"Texture", 1150, ColumnAlign::Left},
                     {"Points", 400, ColumnAlign::Centre}};
        for (int i = 0; i < m.PolygonCount && i < MaxPolygons; ++i) {
            const auto& p = m.ViewerPolygons[static_cast<std::size_t>(i)];
            c.rows.push_back(model::PolygonRowTexts(
                i, m.PolygonMarks[static_cast<std::size_t>(i)] != 0, p.Texture, p.Color,
                p.VertexCount, m.TextureNames, m.FirstTexture));
        }
        if (m.CurrentPolygon >= 0 && m.CurrentPolygon < static_cast<int>(c.rows.size()))
            c.selectedRow = m.CurrentPolygon;
    } else if (m.BrowserMode == 3) {
        c.columns = {{"Nr", 125, ColumnAlign::Left},
                     {"U", 400, ColumnAlign::Centre},
                     {"V", 400, ColumnAlign::Centre},
                     {"L", 400, ColumnAlign::Centre}};
        const ViewerPolygon* p = currentPolygon(m);
        // The clamp keeps the loop inside the corner table, and no polygon gives no rows.
        const int n = p ? std::clamp<int>(p->VertexCount, 0, MaxCorners) : 0;
        for (int j = 0; j < n; ++j)
            c.rows.push_back(model::CornerRowTexts(j, p->UV[static_cast<std::size_t>(j)]));
        if (m.CurrentCorner >= 0 && m.CurrentCorner < n) {
            c.selectedRow = m.CurrentCorner;
            // BrowserRow counts from 1 while CurrentCorner counts from 0, so corner 2 is row 3.
            m.BrowserRow = static_cast<std::int16_t>(m.CurrentCorner + 1);
        }
        if (p && m.CurrentCorner >= 0 && m.CurrentCorner < MaxCorners) {
            const auto& uv = p->UV[static_cast<std::size_t>(m.CurrentCorner)];
            c.fillUVBoxes = true;
            c.uBox = model::FormatValue2(uv.U);
            c.vBox = model::FormatValue2(uv.V);
        }
    }
    return c;
}

void BrowserItemClick(ViewerModel& m, const std::string& nrText)
{
    if (m.BrowserMode != 1)
        return;
    // The polygon is found by the number at the start of the text, not by the row's position; a
    // number outside the polygon list keeps the old choice.
    const double nr = std::nearbyint(model::LeadingNumber(nrText));
    if (nr >= 0 && nr < m.PolygonCount)
        m.CurrentPolygon = static_cast<std::int16_t>(nr);
}

BrowserClickAction BrowserClick(ViewerModel& m, int button, int selectedRow)
{
    if (m.BrowserMode == 1) {
        if (button == 1)
            return BrowserClickAction::Redraw;
        // Button 2 works on CurrentPolygon, not on selectedRow, so the item click must come first
        // for the clicked row to be meant.
        if (button == 2) {
            ViewerToggleCurrentPolygon(m);
            return BrowserClickAction::Redraw;
        }
        return BrowserClickAction::None;
    }
    if (m.BrowserMode == 3 && selectedRow >= 0)
        m.BrowserRow = static_cast<std::int16_t>(selectedRow + 1);
    return BrowserClickAction::None;
}

BrowserClickAction BrowserKeyUp(ViewerModel& m, int keyCode, int selectedRow)
{
    switch (keyCode) {
    case 33: // Page Up
    case 34: // Page Down
    case 35: // End
    case 36: // Home
    case 38: // Up
    case 40: // Down
        // These keys move the selection, so they count as a press of button 1; in mode 3 that
        // updates BrowserRow.
        return BrowserClick(m, 1, selectedRow);
    default:
        return BrowserClickAction::None;
    }
}

BrowserClickAction BrowserColumnClick(ViewerModel& m, int column, std::string& statusText)
{
    // Cleared first, so a click that does nothing leaves no old message.
    statusText.clear();
    if (m.BrowserMode != 1 || column != 1)
        return BrowserClickAction::None;
    statusText = ViewerMarkAllPolygons(m);
    return BrowserClickAction::Redraw;
}

void ViewerToggleCurrentPolygon(ViewerModel& m)
{
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= MaxPolygons)
        return;
    auto& mark = m.PolygonMarks[static_cast<std::size_t>(m.CurrentPolygon)];
    // A nonzero mark counts as set and becomes 0; MarkAllState is not changed.
    mark = static_cast<std::uint8_t>(1 - (mark != 0 ? 1 : 0));
}

std::string ViewerMarkAllPolygons(ViewerModel& m)
{
    const std::uint8_t mark = m.MarkAllState <= 0 ? 1 : 0;
    // The state decides which way the next call goes: with 12 polygons it runs 0, 12, 0. With no
    // polygons it stays 0, and each call reports marking.
    m.MarkAllState = static_cast<std::int16_t>(mark * m.PolygonCount);
    for (int i = 0; i < m.PolygonCount && i < MaxPolygons; ++i)
        m.PolygonMarks[static_cast<std::size_t>(i)] = mark;
    return std::string(mark == 1 ? "M" : "Unm") + "arked all polygons";
}

} // namespace corvane::glimra
