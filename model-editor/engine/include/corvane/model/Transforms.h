#pragma once
// Geometric tools on the marked points (turn in one axis plane, scale axis by axis) and the
// whole-model commands. Turning and scaling change every marked point or none.
#include "corvane/model/ModelTables.h"

#include <array>

namespace corvane::model {

inline constexpr std::string_view InvalidCenter = "Invalid Center.";
inline constexpr std::string_view InvalidScaling = "Invalid scaling values.";

// Axes: 1 X, 2 Y, 3 Z. centre and the angle come from the tool panel's boxes (LeadingNumber).
void RotatePoints(ModelTables& m, int direction, int firstAxis, int secondAxis,
                  const std::array<double, 3>& centre, double degrees);
void ScalePoints(ModelTables& m, int direction, const std::array<double, 3>& centre,
                 const std::array<double, 3>& factors);
void HalveModel(ModelTables& m);
void DoubleModel(ModelTables& m);
void TripleModel(ModelTables& m);
void CenterModel(ModelTables& m);

} // namespace corvane::model
