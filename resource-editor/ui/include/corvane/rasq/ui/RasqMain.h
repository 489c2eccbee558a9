#pragma once
// The resource editor's start: identity, single instance, splash with its status lines, library
// start-up and game lookup, the first-run check, the block-type table, the main window with the
// embedded model preview, and the welcome assistant.
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/rasq/ui/StartupRules.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane::platform {
class SingleInstance;
}

namespace corvane::rasq::ui {

class RasqMainForm;

// The windows of start-up that other parts of the editor supply: the first-run pages and the
// help assistant. Defaults: the first-run pages say they are not there yet; no help assistant.
struct StartupSeams
{
    std::function<void(int firstPage)> MarkConfigured;
    std::function<void(RasqMainForm&)> showPathling;
};

// Sets the program's identity in the library values.
void setIdentity(support::LibraryValues& lib);

// The configuration steps (library start-up, game lookup, first-run check, start flags, preview
// settings); status lines go through status.
void StartupChecks(RasqProgram& program, const std::function<void(const std::string&)>& status,
                   StartupSeams& seams);

inline constexpr const char* ManualURL = "https://corvane.example.org/rasqed32/manual/";

// What lives on after the start-up: the instance lock, the program state and the main window.
struct RasqRun
{
    RasqRun();
    ~RasqRun();
    support::SupportContext support; // the library values, program end and preview link
    std::unique_ptr<platform::SingleInstance> lock;
    std::unique_ptr<LibraryReporter> reporter; // the engine's boxes and status lines
    std::unique_ptr<RasqProgram> program;
    std::unique_ptr<RasqMainForm> window;
};

// Runs the start-up; afterwards the main window is shown and the caller runs the event loop.
// arguments: the command line after the program name.
void Main(RasqRun& run, const std::vector<std::string>& arguments, StartupSeams seams = {});

} // namespace corvane::rasq::ui
