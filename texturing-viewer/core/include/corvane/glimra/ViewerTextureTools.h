#pragma once
// The viewer's texture-coordinate tools: the point bar (the current corner) and the whole-texture
// bar (every corner of the current polygon), on the shared operations of the polygon-model
// engine. Each command reports what the status bar shows and whether the view must be rebuilt.
#include "corvane/glimra/ViewerModel.h"
#include "corvane/model/UvOps.h"

#include <array>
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

// A button of the two bars: its index, its command's id, tooltip and quick-help line.
struct ToolButton
{
    int index;
    const char* id;
    const char* tooltip;
    const char* quickHelp;
};

// Left to right as the bar shows them; there are no buttons 12 to 14.
inline constexpr std::array<ToolButton, 15> WholeTextureTools = {{
    {0, "TextureTranslateLeft", "Texture Translate Left", "Texture translate left"},
    {1, "TextureTranslateRight", "Texture Tanslate Right", "Texture translate right"},
    {2, "TextureTranslateUp", "Texture Translate Up", "Texture translate up"},
    {3, "TextureTranslateDown", "Texture Translate Down", "Texture translate down"},
    {4, "TextureWider", "Texture Wider", "Texture wider"},
    {5, "TextureThinner", "Texture Thinner", "Texture thinner"},
    {6, "TextureTaller", "Texture Taller", "Texture taller"},
    {7, "TextureShorter", "Texture Shorter", "Texture shorter"},
    {8, "TextureGreater", "Texture Greater", "Texture greater (maintaining aspect ratio)"},
    {9, "TextureSmaller", "Texture Smaller", "Texture smaller (maintaining aspect ratio)"},
    {11, "TextureRotateRight", "Texture Rotate Right", "Texture rotate right"},
    {10, "TextureRotateLeft", "Texture Rotate Left", "Texture rotate left"},
    {15, "TextureMirrorLeftRight", "Mirror Left/Right", "Mirror Left/Right"},
    {16, "TextureMirrorUpDown", "Mirror Up/Down", "Mirror Up/Down"},
    {17, "TextureResetAlignment", "Reset Texture Alignment", "Reset Texture Alignment"},
}};

inline constexpr std::array<ToolButton, 4> PointTools = {{
    {0, "PointTranslateLeft", "Texture Translate Point Left", "Texture translate point left"},
    {1, "PointTranslateRight", "Texture Tanslate Point Right", "Texture translate right"},
    {2, "PointTranslateUp", "Texture Translate Point Up", "Texture translate up"},
    {3, "PointTranslateDown", "Texture Translate Point Down", "Texture translate down"},
}};

} // namespace corvane::glimra
