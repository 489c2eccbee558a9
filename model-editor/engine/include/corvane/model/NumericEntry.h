#pragma once
// What the main window's number boxes write into the model: the current point's X, Y and Z and
// the current corner's U and V, each from the leading number of its box. A value the model file
// cannot hold (16.16 fixed point) is refused with a status message and changes nothing.
#include "corvane/model/ModelTables.h"

#include <array>
#include <optional>
#include <string_view>

namespace corvane::model {

inline constexpr std::string_view ValueOutOfRange = "Value out of range.";

// The leading number of a box's text; nothing when it does not fit 16.16 fixed point.
std::optional<double> BoxNumber(std::string_view text);

// Writes the three point boxes into CurrentPoint and sets Modified; false (with the status
// message) when a value is refused, and then nothing is written.
bool WritePointBoxes(ModelTables& m, const std::array<std::string_view, 3>& texts);
// Writes U and V into corner CurrentVertex of CurrentPolygon; L is left alone.
bool WriteUvBoxes(ModelTables& m, const std::array<std::string_view, 2>& texts);

} // namespace corvane::model
