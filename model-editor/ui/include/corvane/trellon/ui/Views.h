#pragma once
// The four views: their numbers, names and axes, and the functions through which the main
// window hands a view's paint, keys and mouse to the drawing and editing code. The window owns
// focus, the current view and the status labels; what is drawn, and what a key or the mouse does
// inside a view, is done by these functions alone (ViewDrawing.cpp).
#include <string>

namespace corvane::trellon::ui {

class ZoltMainForm;

// View numbers as ViewType takes them: 1 XY, 2 XZ, 3 ZY, 4 ISO (CurrentView is n - 1).
struct ViewInfo
{
    const char* box;  // the box's object name
    const char* name; // CurrentViewName
    int h, v, depth;  // axes: 1 X, 2 Y, 3 Z (0 for the ISO view)
};
const ViewInfo& viewInfo(int n); // n in 1..4

// SetAllViewScales: every view's scale from its box's present inner size, one unit per 1000
// twips, through the engine's scale setting of the flat and the isometric views.
void setViewScales(ZoltMainForm& form);
// At the start, each view zoomed out by whole Page Down steps until the model it opened with lies
// inside it (the zoom levels count the steps).
void fitViewsToModel(ZoltMainForm& form);
// Draws view n (1..4) into its box.
void paintView(ZoltMainForm& form, int n);
// Key and mouse events of view n, in the box's own scale; y as the box gives it.
void viewKeyDown(ZoltMainForm& form, int n, int keyCode, int shift);
// The window's own keys: a flat view's keys with X across, Y up and Z as depth.
void formKeyDown(ZoltMainForm& form, int keyCode, int shift);
void viewMouseDown(ZoltMainForm& form, int n, int button, int shift, double x, double y);
// Returns the y the coordinate label shows (model coordinates grow upwards).
double viewMouseMove(ZoltMainForm& form, int n, int button, int shift, double x, double y);
void viewMouseUp(ZoltMainForm& form, int n, int button, int shift, double x, double y);

} // namespace corvane::trellon::ui
