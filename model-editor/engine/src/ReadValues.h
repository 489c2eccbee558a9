#pragma once
// Which of the values a file gave survive the edits since it was read: the reader notes
// fingerprints of the shapes they belong to, the writer compares them with what the tables hold.
#include "corvane/formats/PolHeader.h"
#include "corvane/model/ModelTables.h"

#include <array>
#include <cstdint>

namespace corvane::model {

// After a read: the header's sizes, sort planes and texture count, with fingerprints of the
// shapes they belong to: a submodel's joint (the root's is the origin) and its points by where
// they are, and for the sort plane also its polygons' corners by position. Point numbers,
// textures and colours do not enter: renumbering or painting changes no size.
void noteReadValues(ModelTables& m, const formats::PolModelHeader& h);

// Which read values still hold for submodels 0 .. SubmodelCount - 1: a submodel's radius and
// box, its sort plane (shape and polygons as read, no sorting polygon chosen), and the model's
// radius and box (every point where it was read).
struct ValuesAsRead
{
    std::array<bool, MaxSubmodels> sizes{};
    std::array<bool, MaxSubmodels> sort{};
    bool model = false;
};
ValuesAsRead valuesAsRead(const ModelTables& m);

} // namespace corvane::model
