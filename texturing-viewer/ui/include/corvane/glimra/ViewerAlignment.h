#pragma once
// The viewer's alignment window: the shared DispForm on the viewer's model, with the viewer's
// fixed colours, its texture pictures (override files first), every movement marking the current
// polygon for the save, and the OpenGL view and browser rebuilt once a drag is released.
#include "corvane/modeldialogs/DispForm.h"

namespace corvane::glimra {

class GlimraWindow;

modeldialogs::AlignmentProgram viewerAlignment(GlimraWindow& window);
// The window while it is loaded, else null.
modeldialogs::DispForm* viewerAlignmentWindow(GlimraWindow& window);
// ViewerShowAlignmentView: without polygons nothing; else the window (loaded when needed) shown
// without waiting, in front and topmost, and the corner tools of the main window shown.
void ViewerShowAlignmentView(GlimraWindow& window);
// The point buttons 0 to 3 and the three TextUV boxes with their labels.
void showCornerTools(GlimraWindow& window, bool show);
// Every dialog and box of the viewer opens above the alignment window, which stays above the
// main window.
void keepDialogsAboveAlignment(GlimraWindow& window);

} // namespace corvane::glimra
