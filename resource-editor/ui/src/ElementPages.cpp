#include "corvane/rasq/ui/ElementPages.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"

#include <QLabel>
#include <QPushButton>

namespace corvane::rasq::ui {

namespace {

constexpr std::int16_t DeleteScreen = 13;

} // namespace

HMDelete::HMDelete(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 22, "Delete Element", parent)
{
    setObjectName("HMDelete");
    LabelText->setText("Are you sure you want to delete this element?");
    LabelWarning = new QLabel("WARNING: This operation can't be made undone!", this);
    LabelWarning->setObjectName("LabelWarning");
    LabelWarning->setWordWrap(true);
    place(LabelWarning, 2520, 1440, PageWidthTwips - 2520 - 240, 600);
    ButtonBack->setEnabled(false);
    ButtonNext->setText("&Yes");
    connect(ButtonNext, &QPushButton::clicked, this, [this] {
        program_.state().AssistScreen = DeleteScreen;
        accept();
    });
}

bool RefuseGameHam(RasqProgram& program)
{
    auto& s = program.state();
    const auto* file = s.currentFile();
    if (!program.MultiplayerProtection || !file || file->Kind != KindHam)
        return false;
    ShowEditorError(s, "Deleting from DESCENT2.HAM is not supported!", -1);
    return true;
}

bool AssistConfirmDelete(RasqProgram& program, QWidget* parent)
{
    if (RefuseGameHam(program))
        return false;
    auto& s = program.state();
    const auto confirm = support::ReadIni(program.context.lib.ModuleDir, "rasqed32.ini",
                                          "General", "ConfirmateDelete");
    if (confirm == "0") {
        s.AssistScreen = DeleteScreen;
    } else {
        s.AssistScreen = 0; // a page closed any other way is a cancel
        HMDelete page(program, parent);
        platform::dialogs().execWindow(&page, "HMDelete");
    }
    return s.AssistScreen == DeleteScreen;
}

bool AssistDelete(RasqProgram& program)
{
    if (RefuseGameHam(program))
        return false;
    auto& s = program.state();
    auto* file = s.currentFile();
    if (!file)
        return false;
    // The engine has reported a failure itself; the file is unchanged and needs no new parse.
    return Rasq_Delete(s, *file, s.CurrentBlock, s.CurrentElement);
}

} // namespace corvane::rasq::ui
