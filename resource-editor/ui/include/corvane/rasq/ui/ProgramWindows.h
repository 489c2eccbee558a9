#pragma once
// Connects the windows of the options, the first-run pages and the help assistant to the
// start-up and to the explorer's commands.
#include "corvane/rasq/ui/RasqMain.h"

namespace corvane::rasq::ui {

// The first-run pages and the help assistant for the start-up (run: where the program lives
// once the start-up has made it).
StartupSeams programSeams(RasqRun& run);

// The explorer's "Options / &Configuration", "Pathling Help" and the element editor (whose own
// options command opens the same dialog); other commands go where they went before.
void wireWindows(RasqMainForm& window);

} // namespace corvane::rasq::ui
