/*
 * Turns the text of the two texture range boxes into the model's first texture and texture count.
 * Both calls ignore unfilled text, keep the old value when the number is outside the accepted
 * range, and report whether the textures must be loaded again.
 */
#include "corvane/glimra/TextureRange.h"

#include "corvane/model/ModelTables.h"
#include "corvane/support/Procedures.h"

#include <cmath>

namespace corvane::glimra {

// A polygon with texture -1 cannot lower the start value 0, so the result is at least 1; a highest
// texture of 4 gives 5.
int FindLowestTextureCount(const ViewerModel& m)
{
    int highest = 0;
    for (int i = 0; i < m.PolygonCount && i < MaxPolygons; ++i)
        highest = std::max<int>(highest, m.ViewerPolygons[static_cast<std::size_t>(i)].Texture);
    return highest + 1;
}

RangeOutcome ApplyFirstTextureText(ViewerModel& m, std::string_view text)
{
    RangeOutcome out;
    if (!support::IsFilled(text))
        return out;
    const double v = model::LeadingNumber(text);
    const auto before = m.FirstTexture;
    if (v >= 0 && v < 580)
        m.FirstTexture = static_cast<std::int16_t>(std::floor(v));
    out.checked = true;
    // The uploaded textures follow the range at once, so no polygon binds a stale one.
    out.reloadTextures = m.FirstTexture != before;
    m.Modified = true;
    return out;
}

RangeOutcome ApplyTextureCountText(ViewerModel& m, std::string_view text)
{
    RangeOutcome out;
    if (!support::IsFilled(text))
        return out;
    const int lowest = FindLowestTextureCount(m);
    double v = model::LeadingNumber(text);
    // With texture 4 in use, a typed 3 is raised to 5 and the box text is corrected to match.
    if (v < lowest) {
        out.tooLow = true;
        out.countBoxText = std::to_string(lowest);
        v = lowest;
    }
    const auto before = m.TextureCount;
    if (v > 0 && v < 20)
        m.TextureCount = static_cast<std::uint8_t>(std::floor(v));
    out.checked = true;
    out.reloadTextures = m.TextureCount != before;
    m.Modified = true;
    return out;
}

} // namespace corvane::glimra
