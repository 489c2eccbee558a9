/*
 * Tests whether model coordinates fit a signed 32-bit number with 16 fraction bits, and builds the
 * status texts for those that do not. The fitsFile overloads all end in fileFixed, so the check
 * and the conversion cannot disagree.
 */
#include "corvane/model/FileRange.h"

#include <cmath>

namespace corvane::model {

namespace {

constexpr const char* Range = " out of range (-32768 to below 32768). Model not saved.";

} // namespace

std::optional<std::int32_t> fileFixed(double value)
{
    const double scaled = std::nearbyint(value * 65536.0);
    // The limits apply after rounding: 32767.999999 scales to about 2147483647.93, rounds to
    // 2147483648 and is refused. NaN and infinity must stop here too, because casting them to an
    // integer is undefined.
    if (!std::isfinite(scaled) || scaled < -2147483648.0 || scaled > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(scaled);
}

bool fitsFile(double value)
{
    return fileFixed(value).has_value();
}

bool fitsFile(const ModelPoint& p)
{
    return fitsFile(p.X) && fitsFile(p.Y) && fitsFile(p.Z);
}

bool fitsFile(const TexCoord& c)
{
    return fitsFile(c.U) && fitsFile(c.V);
}

bool fitsFile(const std::array<ModelPoint, MaxPoints>& points, int count)
{
    for (int p = 0; p < count && p < MaxPoints; ++p)
        if (!fitsFile(points[static_cast<std::size_t>(p)]))
            return false;
    return true;
}

void ShowOutOfFileRange(ModelTables& m)
{
    m.ui().ShowStatus(std::string(OutOfFileRange), StatusError);
}

std::string pointOutOfFileRange(int point)
{
    return "Point #" + std::to_string(point) + Range;
}

std::string polygonOutOfFileRange(int polygon)
{
    return "Polygon #" + std::to_string(polygon) + ": u, v" + Range;
}

std::string submodelOutOfFileRange(int submodel)
{
    return "Submodel #" + std::to_string(submodel) + ": joint" + Range;
}

} // namespace corvane::model
