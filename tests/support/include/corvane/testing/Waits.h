#pragma once
// How long a test waits for a window: to be shown, to be active, to go, or for what it shows
// after a step. A loaded two-core machine running several test programs at once may show a window
// many seconds after a quiet one would; a wait that holds ends at once, so only a failing test
// pays the whole time.
#include <chrono>

namespace corvane::testing {

inline constexpr std::chrono::seconds WindowWait{60};
// The same for Qt's waits, which take milliseconds.
inline constexpr int WindowWaitMs =
    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(WindowWait).count());

} // namespace corvane::testing
