#pragma once
// The one place that speaks to X11 itself (its macros clash with Qt's names).
#include <cstdint>

namespace corvane::preview {

// Whether an X11 window of that id exists on the display; false on other platforms.
bool x11WindowExists(std::uint64_t handle);
// Whether that window is mapped and viewable; false on other platforms.
bool x11WindowViewable(std::uint64_t handle);
// Names owner once more as the window's owner (WM_TRANSIENT_FOR). A window manager learns the
// relation only for an owner it already manages; a client that starts its preview while its own
// window is not yet mapped needs it said again once it is.
void x11RestateOwner(std::uint64_t window, std::uint64_t owner);

} // namespace corvane::preview
