#include "corvane/trellon/ui/ToolBars.h"

#include "corvane/model/Construction.h"
#include "corvane/model/Marking.h"
#include "corvane/model/ModelViews.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/model/TextureTools.h"

#include <array>

namespace corvane::trellon::ui {

namespace {

constexpr IconText MainTexts[] = {
    {0, "New Polymodel", "Creates a new polygon model"},
    {1, "Open Polymodel", "Opens an existing polygon model"},
    {2, "Save Polymodel", "Saves the current polygon model"},
    {3, "Select Texture", "Opens the Select Texture dialog."},
    {4, "Texture Mapping Tool", "Opens the Texture Mapping Tool."},
    {5, "Alignment Display", "Opens the Alignment Display."},
    {6, "Options/Configuration", "Options/Configuration Dialog"},
    {7, "SingleView", "SingleView"},
    {8, "QuadView", "QuadView"},
    {9, "XY View (Back)", "Display the XY View (Back)."},
    {10, "XZ View (Top)", "Display the XZ View (Top)."},
    {11, "ZY View (Side)", "Display the ZY View (Side)."},
    {12, "WireFrame View (ISO)", "Display the Wireframe View (ISO)"},
};

constexpr IconText NavigationTexts[] = {
    {0, "Zoom In", "Zoom In the View."},
    {1, "Zoom Out", "Zoom Out the View."},
    {2, "Shift Display Right", "Shift's the Display to the Right."},
    {3, "Shift Display Left", "Shift's the Display to the Left."},
    {4, "Shift Display Down", "Shift's the model in the display down."},
    {5, "Shift Display Up", "Shift's the model in the display up."},
    {6, "Re-Center View", "Re-center the view."},
    {11, "Rotate Left", "Rotate the view left."},
    {12, "Rotate Right", "Rotate the view right."},
    {13, "Rotate Up", "Rotate the view up."},
    {14, "Rotate Down", "Rotate the view down."},
};

constexpr IconText PointOrderTexts[] = {
    {0, "Move Up", "Move point up in Polygon Point Order."},
    {1, "Move Down", "Move down in Polygon Point Order."},
    {2, "Flip Normal", "Flip Point Order (Normal Flip)."},
};

constexpr IconText RemoteTexts[] = {
    {0, "Open Quib", "Open Quib"},     {1, "Spin", "Spin"},
    {2, "PopUp Menu", "PopUp Menu"},   {3, "Manual Update", "Manual Update"},
    {4, "Zoom In", "Zoom In"},         {5, "Zoom Out", "Zoom Out"},
    {6, "Rotate Left", "Rotate Left"}, {7, "Rotate Right", "Rotate Right"},
    {8, "Rotate Up", "Rotate Up"},     {9, "Rotate Down", "Rotate Down"},
};

constexpr IconText BrowserModeTexts[] = {
    {0, "Points Mode", "Open's the Points Mode."},
    {1, "Polygon's Mode", "Opens the Polygon's Mode."},
    {2, "Polygon Point Order", "Opens the Polygon Point Order Mode."},
    {3, "UV Vectors Mode", "Opens the UV Vectors Mode."},
    {4, "Submodels Mode", "Opens the Submodels Mode."},
};

constexpr IconText PointToolTexts[] = {
    {1, "Insert A Point", "Inserts a new point"},
    {2, "Delete Points", "Deletes currently marked points"},
    {3, "Decrease X", "Decrease X coordinates of marked points"},
    {4, "Increase X", "Increase X coordinates of marked points"},
    {5, "Increase Y", "Increase Y coordinates of marked points"},
    {6, "Decrease Y", "Decrease Y coordinates of marked points"},
    {7, "Increase Z", "Increase Z coordinates of marked points"},
    {8, "Decrease Z", "Decrease Z coordinates of marked points"},
    {9, "Get Center", "Get Average ofMarked Points"},
    {10, "Mark/Unmark Point", "Toggles marking of current point."},
};

constexpr IconText PolygonToolTexts[] = {
    {0, "Texture Translate Left", "Texture translate left"},
    {1, "Texture Tanslate Right", "Texture translate right"},
    {2, "Texture Translate Up", "Texture translate up"},
    {3, "Texture Translate Down", "Texture translate down"},
    {4, "Texture Wider", "Texture wider"},
    {5, "Texture Thinner", "Texture thinner"},
    {6, "Texture Taller", "Texture taller"},
    {7, "Texture Shorter", "Texture shorter"},
    {8, "Texture Greater", "Texture greater (maintaining aspect ratio)"},
    {9, "Texture Smaller", "Texture smaller (maintaining aspect ratio)"},
    {10, "Texture Rotate Left", "Texture rotate left"},
    {11, "Texture Rotate Right", "Texture rotate right"},
    {12, "Mark Current Polygon", "Toggles marking of current polygon"},
    {13, "Insert Polygon", "Inserts a new polygon on the marked points"},
    {14, "Delete Marked Polygons", "Deletes currently marked polygons"},
    {15, "Mirror Left/Right", "Mirror Left/Right"},
    {16, "Mirror Up/Down", "Mirror Up/Down"},
    {17, "Reset Texture Alignment", "Reset Texture Alignment"},
};

constexpr IconText UvToolTexts[] = {
    {0, "Align Current UV-Point", "Align Current UV-Point"},
    {1, "Align Next UV-Point", "Align Next UV-Point"},
    {2, "UV-Point Translate Left", "UV-Point Translate Left"},
    {3, "UV-Point Translate Right", "UV-Point Translate Right"},
    {4, "UV-Point Translate Up", "UV-Point Translate Up"},
    {5, "UV-Point Translate Down", "UV-Point Translate Down"},
    {6, "Reset Texture Alignment", "Reset Texture Alignment"},
};

constexpr IconText SubmodelTexts[] = {
    {0, "Place Points in Submodel", "Put marked points in current or new submodel"},
    {1, "Check and Compress", "Check and compress submodels."},
    {2, "Find Current BSP Tree", "Try to find best-fitting point for sorting trees"},
    {3, "Show Sorting Polygons", "Shows all sorting polygons."},
    {4, "Mark Current Submodel Points", "Mark current submodel's points."},
    {5, "Mark Current Submodel Polygons", "Mark current submodel's polygons."},
    {6, "UnMark All Points", "UnMark all points."},
    {7, "UnMark All Polygons", "UnMark all polygons."},
    {8, "UnMark Cur/Submodel Points", "UnMark current submodel points."},
    {9, "UnMark Cur/Submodel Polygons", "UnMark current submodel polygons."},
    {10, "Find All", "Try to find best-fitting points for sorting trees in all submodels"},
};

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

void clearStatus(model::ModelTables& m)
{
    m.ui().ShowStatus("", model::StatusPlain);
}

// The polygon bar's commands: m move step, r rotation, s scale and its reciprocal.
struct PolygonSteps
{
    double m, r, s, inv;
};
using PolygonCommand = void (*)(model::ModelTables&, ToolHost&, const PolygonSteps&);
constexpr std::array<PolygonCommand, 18> PolygonCommands = {
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ShiftUV(m, -1, -k.m, 0); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ShiftUV(m, -1, k.m, 0); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ShiftUV(m, -1, 0, -k.m); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ShiftUV(m, -1, 0, k.m); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ScaleUV(m, k.s, 1); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ScaleUV(m, k.inv, 1); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ScaleUV(m, 1, k.s); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ScaleUV(m, 1, k.inv); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::ScaleUV(m, k.s, k.s); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) {
        model::ScaleUV(m, k.inv, k.inv);
    },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::RotateUV(m, k.r); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps& k) { model::RotateUV(m, -k.r); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps&) { model::ToggleCurrentPolygon(m); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps&) { model::InsertPolygon(m); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps&) { model::DeletePolygons(m); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps&) { model::MirrorUVHorizontal(m); },
    [](model::ModelTables& m, ToolHost&, const PolygonSteps&) { model::MirrorUVVertical(m); },
    [](model::ModelTables& m, ToolHost& h, const PolygonSteps&) { ResetTextureAlignment(m, h); },
};

