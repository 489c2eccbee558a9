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

bool WritePointBoxes(ModelTables& m, const std::array<std::string_view, 3>& texts)
{
    std::array<double, 3> v{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto n = BoxNumber(texts[i]);
        if (!n) {
            refuse(m);
            return false;
        }
        v[i] = *n;
    }
    if (m.CurrentPoint < 0 || m.CurrentPoint >= MaxPoints)
        return false;
    auto& p = checkedAt(m.ModelPoints, m.CurrentPoint);
    p.X = v[0];
    p.Y = v[1];
    p.Z = v[2];
    m.Modified = true;
    return true;
}

bool WriteUvBoxes(ModelTables& m, const std::array<std::string_view, 2>& texts)
{
    const auto u = BoxNumber(texts[0]);
    const auto v = BoxNumber(texts[1]);
    if (!u || !v) {
        refuse(m);
        return false;
    }
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= MaxPolygons || m.CurrentVertex < 0 ||
        m.CurrentVertex >= MaxCorners)
        return false;
    auto& uv = checkedAt(checkedAt(m.ModelPolygons, m.CurrentPolygon).UV, m.CurrentVertex);
    uv.U = static_cast<float>(*u);
    uv.V = static_cast<float>(*v);
    m.Modified = true;
    return true;
}

} // namespace corvane::model
