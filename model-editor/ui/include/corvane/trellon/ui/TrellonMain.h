#pragma once
// trellon32's start: identity, splash, library start-up and game lookup, the first-run pages
// when the editor is not configured, settings, texture names and the empty model, the embedded
// preview, and the model named on the command line; then the main window's load.
#include "corvane/trellon/ui/EditorState.h"
#include "corvane/trellon/ui/PreviewPort.h"

#include <QPointer>

#include <memory>
#include <string>

namespace corvane::trellon::ui {

class ZoltMainForm;
class frmSplash1;

inline constexpr int MajorVersion = 1;
inline constexpr int MinorVersion = 0;
inline constexpr int Revision = 15;

void setIdentity(support::SupportContext& ctx);

struct TrellonRun
{
    std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
    std::unique_ptr<ZoltMainForm> window;
    QPointer<frmSplash1> splash;
    TrellonRun();
    ~TrellonRun();
};

// Shows the splash (owned by run) and repaints it at once.
void showSplash(TrellonRun& run);
// Closes the splash when it is still open; nothing happens otherwise.
void closeSplash(TrellonRun& run);

// The start-up steps before the window's own load; form is the main window (its handle owns
// the preview). commandLine: the whole command line.
void EditorStartup(TrellonRun& run, const std::string& commandLine);
// Runs the first-run pages from page; returns when they set AssistantStep to 0.
void ShowAssistantPage(ZoltMainForm& form, int page);

// The whole start: creates the window, runs EditorStartup and the window's load, closes the
// splash and shows the window. preview: null for the support library's preview link.
void Main(TrellonRun& run, const std::string& commandLine,
          std::unique_ptr<PreviewPort> preview = {});

} // namespace corvane::trellon::ui
