#pragma once
// What the main window's number boxes write into the model: the current point's X, Y and Z and
// the current corner's U and V, each from the leading number of its box. A value the model file
// cannot hold (FileRange.h) is refused with its status message and changes nothing.
#include "corvane/model/FileRange.h"
#include "corvane/model/ModelTables.h"

#include <array>
#include <optional>
#include <string_view>

namespace corvane::model {

// The leading number of a box's text; nothing when the file cannot hold it.
std::optional<double> BoxNumber(std::string_view text);

// Writes the coordinate of one point box (axis 0 X, 1 Y, 2 Z) into CurrentPoint and sets
// Modified; false (with the status message) when the value is refused, and then nothing is
// written. The other two coordinates keep their full precision, not the boxes' rounded texts.
bool WritePointBox(ModelTables& m, int axis, std::string_view text);
// Writes U (0) or V (1) into corner CurrentVertex of CurrentPolygon; the other and L are left
// alone.
bool WriteUvBox(ModelTables& m, int which, std::string_view text);

} // namespace corvane::model
