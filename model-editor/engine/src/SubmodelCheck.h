#pragma once
#include "corvane/model/ModelTables.h"

namespace corvane::model {

// Grouping, spread polygons, renumbering and compression, shared by the silent check before a
// save and the interactive command (which warns through the paused error box). False when more
// than ten submodels hold points: the points are grouped but the numbers are left as they were.
bool checkSubmodels(ModelTables& m, bool interactive);

} // namespace corvane::model
