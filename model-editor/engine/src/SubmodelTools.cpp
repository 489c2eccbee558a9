#include "corvane/model/SubmodelTools.h"
#include "SubmodelCheck.h"

namespace corvane::model {

void PutPointsInSubmodel(ModelTables& m, int submodel)
{
    const auto s = static_cast<std::uint8_t>(submodel);
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (m.PointMarked[static_cast<std::size_t>(p)] != 0)
            m.PointSubmodel[static_cast<std::size_t>(p)] = s;
    m.ui().ShowStatus("Marked points put into submodel " + std::to_string(submodel) + ".",
                      StatusOk);
    m.Modified = true;
}

void CheckSubmodels(ModelTables& m)
{
    m.ui().ShowStatus("", StatusPlain);
    if (m.PolygonCount < 1)
        return;
    checkSubmodels(m, true);
    m.PointMarked.fill(0);
    m.MarkedPointCount = 0;
    m.ui().ModelChanged(1);
    m.ui().ShowStatus("Rearranged, compressed, and checked points of submodels.", StatusOk);
}

} // namespace corvane::model
