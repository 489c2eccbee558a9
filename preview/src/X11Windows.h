#pragma once
// The one place that speaks to X11 itself (its macros clash with Qt's names).
#include <cstdint>

namespace corvane::preview {

// How far an X11 window has come: it exists, it is mapped and viewable, and a window manager has
// taken it (a manager puts WM_STATE on each window it manages). All false on other platforms.
struct X11WindowState
{
    bool exists = false;
    bool viewable = false;
    bool managed = false;
};
X11WindowState x11WindowState(std::uint64_t handle);
inline bool x11WindowExists(std::uint64_t handle)
{
    return x11WindowState(handle).exists;
}
// Names owner once more as the window's owner (WM_TRANSIENT_FOR). A window manager learns the
// relation only for an owner it already manages; a client that starts its preview while its own
// window is not yet taken needs it said again once it is.
void x11RestateOwner(std::uint64_t window, std::uint64_t owner);

} // namespace corvane::preview
