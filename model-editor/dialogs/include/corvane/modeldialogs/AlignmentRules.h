#pragma once
// The alignment window's rules that need no window: tile positions to texture coordinates, the
// corner pick and the drag modes over the current polygon's corners. The editor's window and
// the viewer's share them; the window passes mouse events in (u, v) and acts on the outcome.
#include "corvane/model/ModelTables.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::modeldialogs {

// Tiles are 2040 twips square, three by three; tile 4 is the texture's base square.
inline constexpr int AlignTileTwips = 2040;
struct UvPoint
{
    double u = 0;
    double v = 0;
};
// TileToUV: a position in twips inside tile 0..8 as (u, v).
UvPoint tileToUv(int tile, double xTwips, double yTwips);

// The nearest corner (ties keep the lower) and whether it lies close enough to select
// (squared distance below 0.3). nullopt without corners.
struct CornerPick
{
    int corner = 0;
    bool close = false;
};
std::optional<CornerPick> pickCorner(std::span<const model::TexCoord> corners, UvPoint at);

enum class AlignButton
{
    Left,
    Right,
    Other
};

// What the window does after an event.
struct AlignOutcome
{
    std::optional<int> selectCorner; // a close pick: the current corner (browser row + 1)
    bool captionsChanged = false;    // ModelChanged 0
    bool cornersChanged = false;     // redraw
    bool dragEnded = false;          // UpdatePreview and ModelChanged 2
    bool modified = false;           // the model's Modified becomes true
};

// DragMode 0 none, 1 the picked corner follows the mouse, 2 all corners follow its movement.
class AlignmentDrag
{
public:
    AlignOutcome mouseDown(std::span<const model::TexCoord> corners, AlignButton button, bool shift,
                           bool ctrl, bool alt, UvPoint at);
    AlignOutcome mouseMove(std::span<model::TexCoord> corners, UvPoint at);
    AlignOutcome mouseUp();

    int dragMode() const { return dragMode_; }
    int pickedCorner() const { return picked_; }

private:
    int dragMode_ = 0;
    int picked_ = 0;
    UvPoint last_;
    bool moved_ = false;
};

// A window position "Left,Top,Width,Height" in twips; parts missing, "n/a" or not whole
// numbers take the default's.
struct WindowPosition
{
    int left = 0, top = 0, width = 0, height = 0;
};
WindowPosition parseWindowPosition(std::string_view stored, const WindowPosition& fallback);
std::string formatWindowPosition(const WindowPosition& p);

} // namespace corvane::modeldialogs
