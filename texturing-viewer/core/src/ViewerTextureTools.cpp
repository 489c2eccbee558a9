#include "corvane/glimra/ViewerTextureTools.h"

#include "corvane/platform/Checks.h"

#include <array>
#include <span>

namespace corvane::glimra {

namespace {

using model::UvOutcome;

std::span<TexCoord> cornersOf(ViewerModel& m, int q)
{
    if (!isPolygon(m, q))
        return {};
    auto& poly = m.ViewerPolygons[static_cast<std::size_t>(q)];
    if (poly.VertexCount < 1 || poly.VertexCount > MaxCorners)
        return {};
    return std::span<TexCoord>(poly.UV).first(static_cast<std::size_t>(poly.VertexCount));
}

std::span<TexCoord> current(ViewerModel& m)
{
    return cornersOf(m, m.CurrentPolygon);
}

// After an operation: flags and the status line.
ToolOutcome finish(ViewerModel& m, UvOutcome outcome)
{
    switch (outcome) {
    case UvOutcome::NoCorners:
        return {false, std::string(model::NoPolygonsAvailable), -1};
    case UvOutcome::Overflow:
        return {false, std::string(model::OutOfFileRange), -1};
    case UvOutcome::Done:
        break;
    }
    auto& poly = m.ViewerPolygons[static_cast<std::size_t>(m.CurrentPolygon)];
    poly.Changed = true;
    // A flat polygon's coordinates never reach the file, so they are no unsaved change.
    if (poly.Texture == -1)
        return {true, std::string(FlatPolygonNote), 0};
    m.Modified = true;
    return {true, {}, 0};
}

} // namespace

UvOutcome ViewerShiftUV(ViewerModel& m, int corner, double du, double dv)
{
    return model::shiftCorners(current(m), corner, du, dv);
}

UvOutcome ViewerScaleUV(ViewerModel& m, double su, double sv)
{
    return model::scaleCorners(current(m), su, sv);
}

UvOutcome ViewerRotateUV(ViewerModel& m, double degrees)
{
    return model::rotateCorners(current(m), degrees);
}

UvOutcome ViewerMirrorUVHorizontal(ViewerModel& m)
{
    return model::mirrorCornersHorizontal(current(m));
}

UvOutcome ViewerMirrorUVVertical(ViewerModel& m)
{
    return model::mirrorCornersVertical(current(m));
}

UvOutcome ViewerMapPolygonTexture(ViewerModel& m, int polygon)
{
    const auto uv = cornersOf(m, polygon);
    if (uv.empty())
        return UvOutcome::NoCorners;
    const auto& poly = m.ViewerPolygons[static_cast<std::size_t>(polygon)];
    std::array<ViewerPoint, MaxCorners> points{};
    for (std::size_t k = 0; k < uv.size(); ++k)
        points[k] = platform::checkedAt(m.ViewerPoints, poly.Vertex[k]);
    return model::mapCorners(uv, std::span<const ViewerPoint>(points).first(uv.size()));
}

ToolOutcome PointBarCommand(ViewerModel& m, int index, std::string_view translateText)
{
    if (index < 0 || index > 3)
        return {};
    const double step = model::LeadingNumber(translateText);
    const auto uv = current(m);
    if (uv.empty())
        return finish(m, UvOutcome::NoCorners);
    // "Right" moves the current corner like the other three; it does not walk on to the next.
    if (m.CurrentCorner < 0 || m.CurrentCorner >= static_cast<int>(uv.size()))
        m.CurrentCorner = 0;
    const double du = index == 0 ? -step : index == 1 ? step : 0;
    const double dv = index == 2 ? -step : index == 3 ? step : 0;
    return finish(m, ViewerShiftUV(m, m.CurrentCorner, du, dv));
}

ToolOutcome WholeTextureCommand(ViewerModel& m, int index, const WholeTextureSteps& steps)
{
    const double mv = model::LeadingNumber(steps.move);
    const double r = model::LeadingNumber(steps.rotate);
    const double s = model::LeadingNumber(steps.scale);
    const bool divides = index == 5 || index == 7 || index == 9;
    if (divides && s == 0)
        return {false, std::string(model::ZeroScaleText), -1};
    UvOutcome outcome = UvOutcome::Done;
    switch (index) {
    case 0:
        outcome = ViewerShiftUV(m, -1, -mv, 0);
        break;
    case 1:
        outcome = ViewerShiftUV(m, -1, mv, 0);
        break;
    case 2:
        outcome = ViewerShiftUV(m, -1, 0, -mv);
        break;
    case 3:
        outcome = ViewerShiftUV(m, -1, 0, mv);
        break;
    case 4:
        outcome = ViewerScaleUV(m, s, 1);
        break;
    case 5:
        outcome = ViewerScaleUV(m, 1 / s, 1);
        break;
    case 6:
        outcome = ViewerScaleUV(m, 1, s);
        break;
    case 7:
        outcome = ViewerScaleUV(m, 1, 1 / s);
        break;
    case 8:
        outcome = ViewerScaleUV(m, s, s);
        break;
    case 9:
        outcome = ViewerScaleUV(m, 1 / s, 1 / s);
        break;
    case 10:
        outcome = ViewerRotateUV(m, r);
        break;
    case 11:
        outcome = ViewerRotateUV(m, -r);
        break;
    case 15:
        outcome = ViewerMirrorUVHorizontal(m);
        break;
    case 16:
        outcome = ViewerMirrorUVVertical(m);
        break;
    case 17:
        outcome = ViewerMapPolygonTexture(m, m.CurrentPolygon);
        break;
    default:
        return {};
    }
    return finish(m, outcome);
}

} // namespace corvane::glimra
