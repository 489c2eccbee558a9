#pragma once
// The one place that speaks to X11 itself (its macros clash with Qt's names).
#include <cstdint>

namespace corvane::preview {

// Whether an X11 window of that id exists on the display; false on other platforms.
bool x11WindowExists(std::uint64_t handle);

} // namespace corvane::preview
