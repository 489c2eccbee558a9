#pragma once
// The viewer's texture-coordinate tools: the point bar (the current corner) and the whole-texture
// bar (every corner of the current polygon), on the shared operations of the polygon-model
// engine. Each command reports what the status bar shows and whether the view must be rebuilt.
#include "corvane/glimra/ViewerModel.h"
#include "corvane/model/UvOps.h"

#include <string>
#include <string_view>

namespace corvane::glimra {

inline constexpr std::string_view FlatPolygonNote =
    "Flat polygons keep no texture coordinates in the file.";

struct ToolOutcome
{
    bool changed = false; // the tables changed: refresh the alignment window, Render
    std::string status;   // the status message after the command (empty clears it)
    int kind = 0;         // its picture: 1 OK, -1 error, 0 none
};

// Every operation works on CurrentPolygon; the result says why nothing changed.
model::UvOutcome ViewerShiftUV(ViewerModel& m, int corner, double du, double dv);
model::UvOutcome ViewerScaleUV(ViewerModel& m, double su, double sv);
model::UvOutcome ViewerRotateUV(ViewerModel& m, double degrees);
model::UvOutcome ViewerMirrorUVHorizontal(ViewerModel& m);
model::UvOutcome ViewerMirrorUVVertical(ViewerModel& m);
// Recomputes U, V, L of every corner of that polygon from its geometry.
model::UvOutcome ViewerMapPolygonTexture(ViewerModel& m, int polygon);

// Point bar button 0 to 3 (left, right, up, down) with the Translate box's text: moves the
// current corner (brought back to 0 when it is not a corner of the polygon).
ToolOutcome PointBarCommand(ViewerModel& m, int index, std::string_view translateText);

struct WholeTextureSteps
{
    std::string move = "0.100";
    std::string rotate = "5.000";
    std::string scale = "1.100";
};

// Whole-texture bar button 0 to 11, 15, 16 or 17 with the step boxes' texts.
ToolOutcome WholeTextureCommand(ViewerModel& m, int index, const WholeTextureSteps& steps);

} // namespace corvane::glimra
