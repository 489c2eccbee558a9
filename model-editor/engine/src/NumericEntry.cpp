#include "corvane/model/NumericEntry.h"
#include "corvane/platform/Checks.h"

#include <cmath>
#include <string>

namespace corvane::model {

using platform::checkedAt;

namespace {

// 16.16 fixed point: whole numbers from -32768 up to just below 32768.
constexpr double FixedMin = -32768.0;
constexpr double FixedMax = 2147483647.0 / 65536.0;

void refuse(ModelTables& m)
{
    m.ui().ShowStatus(std::string(ValueOutOfRange), StatusError);
}

} // namespace

std::optional<double> BoxNumber(std::string_view text)
{
    const double v = LeadingNumber(text);
    if (!std::isfinite(v) || v < FixedMin || v > FixedMax)
        return std::nullopt;
    return v;
}

bool WritePointBox(ModelTables& m, int axis, std::string_view text)
{
    const auto n = BoxNumber(text);
    if (!n) {
        refuse(m);
        return false;
    }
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
        refuse(m);
        return false;
    }
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= MaxPolygons || m.CurrentVertex < 0 ||
        m.CurrentVertex >= MaxCorners || which < 0 || which > 1)
        return false;
    auto& uv = checkedAt(checkedAt(m.ModelPolygons, m.CurrentPolygon).UV, m.CurrentVertex);
    (which == 0 ? uv.U : uv.V) = static_cast<float>(*n);
    m.Modified = true;
    return true;
}

} // namespace corvane::model
