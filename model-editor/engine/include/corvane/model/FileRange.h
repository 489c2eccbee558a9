#pragma once
// What a POL file holds of a coordinate, a u or a v: 16.16 fixed point, from -32768 up to just
// below 32768. Every tool, every number box and the save ask here; a step that would leave the
// range is refused with the text below, which names the limit, and changes nothing, so that no
// edit makes a model that no save can write.
#include "corvane/model/ModelTables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::model {

// The value as the file stores it: value × 65536, nearest, halves to even; nothing when it does
// not fit (or is no number).
std::optional<std::int32_t> fileFixed(double value);
bool fitsFile(double value);
bool fitsFile(const ModelPoint& p);
// U and V; the light value is never written.
bool fitsFile(const TexCoord& c);

// Points 0 .. count - 1 of a table (a tool's result before it takes the model's place).
bool fitsFile(const std::array<ModelPoint, MaxPoints>& points, int count);

// The refusal of a tool step or a typed value (short enough for the status bar of the window
// at its least width), and the tools' way of showing it (an error).
inline constexpr std::string_view OutOfFileRange =
    "Out of range: the file holds coordinates and u, v from -32768 to below 32768.";
void ShowOutOfFileRange(ModelTables& m);

// A save that meets such a value anyway names where it is.
std::string pointOutOfFileRange(int point);
std::string polygonOutOfFileRange(int polygon);
std::string submodelOutOfFileRange(int submodel);

} // namespace corvane::model
