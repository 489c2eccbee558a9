#pragma once
// Turning and moving the model in the view: the keys, the mouse drag (Alt with any button, or a
// plain left or right press), the angle wrap, the seven preset orientations and the angle texts
// of the status bar.
#include "corvane/glimra/ViewerModel.h"

#include <array>
#include <string>

namespace corvane::glimra {

// Below 0 add 360; then above 359 subtract 360 (one correction per change).
float WrapAngle(float angle);

// The shortest decimal text of an angle (40, 355, 12.5).
std::string AngleText(float angle);

struct ViewPreset
{
    int index; // of the View menu item and the toolbar icon
    const char* caption;
    float rotX;
    float rotY;
};
inline constexpr std::array<ViewPreset, 7> ViewPresets = {{
    {11, "Front View", 0, 0},
    {12, "Back View", 0, 180},
    {13, "Right Side View", 0, 90},
    {14, "Left Side View", 0, 270},
    {15, "Top View", 90, 0},
    {16, "Bottom View", 270, 0},
    {17, "ISO View", 40, 30},
}};

// Sets the preset's angles (the zoom stays); false for an index other than 11 to 17.
bool ApplyViewPreset(ViewerModel& m, int index);

// The preset icon to show pressed for the current angles (exact comparison, in the order Front,
// Top, Left Side, Right Side, Back, Bottom, ISO), or 0 when none matches.
int MatchingPreset(float rotX, float rotY);

enum class ViewAction
{
    None,
    Redraw,        // RedrawView; after an arrow also UpdateButtons
    RedrawPresets, // RedrawView and UpdateButtons
    Render,        // the marks changed: rebuild the scene
};

// Virtual key codes 33 Page Up, 34 Page Down, 37 to 40 arrows, 78 N; shift 0 none, 1 Shift.
// Shift+N puts the mark-all command's status text into status.
ViewAction ViewKeyDown(ViewerModel& m, int keyCode, int shift, std::string* status = nullptr);

// The main window's own keys: Up (38) brings the model 0.1 nearer, Down (40) takes it 0.1 away;
// every key redraws.
void WindowKeyDown(ViewerModel& m, int keyCode);

struct DragState
{
    int DragActive = 0;
    int DragLastX = 0;
    int DragLastY = 0;
};

// Mouse buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
void DragMouseDown(DragState& d, int button, int shift, double x, double y);
// Redraw when the view changed; showAngles when the status bar's angles must be shown anew.
ViewAction DragMouseMove(DragState& d, ViewerModel& m, int button, double x, double y,
                         bool& showAngles);
void DragMouseUp(DragState& d, int button);

} // namespace corvane::glimra
