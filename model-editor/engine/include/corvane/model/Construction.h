#pragma once
// Building tools: insert and delete points and polygons, order the corners of a new polygon,
// put a point into a plane and change the corner order of the current polygon. Tables that are
// full refuse the addition with a status message before anything changes.
#include "corvane/model/ModelTables.h"

namespace corvane::model {

inline constexpr std::string_view PointTableFull = "Cannot insert more than 512 points.";
inline constexpr std::string_view PolygonTableFull = "Cannot insert more than 512 polygons.";

// Mean of the marked points; false (with the no-marked-points status) when none is marked.
bool MarkedCentroid(ModelTables& m, double& x, double& y, double& z);
void InsertPoint(ModelTables& m);
void DeletePoints(ModelTables& m);
void InsertPolygon(ModelTables& m);
void OrderPolygonPoints(ModelTables& m);
void DeletePolygons(ModelTables& m);
void PlacePointInPlane(ModelTables& m);
void RearrangeQuad(ModelTables& m);
void FlipPolygon(ModelTables& m);
void ReversePolygonVertices(ModelTables& m);
void MoveVertexUp(ModelTables& m);
void MoveVertexDown(ModelTables& m);

} // namespace corvane::model
