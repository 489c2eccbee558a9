#pragma once
// The running editor's one state object: the model tables, the settings read at start-up and
// the main window's view and layout variables.
#include "corvane/model/ModelTables.h"
#include "corvane/model/ModelViews.h"
#include "corvane/support/GameTextures.h"
#include "corvane/support/SupportContext.h"
#include "corvane/trellon/ui/EditorSettings.h"
#include "corvane/trellon/ui/PreviewRemote.h"

#include <memory>
#include <string>

namespace corvane::trellon::ui {

struct EditorState
{
    // Heap-held: the tables are large.
    std::unique_ptr<model::ModelTables> tables = std::make_unique<model::ModelTables>();
    model::ModelTables& m = *tables;
    EditorSettings settings;
    // The game's texture pictures and names of the current installation (or the stand-ins).
    support::GameTextures textures;
    // The support library's values, program end and preview link of this program.
    support::SupportContext support;

    // Start-up module.
    int AssistantStep = 0;
    int MoveRatePosition = DefaultMoveRate;
    bool PmoveMode = false;
    int InterfaceMode = 0; // 0 single view, 1 quad view
    bool TextBoxFocused = false;
    float ViewZoomFactor = 1.2f;
    float ViewMoveFactor = 0.2f;
    bool ScaleSaved = false;

    // Main window.
    bool FormLoading = false;
    int SplitterH = MinSplitterH;
    int SplitterV = 0;
    int ZoomXY = 0, ZoomXZ = 0, ZoomZY = 0, ZoomISO = 0;
    double IsoHAng = 160.0;
    double IsoVAng = 30.0;
    float CurrentGrid = 1.0f; // grid of the flat view last chosen by ViewType
    float CurrentSnap = 0.0f;

    // View state (ViewType).
    int AxisH = 0, AxisV = 0, AxisDepth = 0;
    std::string CurrentViewName;
    bool SkipViewRedraw = false;
    bool SplitterMoving = false;
    // The check marks of the preview's pop-up menu, as ISOInitMenu last read them.
    IsoMenuMarks IsoMarks;
    bool NumericEntryActive = false;
    int LastPointBox = 1; // the point box (1..3) whose text changed last
    // The browser is being filled by the program, and a refresh is running: change handlers
    // that would write into the model return at once.
    bool BrowserFilling = false;
    bool UpdatingControls = false;
    // Object browser: 0 Points, 1 Polygons, 2 Point Order, 3 UV Vectors, 4 Submodels; the
    // current polygon's corner count as the browser last saw it; the 1-based row of the corner
    // last chosen in the UV Vectors mode.
    int BrowserMode = 0;
    int CurrentVertexCount = 0;
    int BrowserRow = 0;
    // The texture-alignment window is loaded.
    bool AlignWindowOpen = false;
    // Drag corners, the painting guard and the saved coordinate system of the views.
    model::ViewEditState views;
};

} // namespace corvane::trellon::ui
