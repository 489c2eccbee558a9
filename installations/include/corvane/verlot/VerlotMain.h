#pragma once
// The installation manager's start procedure: identity, library start-up, detection table,
// single instance, then the loop that shows one window after another by AssMode.
#include "corvane/support/LibraryValues.h"
#include "corvane/verlot/VerlotState.h"

namespace corvane::verlot {

// Sets the program's identity values in the library values (ModuleKey, ProgramTitle,
// VersionText, BuildDate).
void setIdentity(support::LibraryValues& lib);

// Runs the program; returns its exit code.
int Main(VerlotState& state);

// The start loop alone (after start-up), from the state's AssMode until it is AssEnd.
void runLoop(VerlotState& state);

} // namespace corvane::verlot
