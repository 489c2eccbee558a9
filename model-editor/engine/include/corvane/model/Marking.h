#pragma once
// Marks, the editor's selection: toggles, group marking (one decision for the whole group) and
// the recounts that keep the cached mark counts right.
#include "corvane/model/ModelTables.h"

namespace corvane::model {

void CountMarkedPoints(ModelTables& m);
void CountMarkedPolygons(ModelTables& m);
void ToggleCurrentPoint(ModelTables& m);
void ToggleCurrentPolygon(ModelTables& m);
void MarkCurrentPolygonPoints(ModelTables& m);
void MarkMarkedPolygonsPoints(ModelTables& m);
void MarkAllPoints(ModelTables& m);
void MarkCurrentPointPolygons(ModelTables& m);
void MarkMarkedPointsPolygons(ModelTables& m);
void MarkAllPolygons(ModelTables& m);
void MarkSubmodelPoints(ModelTables& m);
void UnmarkSubmodelPoints(ModelTables& m);
void MarkSubmodelPolygons(ModelTables& m);
void UnmarkSubmodelPolygons(ModelTables& m);

} // namespace corvane::model
