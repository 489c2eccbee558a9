#include "corvane/rasq/ui/Launch.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/Process.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/Procedures.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace corvane::rasq::ui {

namespace {

// While a child runs the window takes no commands; a close request from the window manager
// would otherwise end the editor under the waiting hand-over.
class RefuseClose : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

std::string descentIni(const RasqProgram& program, const char* section, const char* key)
{
    return support::ReadIni(program.context.lib.KobalDir, "descent.ini", section, key);
}

// Writes the current element to the exchange file. The engine has said why when it could not,
// and then nothing may be started on whatever an earlier hand-over left there.
bool extractToExchangeFile(RasqMainForm& w)
{
    auto& s = w.program().state();
    auto* file = s.currentFile();
    s.ElementFilePath = ExchangeFile;
    const auto place = w.shownPlace();
    const auto readAgain = s.ReadAgain;
    if (file && Rasq_ExtractFile(s, *file, s.CurrentBlock, s.CurrentElement, s.ElementFilePath))
        return true;
    if (s.ReadAgain != readAgain)
        w.showFileAgain(place);
    return false;
}

void couldNotStart(RasqState& s, const std::string& name)
{
    ShowEditorError(s, name + " could not be started!", -1);
}

} // namespace

std::string ModulePath(const support::SupportContext& ctx, const std::string& moduleKey)
{
    const auto dir = support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_Dirs", moduleKey);
    const auto exe = support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_EXEs", moduleKey);
    if (dir.empty() || exe.empty())
        return {};
    return support::AddBackslash(dir) + exe;
}

bool ProgramInstalled(const std::string& path)
{
    return !path.empty() && platform::resolveProgram(path).has_value();
}

std::string ZezaZudaArgument(const FileRecord& file)
{
    if (file.HogOffset > 0)
        return file.Path + ".." + file.Name;
    return file.Path;
}

bool RunChildAndWait(QWidget& window, const std::string& program,
                     const std::vector<std::string>& arguments)
{
    const Qt::WindowStates state = window.windowState();
    const QString caption = window.windowTitle();
    window.setWindowState(state | Qt::WindowMinimized);
    window.setWindowTitle(WaitingCaption);
    window.setEnabled(false);
    RefuseClose refuseClose;
    window.installEventFilter(&refuseClose);

    support::Breathe();
    const bool started = support::RunAndWait(program, arguments);

    window.removeEventFilter(&refuseClose);
    window.setWindowState(state);
    window.setWindowTitle(caption);
    window.setEnabled(true);
    return started;
}

void LaunchModule(RasqMainForm& w, const std::string& moduleKey, const std::string& displayName)
{
    auto& program = w.program();
    auto& s = program.state();
    const auto path = ModulePath(program.context, moduleKey);
    if (!ProgramInstalled(path)) {
        ShowEditorError(s, displayName + " is not properly installed!", -1);
        return;
    }
    if (RefuseGameHam(program) || !s.currentFile())
        return;

    const std::int16_t block = s.CurrentBlock;
    const std::int16_t element = s.CurrentElement;
    std::int16_t steps = 2;
    w.ProgressStart("Creating temporary copy of model...");
    w.ProgressStep(1, steps);
    s.CurrentElement = element;
    if (!extractToExchangeFile(w)) {
        w.ProgressEnd();
        return;
    }

    w.ProgressStart("Launching " + displayName + "...");
    w.ProgressStep(2, steps);
    s.CurrentElement = element;
    const bool started = RunChildAndWait(w, path, {s.ElementFilePath});
    w.ProgressEnd();
    s.CurrentBlock = block;
    s.CurrentElement = element;
    // Without a child nothing can have changed; asking would only offer to write the same model
    // back (in an HXM file moving it to the block's end).
    if (!started) {
        couldNotStart(s, displayName);
        return;
    }

    switch (platform::MsgBox(ApplyChangesText, platform::vbYesNoCancel, ApplyChangesTitle, &w)) {
    case platform::vbYes:
        ApplyChangesYes(w, block, element);
        break;
    case platform::vbNo:
        ApplyChangesNo(w);
        break;
    default:
        break; // the exchange file keeps what the child left, the resource file is untouched
    }
}

