#pragma once
// The browser of polygons (mode 1) and of the current polygon's corners (mode 3): its columns,
// its rows rebuilt from the tables, the row to select, and the marking commands behind its
// clicks and the view's N key. The window only fills its list control from this.
#include "corvane/glimra/ViewerModel.h"

#include <array>
#include <string>
#include <vector>

namespace corvane::glimra {

enum class ColumnAlign
{
    Left,
    Centre,
};

struct BrowserColumn
{
    std::string text;
    int widthTwips = 0;
    ColumnAlign align = ColumnAlign::Left;
};

struct BrowserContent
{
    std::vector<BrowserColumn> columns; // none in a mode other than 1 and 3
    std::vector<std::array<std::string, 4>> rows;
    int selectedRow = -1; // 0-based; -1 selects nothing
    // Mode 3: the U and V boxes of the point bar show the current corner's values.
    bool fillUVBoxes = false;
    std::string uBox;
    std::string vBox;
};

// InitBrowser without the list control: rows from nothing, the selection, and in mode 3
// BrowserRow (1-based) when a row is selected.
BrowserContent BuildBrowser(ViewerModel& m);

// A click on a polygon row makes the polygon whose "Nr" text it shows current (mode 1 only).
void BrowserItemClick(ViewerModel& m, const std::string& nrText);

// What a click on the list asks of the window after the item event: mode 1 left button:
// redraw; right button: toggle the current polygon's mark and redraw; mode 3: BrowserRow is set
// from the selected row (0-based, -1 none) and nothing is redrawn.
enum class BrowserClickAction
{
    None,
    Redraw,
};
BrowserClickAction BrowserClick(ViewerModel& m, int button, int selectedRow);

// A key released in the list (key code as the window system numbers it): a key that moves the
// selection (arrows, Page Up/Down, Home, End) has raised the item event already and finishes as
// a left-button click does, so keyboard users see the polygon they moved to.
BrowserClickAction BrowserKeyUp(ViewerModel& m, int keyCode, int selectedRow);

// A click on column header number column (0-based): in mode 1 the "#" header marks or unmarks
// every polygon; the status text goes into statusText (empty when nothing happened).
BrowserClickAction BrowserColumnClick(ViewerModel& m, int column, std::string& statusText);

void ViewerToggleCurrentPolygon(ViewerModel& m);
// Marks every polygon, or unmarks every one after the last call marked them; returns the status
// text ("Marked all polygons" or "Unmarked all polygons").
std::string ViewerMarkAllPolygons(ViewerModel& m);

} // namespace corvane::glimra
