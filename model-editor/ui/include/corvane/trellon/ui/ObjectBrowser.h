#pragma once
// The object browser's content as plain data: columns, row texts, labels, the selected row and
// the tool panel's fields for each of the five modes, the row-reuse rule, and the handlers of
// the list and the two submodel lists. The window puts the content into its controls.
#include "corvane/model/ModelTables.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace corvane::trellon::ui {

enum BrowserModes
{
    BrowserPoints = 0,
    BrowserPolygons = 1,
    BrowserPointOrder = 2,
    BrowserUvVectors = 3,
    BrowserSubmodels = 4,
};

struct BrowserColumn
{
    const char* header;
    int widthTwips;
    bool centred;
};

struct BrowserContent
{
    int mode = 0;
    std::vector<BrowserColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> tags; // the corner index of each Point Order row
    std::string modeLabel, header1, header2, currentLabel;
    int selectedRow = -1; // 0-based; -1: the current item has no row
    // Points: the current point's boxes and mark.
    std::array<std::string, 3> pointBoxes;
    bool currentMarked = false; // point (mode 0) or polygon (mode 1)
    // Polygons: the surface panel's texture list, flat or textured, the chosen texture.
    std::vector<std::string> textureList;
    bool flat = true;
    int textureSelected = -1;
    // Point Order and UV Vectors.
    int vertexCount = 0;
    std::array<int, 3> orderIcons{101, 102, 103};
    std::array<bool, 3> orderEnabled{true, true, true};
    std::array<std::string, 2> uvBoxes;
    // Submodels.
    std::vector<std::string> sortingEntries;
    int sortingSelected = -1;
    std::vector<std::string> parentEntries;
    int parentSelected = -1;
    bool parentEnabled = true;
};

BrowserContent buildBrowser(const model::ModelTables& m, int mode);

// The rows are kept (texts rewritten in place) when the mode and the row count are those of
// the last rebuild.
bool reuseBrowserRows(int rowCount, int listRowCount, int mode, int lastMode);

// What the list's handlers reach in the window.
struct BrowserHost
{
    std::function<void()> reFocusView;
    std::function<void()> initPolygonToolbar;
    std::function<void()> refreshAlignment; // open and not minimised
    bool alignmentShown = false;
};

// OBList_ItemClick: row (0-based) of the list with its first-column text and tag.
void browserItemClick(model::ModelTables& m, BrowserHost& host, int mode, int row,
                      const std::string& nr, int tag, int& browserRow);
// OBList_Click after a release of button (1 left, 2 right).
void browserClick(model::ModelTables& m, BrowserHost& host, int mode, int button, int selectedRow,
                  int& browserRow);
// OBList_ColumnClick: column 1 ("#") marks or unmarks all in the Points and Polygons modes.
void browserColumnClick(model::ModelTables& m, BrowserHost& host, int mode, int column);

// The submodel lists: entry of ComboParent (0 .. CurrentSubmodel - 1) and of ComboSorting
// (0 .. PolygonCount - 1); ignored while the window fills them. True when the model changed.
bool chooseParent(model::ModelTables& m, int entry, bool filling);
bool chooseSorting(model::ModelTables& m, int entry, bool filling);

} // namespace corvane::trellon::ui
