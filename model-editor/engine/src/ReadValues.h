#pragma once
// Which of the values a file gave survive the edits since it was read: the reader notes
// fingerprints of the shapes they belong to, the writer compares them with what the tables hold.
#include "corvane/formats/PolHeader.h"
#include "corvane/model/ModelTables.h"

#include <cstdint>

namespace corvane::model {

// A fingerprint of submodel s as the writer would place it: its joint (the root's is the
// origin), its points in number order and, when asked, the corners of its polygons by position.
// Point numbers, textures and colours do not enter: renumbering or painting changes no size.
std::uint64_t submodelShape(const ModelTables& m, int s, bool withPolygons);

// After a read: the header's sizes, sort planes and texture count, with the shapes they belong
// to.
void noteReadValues(ModelTables& m, const formats::PolModelHeader& h);

// Submodel s's radius and box still hold.
bool submodelSizesAsRead(const ModelTables& m, int s);

// Submodel s's sort plane still holds: its shape and polygons as read, no sorting polygon chosen.
bool submodelSortAsRead(const ModelTables& m, int s);

// The model's radius and box still hold: every point where it was read.
bool modelSizesAsRead(const ModelTables& m);

} // namespace corvane::model