void ApplyChangesYes(RasqMainForm& w, std::int16_t block, std::int16_t element)
{
    auto& s = w.program().state();
    if (!s.currentFile())
        return;
    // Delete and insert as one step: the exchange file is checked first, and the resource file
    // changes only when both succeed; the tables describe the file on disk again afterwards.
    const auto place = w.shownPlace();
    const auto readAgain = s.ReadAgain;
    {
        // The next hand-over writes over the exchange file: whatever refuses the write, the
        // user must know where the changed model waits.
        struct Note
        {
            RasqState& s;
            ~Note() { s.RefusalNote.clear(); }
        } note{s};
        s.RefusalNote = "The changed model was not applied. It is kept in " + s.ElementFilePath +
                        " until the next model is handed over; save it elsewhere to keep it.";
        ReplaceElement(w.program(), s.ElementFilePath, block, element);
    }
    if (s.ReadAgain != readAgain) {
        w.showFileAgain(place);
        w.ProgressEnd();
        return;
    }
    w.rebuildElementList();
}

void ApplyChangesNo(RasqMainForm& w)
{
    auto& program = w.program();
    auto& s = program.state();
    platform::FileDialogRequest request;
    request.save = true;
    request.filter = PolFilter;
    request.filterIndex = 1;
    request.initialDir = descentIni(program, "Directories", "HMEL");
    request.overwritePrompt = true;
    if (const auto chosen = platform::dialogs().fileDialog(&w, request)) {
        const auto bytes = platform::readWholeFile(s.ElementFilePath);
        if (!bytes || !platform::replaceFileAtomically(*chosen, *bytes))
            ShowEditorError(s, "The changed model could not be saved as " + *chosen + ".", -1);
    }
    w.rebuildElementList();
}

void MenuExtrasQuib_Click(RasqMainForm& w)
{
    auto& program = w.program();
    auto& s = program.state();
    const auto path = descentIni(program, "RAzuza", "Quib");
    if (!ProgramInstalled(path)) {
        ShowEditorError(s, "Quib is not properly configured in the Configurations dialog!", -1);
        return;
    }
    if (!s.currentFile())
        return;
    w.MainStatus->setText(1, "Creating temporary copy of model...");
    if (!extractToExchangeFile(w)) {
        w.ProgressEnd();
        return;
    }
    w.MainStatus->setText(1, "Launching Quib...");
    // Not waited for: the preview runs on its own and reads nothing back.
    if (!platform::startDetached(path, {s.ElementFilePath}))
        couldNotStart(s, "Quib");
    w.ProgressEnd();
}

void MenuFileZezaZuda_Click(RasqMainForm& w)
{
    auto& program = w.program();
    auto& s = program.state();
    const auto path = ModulePath(program.context, "ZEZAZUDA");
    if (!ProgramInstalled(path)) {
        ShowEditorError(s, "VEVEDOZI/VAZ is not properly installed!", -1);
        return;
    }
    const auto* file = s.currentFile();
    if (!file)
        return;
    if (!RunChildAndWait(w, path, {ZezaZudaArgument(*file)}))
        couldNotStart(s, "VEVEDOZI/VAZ");
}

void MenuFileVornel_Click(RasqMainForm& w)
{
    auto& program = w.program();
    auto& s = program.state();
    const auto* file = s.currentFile();
    if (!file || file->Kind != KindHxm) {
        ShowEditorError(s, "VORNEL only supports HXM files.", -1);
        return;
    }
    const auto path = descentIni(program, "RAzuza", "Vornel");
    if (!ProgramInstalled(path)) {
        ShowEditorError(s, "VORNEL is not properly configured in the Configurations dialog!", -1);
        return;
    }
    if (!RunChildAndWait(w, path, {file->Path})) {
        couldNotStart(s, "VORNEL");
        return;
    }
    // The HXM editor may have changed the file under the tables.
    w.Assistent(10);
}

void MenuManual_Click(RasqMainForm& w)
{
    auto& program = w.program();
    const auto path = ModulePath(program.context, "RASQMAN32");
    if (path.empty() || !support::FileExists(path)) {
        ShowEditorError(program.state(), "Manual is not installed", -1);
        return;
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    support::OpenDocument(path);
    QApplication::restoreOverrideCursor();
}

} // namespace corvane::rasq::ui
