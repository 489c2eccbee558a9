#pragma once
// The model preview program: start, window creation, the control channel and the message loop.
#include <string>

namespace corvane::preview {

// WinMain: runs the preview for a command line (the arguments joined by blanks); returns the
// exit code. cacheDir is where the palettes and tables built from the game are kept.
int runQuib(const std::string& commandLine, const std::string& cacheDir);

} // namespace corvane::preview
