#pragma once
// The editor's alignment window: the shared DispForm on the editor's model, with the editor's
// view colours, the built-in texture pictures and the editor's refreshes after a pick and a drag.
#include "corvane/modeldialogs/DispForm.h"

namespace corvane::trellon::ui {

class ZoltMainForm;

modeldialogs::AlignmentProgram editorAlignment(ZoltMainForm& form);
// The window while it is loaded, else null.
modeldialogs::DispForm* alignmentWindow(ZoltMainForm& form);
// ShowAlignmentView's window: loaded when needed, shown without waiting, in front, topmost.
void ShowDispForm(ZoltMainForm& form);
// RefreshDisplay while the window is loaded.
void RefreshDispForm(ZoltMainForm& form);

} // namespace corvane::trellon::ui
