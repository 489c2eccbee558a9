#pragma once
// The editor's splash window: the editing programs' shared splash in the editor's design. The
// error box's load step is the shared one too (support::loadEditorErrorBox).
#include "corvane/support/EditorSplash.h"

namespace corvane::trellon::ui {

using support::loadEditorErrorBox;
using support::SerifFont;
using support::SmallFont;

class frmSplash1 : public support::EditorSplash
{
    Q_OBJECT
public:
    explicit frmSplash1(QWidget* parent = nullptr)
        : support::EditorSplash(support::modelEditorSplashDesign(), parent)
    {
    }
};

} // namespace corvane::trellon::ui