using PlainCommand = void (*)(model::ModelTables&, ToolHost&);

// Point tools 1..10 (there is no icon 0).
constexpr std::array<PlainCommand, 11> PointCommands = {
    nullptr,
    [](model::ModelTables& m, ToolHost&) { model::InsertPoint(m); },
    [](model::ModelTables& m, ToolHost&) { model::DeletePoints(m); },
    [](model::ModelTables& m, ToolHost&) { model::MovePoints(m, 1, -1); },
    [](model::ModelTables& m, ToolHost&) { model::MovePoints(m, 1, 1); },
    [](model::ModelTables& m, ToolHost&) { model::MovePoints(m, 2, 1); },
    [](model::ModelTables& m, ToolHost&) { model::MovePoints(m, 2, -1); },
    [](model::ModelTables& m, ToolHost&) { model::MovePoints(m, 3, 1); },
    [](model::ModelTables& m, ToolHost&) { model::MovePoints(m, 3, -1); },
    [](model::ModelTables& m, ToolHost& h) {
        double x = 0, y = 0, z = 0;
        if (model::MarkedCentroid(m, x, y, z) && h.setCenter)
            h.setCenter(x, y, z);
    },
    [](model::ModelTables& m, ToolHost&) { model::ToggleCurrentPoint(m); },
};

