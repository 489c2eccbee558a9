#pragma once
// The viewer's start-up: the library start-up and the game lookup, the texture cache and names,
// the main window placed from glimra32.ini, and the model named on the command line.
#include "corvane/glimra/GlimraWindow.h"

#include <memory>
#include <string>

namespace corvane::glimra {

// Everything up to the shown window; the caller runs the event loop. The whole command line,
// trimmed of blanks, is one optional POL path.
std::unique_ptr<GlimraWindow> StartGlimra(support::SupportContext& ctx, ViewerModel& model,
                                          const std::string& commandLine);

// StartGlimra and the event loop; the program's exit code.
int RunGlimra(const std::string& commandLine);

} // namespace corvane::glimra
