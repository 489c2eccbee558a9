#pragma once
// Per-corner texture coordinates of the editor's polygons: planar mapping of a polygon in its own
// plane, re-texturing the marked polygons, edge alignment and the centre-based scale, shift, turn
// and mirrors. The arithmetic is the shared one of UvOps.h; these find the polygon in the
// editor's tables and report. Each tool changes a polygon completely or not at all; false means
// nothing changed (with an error status when there is no polygon to work on or the results
// would not fit).
#include "corvane/model/ModelTables.h"
#include "corvane/model/UvOps.h"

namespace corvane::model {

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
