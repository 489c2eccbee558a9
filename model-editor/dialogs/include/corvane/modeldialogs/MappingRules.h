#pragma once
// The texture mapping dialog's computation: every corner of the marked polygons gets a blend of
// a planar, a spherical and a cylindrical projection, turned and scaled.
#include "corvane/model/ModelTables.h"
#include "corvane/platform/Status.h"

#include <array>
#include <string>

namespace corvane::modeldialogs {

// One projection's entries; axis 1 X (ZY plane), 2 Y (XZ plane), 3 Z (XY plane).
struct MappingType
{
    double factor = 0;
    double uScale = 1;
    double vScale = 1;
    model::ModelPoint centre;
    int axis = 3;
};
// The dialog's entries: planar, spherical, cylindrical, then rotation (degrees) and scaling.
struct MappingEntries
{
    std::array<MappingType, 3> types{MappingType{1.0, 0.25, 0.25, {}, 3},
                                     MappingType{0.0, 1.0, 1.0, {}, 2},
                                     MappingType{0.0, 1.0, 0.25, {}, 3}};
    double rotation = 0;
    double scale = 1;
};

// The u, v one point gets; false when a value does not fit a 32-bit float, or u or v not what
// the file holds.
bool mapPoint(const MappingEntries& e, const model::ModelPoint& q, float& u, float& v);

// ApplyMapping: all corners of the marked polygons are computed first and written only when
// every one fits, then Modified is set; on a value that does not fit nothing changes and the
// failure holds the message for the user (model::OutOfFileRange).
platform::Status ApplyMapping(model::ModelTables& m, const MappingEntries& e);

} // namespace corvane::modeldialogs
