#pragma once
// The remote control of the embedded preview: the pop-up menu's check marks from kobal.ini
// [QUIB] and the commands its items and the remote-control icons send over the preview port.
#include "corvane/support/PreviewLink.h"
#include "corvane/trellon/ui/PreviewPort.h"

#include <array>
#include <functional>
#include <string>

namespace corvane::trellon::ui {

inline constexpr std::array<const char*, 8> BackgroundCaptions = {
    "Black", "Blue", "Green", "Cyan", "Red", "Pink", "Yellow", "White"};
inline constexpr std::array<const char*, 6> PaletteCaptions = {"GroupA", "Water",  "Fire",
                                                               "Ice",    "Alien1", "Alien2"};

// The four toggles in menu order: Line/Poly, Size2Poly, Cull Face, Textured (their keys and
// commands are the support library's PreviewFlags).
enum class IsoToggle
{
    LinePoly,
    Size2Poly,
    CullFace,
    Textured,
};
struct IsoToggleItem
{
    const char* caption;
};
inline constexpr std::array<IsoToggleItem, 4> IsoToggles = {{
    {"Line/Poly"},
    {"Size2Poly"},
    {"Cull Face"},
    {"Textured"},
}};

// The check marks of the menu ISO_Color.
struct IsoMenuMarks
{
    int background = -1; // -1: the stored value names no item
    int palette = -1;
    std::array<bool, 4> toggles{};
};

// kobalDir: the suite directory holding kobal.ini.
IsoMenuMarks ISOInitMenu(const std::string& kobalDir);
void IsoToggleClick(const std::string& kobalDir, PreviewPort& port, IsoToggle toggle);
void IsoBackgroundClick(const std::string& kobalDir, PreviewPort& port, int index);
void IsoPaletteClick(const std::string& kobalDir, PreviewPort& port, int index);
// Sends each preview command through the port.
support::PreviewSender previewSender(PreviewPort& port);

// What the remote-control icons reach besides the preview port.
struct RemoteHost
{
    std::function<void()> openQuib;  // the stand-alone preview, when its menu item is enabled
    std::function<void()> popUpMenu; // ISO_Color at the pointer
    std::function<void()> updatePreview;
};
void HIsoIconClick(PreviewPort& port, RemoteHost& host, int index);

} // namespace corvane::trellon::ui
