#pragma once
// The editor's own paste buffer (not the system clipboard) and the hiding commands.
#include "corvane/model/ModelTables.h"

namespace corvane::model {

void CopyPoints(ModelTables& m);
void CopyPolygons(ModelTables& m);
void PasteMirrorX(ModelTables& m);
void PasteMirrorY(ModelTables& m);
void PasteMirrorZ(ModelTables& m);
void PasteAtOffset(ModelTables& m);
void PasteAtOrigin(ModelTables& m);
void HidePoints(ModelTables& m);
void UnhidePoints(ModelTables& m);
void DarkenPolygons(ModelTables& m);
void HidePolygons(ModelTables& m);
void UnhidePolygons(ModelTables& m);

} // namespace corvane::model
