#pragma once
// Submodel tools: put the marked points into a submodel, and the interactive check that groups
// each submodel's points, closes gaps in the numbering and reports spread polygons.
#include "corvane/model/ModelTables.h"

#include <string_view>

namespace corvane::model {

// Status of a check that finds points in more than ten submodels (the model's limit).
inline constexpr std::string_view TooManySubmodels = "Cannot have more than 10 submodels.";

void PutPointsInSubmodel(ModelTables& m, int submodel);
void CheckSubmodels(ModelTables& m);

} // namespace corvane::model
