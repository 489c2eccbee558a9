/*
 * Turns text typed into the edit boxes into coordinates of the current point or the current
 * polygon corner. The number is parsed, checked against the range the file can hold, and only then
 * stored with Modified set, so a refused entry changes nothing in the model. No ModelChanged is
 * sent from here.
 */
#include "corvane/model/NumericEntry.h"
#include "corvane/model/FileRange.h"
#include "corvane/platform/Checks.h"

#include <string>

namespace corvane::model {

using platform::checkedAt;

std::optional<double> BoxNumber(std::string_view text)
{
    const double v = LeadingNumber(text);
    if (!fitsFile(v))
        return std::nullopt;
    return v;
}

bool WritePointBox(ModelTables& m, int axis, std::string_view text)
{
    const auto n = BoxNumber(text);
    if (!n) {
        ShowOutOfFileRange(m);
        return false;
    }
    // A bad selection or axis returns false without a message; only a number out of range is
    // reported.
    if (m.CurrentPoint < 0 || m.CurrentPoint >= MaxPoints || axis < 0 || axis > 2)
        return false;
    auto& p = checkedAt(m.ModelPoints, m.CurrentPoint);
    (axis == 0 ? p.X : axis == 1 ? p.Y : p.Z) = *n;
    m.Modified = true;
    return true;
}

bool WriteUvBox(ModelTables& m, int which, std::string_view text)
{
    const auto n = BoxNumber(text);
    if (!n) {
        ShowOutOfFileRange(m);
        return false;
    }
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= MaxPolygons || m.CurrentVertex < 0 ||
        m.CurrentVertex >= MaxCorners || which < 0 || which > 1)
        return false;
    // Held as a float: one that rounds up onto the limit is refused as well.
    const auto value = static_cast<float>(*n);
    if (!fitsFile(value)) {
        ShowOutOfFileRange(m);
        return false;
    }
    auto& uv = checkedAt(checkedAt(m.ModelPolygons, m.CurrentPolygon).UV, m.CurrentVertex);
    (which == 0 ? uv.U : uv.V) = value;
    m.Modified = true;
    return true;
}

} // namespace corvane::model
