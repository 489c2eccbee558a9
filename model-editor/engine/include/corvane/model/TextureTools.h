#pragma once
// Per-corner texture coordinates: planar mapping of a polygon in its own plane, re-texturing
// the marked polygons, edge alignment and the centre-based scale, shift, turn and mirrors.
// Each tool changes a polygon completely or not at all; false means nothing changed (with an
// error status when the results would not fit).
#include "corvane/model/ModelTables.h"

namespace corvane::model {

// Status of a tool whose results would not fit the tables' 32-bit floats.
inline constexpr std::string_view TextureOverflow = "Texture coordinates out of range.";

// π as the editor's angle arithmetic takes it.
inline constexpr double EditorPi = 3.1415927;

double Atan2(double y, double x);

// Leaves Modified to its callers, which all change the model further.
bool MapPolygonTexture(ModelTables& m, int polygon);
// The "Reset Texture Alignment" icons: the current polygon mapped anew (the window refreshes).
bool ResetCurrentTexture(ModelTables& m);
void ResetMarkedTextures(ModelTables& m);
bool AlignUVPoint(ModelTables& m, int polygon, int corner);
bool ScaleUV(ModelTables& m, double su, double sv);
bool ShiftUV(ModelTables& m, int corner, double du, double dv);
bool RotateUV(ModelTables& m, double degrees);
bool MirrorUVHorizontal(ModelTables& m);
bool MirrorUVVertical(ModelTables& m);

} // namespace corvane::model
