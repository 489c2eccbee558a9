#pragma once
// The assistant's element operations on the open resource file, as steps the explorer's pages
// call; each answers what the dispatcher should do next.
#include "corvane/rasq/ui/AssistantPages.h"

namespace corvane::rasq::ui {

class HMDelete : public AssistantPage
{
    Q_OBJECT
public:
    explicit HMDelete(RasqProgram& program, QWidget* parent = nullptr);
    QLabel* LabelWarning = nullptr;
};

// True, after the editor's error box, when the open file is the game's own HAM and the
// multiplayer protection is on.
bool RefuseGameHam(RasqProgram& program);

// Screen 22: asks (unless "ConfirmateDelete" is "0"); true when the delete should go ahead.
bool AssistConfirmDelete(RasqProgram& program, QWidget* parent);
// Screen 13: deletes the current element; false (and the file untouched) when refused or when
// the engine reports a failure, so no parse follows.
bool AssistDelete(RasqProgram& program);

} // namespace corvane::rasq::ui
