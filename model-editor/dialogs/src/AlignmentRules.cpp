/*
 * Turns mouse positions into texture coordinates, picks and drags polygon corners, and reads and
 * writes the stored window position. A press picks a corner or sets the drag mode, each move then
 * changes coordinates straight in the caller's span, and the release reports the end of a drag if
 * the last move changed something. The caller learns what to do from the returned AlignOutcome;
 * the drag mode, picked corner and last position stay in AlignmentDrag between events.
 */
#include "corvane/modeldialogs/AlignmentRules.h"

#include "corvane/model/UvOps.h"

#include <charconv>

namespace corvane::modeldialogs {

// Tile column and row less 1 give the whole part, so tile 4 covers 0 to 1: tile 5 at (1020, 510)
// gives u = 0.5 + 2 - 1 = 1.5 and v = 0.25 + 1 - 1 = 0.25.
UvPoint tileToUv(int tile, double x, double y)
{
    return {x / AlignTileTwips + (tile % 3) - 1, y / AlignTileTwips + (tile / 3) - 1};
}

std::optional<CornerPick> pickCorner(std::span<const model::TexCoord> corners, UvPoint at)
{
    if (corners.empty())
        return std::nullopt;
    const auto distance = [&](const model::TexCoord& c) {
        const double du = at.u - c.U;
        const double dv = at.v - c.V;
        return du * du + dv * dv;
    };
    CornerPick p;
    double best = distance(corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const double d = distance(corners[i]);
        if (d < best) {
            best = d;
            p.corner = static_cast<int>(i);
        }
    }
    // The distance is squared, so 0.3 means a radius of about 0.55 of a tile.
    p.close = best < 0.3;
    return p;
}

AlignOutcome AlignmentDrag::mouseDown(std::span<const model::TexCoord> corners, AlignButton button,
                                      bool shift, bool ctrl, bool alt, UvPoint at)
{
    AlignOutcome o;
    // Each press starts without a drag, but picked_ survives: a Shift-drag moves the corner an
    // earlier plain click chose, even one too far away to be selected.
    dragMode_ = 0;
    const bool plain = !shift && !ctrl && !alt;
    const bool shiftOnly = shift && !ctrl && !alt;
    if (button == AlignButton::Left && plain) {
        if (const auto pick = pickCorner(corners, at)) {
            picked_ = pick->corner;
            if (pick->close)
                o.selectCorner = picked_;
        } else {
            picked_ = 0;
        }
        o.captionsChanged = true;
    } else if (button == AlignButton::Left && shiftOnly) {
        dragMode_ = 1;
        last_ = at;
    } else if (button == AlignButton::Right && shiftOnly) {
        dragMode_ = 2;
        last_ = at;
    }
    return o;
}

AlignOutcome AlignmentDrag::mouseMove(std::span<model::TexCoord> corners, UvPoint at)
{
    AlignOutcome o;
    moved_ = false;
    if (dragMode_ == 1) {
        // The pick may stem from a polygon with more corners; then nothing moves.
        if (picked_ >= 0 && static_cast<std::size_t>(picked_) < corners.size()) {
            corners[static_cast<std::size_t>(picked_)].U = static_cast<float>(at.u);
            corners[static_cast<std::size_t>(picked_)].V = static_cast<float>(at.v);
            moved_ = true;
        }
    } else if (dragMode_ == 2) {
        // The shift every tool makes: a move the file could not hold leaves the corners.
        moved_ = model::shiftCorners(corners, -1, at.u - last_.u, at.v - last_.v) ==
                 model::UvOutcome::Done;
        // Advances even when the shift was refused, so each step covers only the movement since
        // the previous event.
        last_ = at;
    }
    // A changed corner counts at once, also in a drag whose button is already up.
    o.cornersChanged = moved_;
    o.modified = moved_;
    return o;
}

AlignOutcome AlignmentDrag::mouseUp()
{
    AlignOutcome o;
    if (moved_) {
        dragMode_ = 0;
        o.dragEnded = true;
        o.modified = true;
    }
    o.cornersChanged = true; // RefreshDisplay
    return o;
}

// Parts are matched by place and each falls back alone: "100, 200,n/a" sets left and top and keeps
// the fallback's width and height. "12.5" is refused because parsing stops at the point.
WindowPosition parseWindowPosition(std::string_view stored, const WindowPosition& fallback)
{
    WindowPosition p = fallback;
    int* const fields[4] = {&p.left, &p.top, &p.width, &p.height};
    for (int i = 0; i < 4; ++i) {
        const auto comma = stored.find(',');
        std::string_view part = stored.substr(0, comma);
        stored = comma == std::string_view::npos ? std::string_view{} : stored.substr(comma + 1);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        int v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (!part.empty() && part != "n/a" && ec == std::errc() && end == part.data() + part.size())
            *fields[i] = v;
    }
    return p;
}

std::string formatWindowPosition(const WindowPosition& p)
{
    return std::to_string(p.left) + "," + std::to_string(p.top) + "," + std::to_string(p.width) +
           "," + std::to_string(p.height);
}

} // namespace corvane::modeldialogs
