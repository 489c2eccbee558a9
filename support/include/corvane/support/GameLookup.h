#pragma once
// The lookup of the current game installation that the editing programs run at start, and the
// library's ways of starting other programs.
#include "corvane/support/SupportContext.h"
#include "corvane/support/VersionRegister.h"

#include <string>
#include <vector>

namespace corvane::support {

// The start-up lookup: offers to start the installation manager when nothing is registered,
// waits for it, and sets DescDir, DescData and DDataDir. Ends the program when no installation
// can be had or its data file is missing; a manager that cannot be started is said so first.
void init_descent(SupportContext& ctx);

// Starts the program and returns when it has ended, keeping the caller's windows responsive
// meanwhile. A missing file ends the program with the "Internal error" box. False when the
// program exists but could not be started.
bool LaunchAppAndWait(SupportContext& ctx, const std::string& path);

// Runs a program with its arguments (no shell, no splitting at blanks) and returns when it has
// ended; the caller's windows keep being served meanwhile. False when it could not be started,
// so the caller can say so instead of taking it as done.
bool RunAndWait(const std::string& program, const std::vector<std::string>& arguments = {});

// Lets the message loop process pending messages 100 times in a row.
void Breathe();

// Opens a document or web address with the desktop's handler. False when nothing was started.
bool OpenDocument(const std::string& target);

} // namespace corvane::support
