#pragma once
// Submodel tools: put the marked points into a submodel, and the interactive check that groups
// each submodel's points, closes gaps in the numbering and reports spread polygons.
#include "corvane/model/ModelTables.h"

namespace corvane::model {

void PutPointsInSubmodel(ModelTables& m, int submodel);
void CheckSubmodels(ModelTables& m);

} // namespace corvane::model
