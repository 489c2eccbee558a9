#pragma once
#include "corvane/model/ModelTables.h"

namespace corvane::model {

// Grouping, spread polygons, renumbering and compression, shared by the silent check before a
// save and the interactive command (which warns through the paused error box).
void checkSubmodels(ModelTables& m, bool interactive);

} // namespace corvane::model