constexpr std::array<PlainCommand, 11> SubmodelCommands = {
    [](model::ModelTables&, ToolHost& h) { call(h.showMakeSubMenu); },
    [](model::ModelTables& m, ToolHost&) { model::CheckSubmodels(m); },
    [](model::ModelTables& m, ToolHost&) {
        // The browser shows the new value only at its next rebuild.
        const auto s = m.CurrentSubmodel;
        if (s >= 0 && s < model::MaxSubmodels)
            m.Submodels[static_cast<std::size_t>(s)].SortPolygon = model::FindSortingPolygon(m, s);
    },
    [](model::ModelTables&, ToolHost& h) { call(h.showSortingPolygons); },
    [](model::ModelTables& m, ToolHost&) { model::MarkSubmodelPoints(m); },
    [](model::ModelTables& m, ToolHost&) { model::MarkSubmodelPolygons(m); },
    [](model::ModelTables&, ToolHost& h) { call(h.unmarkAllPoints); },
    [](model::ModelTables&, ToolHost& h) { call(h.unmarkAllPolygons); },
    [](model::ModelTables& m, ToolHost&) { model::UnmarkSubmodelPoints(m); },
    [](model::ModelTables& m, ToolHost&) { model::UnmarkSubmodelPolygons(m); },
    [](model::ModelTables& m, ToolHost&) { model::FindAllSortingPolygons(m); },
};

constexpr std::array<PlainCommand, 3> PointOrderCommands = {
    [](model::ModelTables& m, ToolHost&) { model::MoveVertexUp(m); },
    [](model::ModelTables& m, ToolHost&) { model::MoveVertexDown(m); },
    [](model::ModelTables& m, ToolHost&) { model::ReversePolygonVertices(m); },
};

// The texture-coordinate tools on corner c of the current polygon with the step t.
using UvCommand = void (*)(model::ModelTables&, ToolHost&, int c, double t);
constexpr std::array<UvCommand, 7> UvCommands = {
    [](model::ModelTables& m, ToolHost&, int c, double) {
        model::AlignUVPoint(m, m.CurrentPolygon, c);
    },
    [](model::ModelTables& m, ToolHost&, int c, double) {
        model::AlignUVPoint(m, m.CurrentPolygon, c);
    },
    [](model::ModelTables& m, ToolHost&, int c, double t) { model::ShiftUV(m, c, -t, 0); },
    [](model::ModelTables& m, ToolHost&, int c, double t) { model::ShiftUV(m, c, t, 0); },
    [](model::ModelTables& m, ToolHost&, int c, double t) { model::ShiftUV(m, c, 0, -t); },
    [](model::ModelTables& m, ToolHost&, int c, double t) { model::ShiftUV(m, c, 0, t); },
    [](model::ModelTables& m, ToolHost& h, int, double) { ResetTextureAlignment(m, h); },
};

template <std::size_t N, typename F> bool inTable(const std::array<F, N>& table, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N &&
           table[static_cast<std::size_t>(index)] != nullptr;
}

void afterTextureTool(ToolHost& host)
{
    call(host.updatePreview);
    if (host.alignWindowOpen)
        call(host.refreshAlignment);
}

} // namespace

