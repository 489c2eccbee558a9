/*
 * Changes the model's view angles and zoom from keys, presets and mouse drags, and tells the
 * caller of the key and drag handlers through a ViewAction what to draw again. A drag runs from
 * DragMouseDown through DragMouseMove to DragMouseUp, which share the DragState; a move that is
 * used measures from the last position and then makes the new one the next start.
 */
#include "corvane/glimra/ViewNavigation.h"

#include "corvane/glimra/ViewerBrowser.h"

#include <charconv>
#include <cmath>

namespace corvane::glimra {

// Corrects by one turn at most, enough for the steps of 5 from the arrow keys: -5 becomes 355 and
// 360 becomes 0.
float WrapAngle(float angle)
{
    if (angle < 0)
        angle += 360;
    if (angle > 359)
        angle -= 360;
    return angle;
}

std::string AngleText(float angle)
{
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back as the same float, so
    // 12.5 stays "12.5".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, angle);
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    return text == "-0" ? "0" : text;
}

bool ApplyViewPreset(ViewerModel& m, int index)
{
    for (const auto& p : ViewPresets) {
        if (p.index == index) {
            m.ViewRotX = p.rotX;
            m.ViewRotY = p.rotY;
            return true;
        }
    }
    return false;
}

int MatchingPreset(float rotX, float rotY)
{
    // The order decides which index wins when presets share their angles. Subtracting 11 turns an
    // index into a table position, so ViewPresets must be sorted by index from 11 on.
    static constexpr int Order[7] = {11, 15, 14, 13, 12, 16, 17};
    for (int index : Order) {
        const auto& p = ViewPresets[static_cast<std::size_t>(index - 11)];
        // An exact comparison works because ApplyViewPreset copies the same floats.
        if (rotX == p.rotX && rotY == p.rotY)
            return index;
    }
    return 0;
}

ViewAction ViewKeyDown(ViewerModel& m, int keyCode, int shift, std::string* status)
{
    switch (keyCode) {
    case 33:
        m.ViewZoom += 1;
        return ViewAction::Redraw;
    case 34:
        m.ViewZoom -= 1;
        return ViewAction::Redraw;
    case 37:
    case 38:
    case 39:
    case 40:
        if (keyCode == 37)
            m.ViewRotY -= 5;
        else if (keyCode == 39)
            m.ViewRotY += 5;
        else if (keyCode == 38)
            m.ViewRotX -= 5;
        else
            m.ViewRotX += 5;
        m.ViewRotY = WrapAngle(m.ViewRotY);
        m.ViewRotX = WrapAngle(m.ViewRotX);
        return ViewAction::RedrawPresets;
    case 78:
        if (shift == 0) {
            ViewerToggleCurrentPolygon(m);
            return ViewAction::Render;
        }
        if (shift == 1) {
            const std::string text = ViewerMarkAllPolygons(m);
            if (status)
                *status = text;
            return ViewAction::Render;
        }
        return ViewAction::None;
    default:
        return ViewAction::None;
    }
}

void WindowKeyDown(ViewerModel& m, int keyCode)
{
    if (keyCode == 38)
        m.ViewZoom += 0.1f;
    else if (keyCode == 40)
        m.ViewZoom -= 0.1f;
}

namespace {

int whole(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

void DragMouseDown(DragState& d, int button, int shift, double x, double y)
{
    // Alt with any button starts a drag; so does a plain left or right press, since many window
    // managers take Alt+drag to move the window and a plain press means nothing else here.
    const bool plain = shift == 0 && (button == 1 || button == 2);
    if (shift != 4 && !plain)
        return;
    d.DragActive = 1;
    d.DragLastX = whole(x);
    d.DragLastY = whole(y);
}

ViewAction DragMouseMove(DragState& d, ViewerModel& m, int button, double x, double y,
                         bool& showAngles)
{
    showAngles = false;
    if (d.DragActive != 1)
        return ViewAction::None;
    if (button == 1) {
        // Sideways movement changes ViewRotY and vertical movement ViewRotX, one degree a unit: 10
        // to the right turns 350 into 0.
        m.ViewRotY = WrapAngle(m.ViewRotY + static_cast<float>(x - d.DragLastX));
        m.ViewRotX = WrapAngle(m.ViewRotX + static_cast<float>(y - d.DragLastY));
        showAngles = true;
    } else if (button == 2) {
        m.ViewZoom = static_cast<float>(m.ViewZoom - (x - d.DragLastX) + (y - d.DragLastY));
    } else {
        return ViewAction::None;
    }
    // Other buttons have returned above, so their moves leave the start position alone.
    d.DragLastX = whole(x);
    d.DragLastY = whole(y);
    return ViewAction::Redraw;
}

void DragMouseUp(DragState& d, int button)
{
    if (button == 1 || button == 2)
        d.DragActive = 0;
}

} // namespace corvane::glimra
