#pragma once
// The viewer's start-up: the library start-up and the game lookup, the texture cache and names,
// the main window placed from glimra32.ini, and the model named on the command line.
#include "corvane/glimra/GlimraWindow.h"
#include "corvane/support/EditorSplash.h"

#include <QPointer>

#include <memory>
#include <string>

namespace corvane::glimra {

// How long the splash stays up before the first-run pages and after the start-up.
inline constexpr int SplashHoldMs = 2000;

struct GlimraStart
{
    std::unique_ptr<GlimraWindow> window;
    // Closes itself (a key, a press, or the hold after the start-up); null once closed.
    QPointer<support::EditorSplash> splash;
};

// The program's name, version and build date, and its error box's load step.
void setIdentity(support::SupportContext& ctx);

// Everything up to the shown window; the caller runs the event loop. The whole command line,
// trimmed of blanks, is one optional POL path. The splash holds never stop the event loop:
// before the first-run pages a local loop waits; after the start-up a timer closes the splash
// over the already shown window.
GlimraStart StartGlimra(support::SupportContext& ctx, ViewerModel& model,
                        const std::string& commandLine, int splashHoldMs = SplashHoldMs);

// StartGlimra and the event loop; the program's exit code.
int RunGlimra(const std::string& commandLine);

} // namespace corvane::glimra