const char* barName(IconBar bar)
{
    switch (bar) {
    case IconBar::Main:
        return "H0Icon";
    case IconBar::Navigation:
        return "HIcon";
    case IconBar::PointOrder:
        return "HELIcon";
    case IconBar::Remote:
        return "HIsoIcon";
    case IconBar::BrowserMode:
        return "HO0Icon";
    case IconBar::Submodel:
        return "HOMIcon";
    case IconBar::PointTools:
        return "HOOIcon";
    case IconBar::PolygonTools:
        return "HOPIcon";
    case IconBar::UvTools:
        return "HOUIcon";
    }
    return "";
}

std::span<const IconText> iconTexts(IconBar bar)
{
    switch (bar) {
    case IconBar::Main:
        return MainTexts;
    case IconBar::Navigation:
        return NavigationTexts;
    case IconBar::PointOrder:
        return PointOrderTexts;
    case IconBar::Remote:
        return RemoteTexts;
    case IconBar::BrowserMode:
        return BrowserModeTexts;
    case IconBar::Submodel:
        return SubmodelTexts;
    case IconBar::PointTools:
        return PointToolTexts;
    case IconBar::PolygonTools:
        return PolygonToolTexts;
    case IconBar::UvTools:
        return UvToolTexts;
    }
    return {};
}

const IconText* iconText(IconBar bar, int index)
{
    for (const auto& t : iconTexts(bar))
        if (t.index == index)
            return &t;
    return nullptr;
}

double readStep(std::string_view text)
{
    return model::LeadingNumber(text);
}

int uvToolCorner(int currentVertex, int vertexCount, int index)
{
    int v = currentVertex + (index == 1 ? 1 : 0);
    if (v >= vertexCount || v < 0)
        v = 0;
    return v;
}

void ResetTextureAlignment(model::ModelTables& m, ToolHost& host)
{
    // The engine marks the model modified when it mapped the polygon, and reports a polygon
    // without corners.
    if (model::ResetCurrentTexture(m))
        call(host.pointComboClick);
}

void HO0IconClick(model::ModelTables&, ToolHost& host, int& browserMode, int index)
{
    if (index >= 0 && index <= 4) {
        browserMode = index;
        call(host.initBrowser);
    }
    call(host.reFocusView);
}

void HOOIconClick(model::ModelTables& m, ToolHost& host, int index)
{
    clearStatus(m);
    if (inTable(PointCommands, index))
        PointCommands[static_cast<std::size_t>(index)](m, host);
    call(host.reFocusView);
}

void HOPIconClick(model::ModelTables& m, ToolHost& host, const StepTexts& steps, int index)
{
    clearStatus(m);
    PolygonSteps k{readStep(steps.move), readStep(steps.rotate), readStep(steps.scale), 0};
    if (k.s == 0) {
        // No reciprocal: the scaling icons would blow the coordinates up or away.
        if (index >= 4 && index <= 9) {
            m.ui().ShowStatus(std::string(model::ZeroScaleText), model::StatusError);
            call(host.reFocusView);
            return;
        }
    } else {
        k.inv = 1.0 / k.s;
    }
    if (inTable(PolygonCommands, index))
        PolygonCommands[static_cast<std::size_t>(index)](m, host, k);
    afterTextureTool(host);
    call(host.reFocusView);
}

void HOUIconClick(model::ModelTables& m, ToolHost& host, const StepTexts& steps,
                  int currentVertexCount, int index)
{
    clearStatus(m);
    const double t = readStep(steps.uv);
    m.CurrentVertex =
        static_cast<std::int16_t>(uvToolCorner(m.CurrentVertex, currentVertexCount, index));
    if (inTable(UvCommands, index))
        UvCommands[static_cast<std::size_t>(index)](m, host, m.CurrentVertex, t);
    call(host.initBrowser);
    afterTextureTool(host);
    call(host.reFocusView);
}

void HOMIconClick(model::ModelTables& m, ToolHost& host, int index)
{
    clearStatus(m);
    if (inTable(SubmodelCommands, index))
        SubmodelCommands[static_cast<std::size_t>(index)](m, host);
    call(host.reFocusView);
}

void HELIconClick(model::ModelTables& m, ToolHost& host, int index)
{
    if (inTable(PointOrderCommands, index))
        PointOrderCommands[static_cast<std::size_t>(index)](m, host);
    call(host.reFocusView);
}

} // namespace corvane::trellon::ui
