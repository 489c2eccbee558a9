#pragma once
// What the engine's tools ask of the editor's window: the status bar, the refresh after a
// change, the push to the embedded preview and the few message boxes. The window fills it in;
// the engine's own default does nothing, so tools run headless.
#include "corvane/platform/UserMessage.h"

#include <string>

namespace corvane::model {

// Status kinds of ShowStatus.
inline constexpr int StatusOk = 1;
inline constexpr int StatusError = -1;
inline constexpr int StatusPlain = 0;

class ModelServices
{
public:
    virtual ~ModelServices() = default;

    // Status-bar message; kind 1 OK picture, -1 error picture, 0 none, other kinds keep it.
    virtual void ShowStatus(const std::string& /*text*/, int /*kind*/) {}
    // Refresh after a change: 0 menus and browser, 1 also the views, 2 also the preview push.
    virtual void ModelChanged(int /*kind*/) {}
    // Writes the model to the preview's exchange file and tells the preview to reload.
    virtual void UpdatePreview() {}
    virtual void PreviewNotTopmost() {}
    virtual void UpdatePreviewTopmost() {}
    // A message box with an OK button: the header is its title.
    virtual void MessageBox(const platform::UserMessage& /*box*/) {}
    // The library's error box with the preview kept from covering it.
    virtual void ShowErrorPaused(const platform::UserMessage& /*error*/) {}
};

} // namespace corvane::model
