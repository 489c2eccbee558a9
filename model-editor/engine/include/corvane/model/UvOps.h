#pragma once
// The texture-coordinate operations of one polygon's corners, shared by the polygon-model
// editor and the texturing viewer: each program finds its polygon in its own tables and hands
// the corners here. An operation changes every corner or none; a polygon without corners is left
// alone and said so.
#include "corvane/model/FileRange.h"
#include "corvane/model/ModelTables.h"

#include <span>
#include <string_view>

namespace corvane::model {

enum class UvOutcome
{
    Done,
    NoCorners, // no polygon with corners (or no such corner): nothing changed
    Overflow,  // a result would not fit what the file holds (FileRange.h): nothing changed
};

// Status texts both programs show for the refusals (an overflow shows OutOfFileRange).
inline constexpr std::string_view NoPolygonsAvailable = "No polygons available.";
inline constexpr std::string_view ZeroScaleText = "The scaling values mustn't be 0";

// π as the programs' angle arithmetic takes it.
inline constexpr double EditorPi = 3.1415927;

// The programs' two-argument arc tangent: for x = 0, π/2 when y > 0 and -π/2 otherwise.
double Atan2(double y, double x);

// Corner -1 moves every corner; otherwise only that one (which must be below uv.size()).
UvOutcome shiftCorners(std::span<TexCoord> uv, int corner, double du, double dv);
// About the mean of the corners' U and V.
UvOutcome scaleCorners(std::span<TexCoord> uv, double su, double sv);
UvOutcome rotateCorners(std::span<TexCoord> uv, double degrees);
UvOutcome mirrorCornersHorizontal(std::span<TexCoord> uv);
UvOutcome mirrorCornersVertical(std::span<TexCoord> uv);
// Planar projection onto the polygon's own plane: corner k at points[k]; corner 0 gets (0, 0),
// every U and V is the in-plane offset divided by 4, every L becomes 0.
UvOutcome mapCorners(std::span<TexCoord> uv, std::span<const ModelPoint> points);
// Turns the coordinates about the corner so that the edge to the next corner lines up.
UvOutcome alignCorners(std::span<TexCoord> uv, int corner);

} // namespace corvane::model
