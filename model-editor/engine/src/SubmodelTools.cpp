/*
 * Assigns the marked points to one submodel, and runs the interactive submodel check, whose result
 * decides between the success and the error status.
 */
#include "corvane/model/SubmodelTools.h"
#include "SubmodelCheck.h"
#include "corvane/platform/Checks.h"

namespace corvane::model {

using platform::checkedAt;

void PutPointsInSubmodel(ModelTables& m, int submodel)
{
    const auto s = static_cast<std::uint8_t>(submodel);
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (checkedAt(m.PointMarked, p) != 0)
            checkedAt(m.PointSubmodel, p) = s;
    m.ui().ShowStatus("Marked points put into submodel " + std::to_string(submodel) + ".",
                      StatusOk);
    m.Modified = true;
}

void CheckSubmodels(ModelTables& m)
{
    // Clears the old message first, so a model without polygons ends with an empty status line.
    m.ui().ShowStatus("", StatusPlain);
    if (m.PolygonCount < 1)
        return;
    const bool compressed = checkSubmodels(m, true);
    // Flags and count are cleared together so they agree, and before the result is looked at, so
    // the marks are gone after a refusal too.
    m.PointMarked.fill(0);
    m.MarkedPointCount = 0;
    m.ui().ModelChanged(1);
    if (!compressed) {
        // Points were put into more submodels than the model can hold: say so, not success.
        m.ui().ShowStatus(std::string(TooManySubmodels), StatusError);
        return;
    }
    m.ui().ShowStatus("Rearranged, compressed, and checked points of submodels.", StatusOk);
}

} // namespace corvane::model
