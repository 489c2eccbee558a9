#pragma once
// The editor's nine icon bars as plain tables: each icon's tooltip and quick-help line, and the
// command each icon of the tool bars runs. The window only wires the bars to these; the
// commands themselves are engine operations or window routines reached through ToolHost.
#include "corvane/model/ModelTables.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::trellon::ui {

enum class IconBar
{
    Main,         // H0Icon
    Navigation,   // HIcon
    PointOrder,   // HELIcon
    Remote,       // HIsoIcon
    BrowserMode,  // HO0Icon
    Submodel,     // HOMIcon
    PointTools,   // HOOIcon
    PolygonTools, // HOPIcon
    UvTools,      // HOUIcon
};

struct IconText
{
    int index;
    const char* tooltip;
    const char* quickHelp;
};

// The bar's control-array name (H0Icon, HIcon, ...): its icons are named name(index).
const char* barName(IconBar bar);

// The icons of a bar in index order (indexes may have gaps).
std::span<const IconText> iconTexts(IconBar bar);
const IconText* iconText(IconBar bar, int index);

// What the tool bars reach outside the engine. Every member may stay empty.
struct ToolHost
{
    std::function<void()> initBrowser;
    std::function<void()> updatePreview;
    std::function<void()> refreshAlignment; // only called while the alignment window is open
    std::function<void()> reFocusView;
    std::function<void()> showMakeSubMenu; // submodel icon 0
    std::function<void()> showSortingPolygons;
    std::function<void()> unmarkAllPoints;
    std::function<void()> unmarkAllPolygons;
    std::function<void(double, double, double)> setCenter; // TextCenter 0..2
    std::function<void()> pointComboClick;                 // shows the current corner's U and V
    bool alignWindowOpen = false;
};

// The texts of the step boxes at the press.
struct StepTexts
{
    std::string move = "0.100";
    std::string scale = "1.100";
    std::string rotate = "5.000";
    std::string uv = "0.100";
};

// A step box's number: its leading number, "." as the point; empty or non-numeric reads 0.
double readStep(std::string_view text);

// The texture-coordinate bar's corner: icon 1 steps on; any corner not below count wraps to 0.
int uvToolCorner(int currentVertex, int vertexCount, int index);

// The click handlers of the five tool bars; each runs the icon's row of its table.
void HO0IconClick(model::ModelTables& m, ToolHost& host, int& browserMode, int index);
void HOOIconClick(model::ModelTables& m, ToolHost& host, int index);
void HOPIconClick(model::ModelTables& m, ToolHost& host, const StepTexts& steps, int index);
void HOUIconClick(model::ModelTables& m, ToolHost& host, const StepTexts& steps,
                  int currentVertexCount, int index);
void HOMIconClick(model::ModelTables& m, ToolHost& host, int index);
// The point-order bar.
void HELIconClick(model::ModelTables& m, ToolHost& host, int index);

// The current polygon's texture coordinates computed anew from its geometry; the model is
// marked modified and the corner boxes show the result.
void ResetTextureAlignment(model::ModelTables& m, ToolHost& host);

} // namespace corvane::trellon::ui
