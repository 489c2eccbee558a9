// The File menu's new, open, save, save as and stand-alone preview, the texture-alignment view
// and the web pages, and the command table that menus and icon bars are filled from.
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Process.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QLineEdit>
#include <QMenuBar>

namespace corvane::trellon::ui {

namespace {

constexpr const char* PolFilter = "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";
constexpr const char* Caption = "Corvane TRELLON32";

platform::FileDialogRequest polDialog(const support::SupportContext& ctx, bool save)
{
    platform::FileDialogRequest r;
    r.save = save;
    r.title = save ? "Save As" : "Open";
    r.filter = PolFilter;
    r.filterIndex = 1;
    r.initialDir = support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL");
    r.overwritePrompt = save;
    return r;
}

} // namespace

void ZoltMainForm::setFileCaption()
{
    const auto& name = state_.m.ModelFileName;
    // Built in QString: GCC 12 warns (-Warray-bounds) about its own inlined std::string
    // concatenation here in optimised builds.
    QString caption = QString::fromUtf8(Caption);
    if (!name.empty())
        caption += " - [" + QString::fromStdString(support::UpperLetters(name)) + "]";
    setWindowTitle(caption);
}

void ZoltMainForm::FileNew()
{
    ShowStatus("", model::StatusPlain);
    if (ConfirmDiscard())
        return;
    auto& m = state_.m;
    model::NewModel(m);
    m.ModelFileName.clear();
    m.FileStamp.reset();
    // The caption names no file any more: the next save asks for one.
    setFileCaption();
    UpdatePreview();
    ModelChanged(2);
    ShowStatus("Started new model", model::StatusOk);
}

void ZoltMainForm::FileOpen()
{
    ShowStatus("", model::StatusPlain);
    if (ConfirmDiscard())
        return;
    auto request = polDialog(ctx(), false);
    const auto chosen = platform::dialogs().fileDialog(this, request);
    if (!chosen)
        return;
    auto& m = state_.m;
    const auto read = model::ReadPolFile(m, *chosen);
    if (!read.ok()) {
        // Whatever the reader left (a missing file leaves the model as it was), a failed open
        // leaves the empty model without a file name.
        model::ForgetUnreadModel(m);
        setFileCaption();
        UpdatePreview();
        ShowStatus(read.error(), model::StatusError);
    } else {
        setFileCaption();
        UpdatePreview();
        ShowStatus("Successfully opened file.", model::StatusOk);
    }
    ModelChanged(2);
    seams.initPolygonToolbar(*this);
}

namespace {

// Writes the model to its file and the stand-alone preview's copy; the status tells the outcome,
// and a box another program's work on the file, which kept the file and the edits as they are.
void writeAndReport(ZoltMainForm& form, model::SaveOver over)
{
    auto& m = form.m();
    const auto saved = model::SaveModelFile(m, over);
    // The save's check renumbers points and submodels in the tables (and marks the polygons it
    // refuses), whatever came of it: the window shows the current items by their new numbers.
    form.ModelChanged(1);
    if (saved.anotherProgram) {
        form.MessageBox({"", "", saved.status.error()});
        return;
    }
    auto written = saved.status;
    if (written.ok())
        written = model::WritePolFile(m, ViewerPreviewFile);
    if (!written.ok()) {
        form.ShowStatus(written.error(), model::StatusError);
        return;
    }
    form.ShowStatus("Wrote model with " + std::to_string(m.PolygonCount) + " polygons, " +
                        std::to_string(m.PointCount) + " points and " +
                        std::to_string(m.SubmodelCount) + " submodels",
                    model::StatusOk);
    m.Modified = false;
}

} // namespace

void ZoltMainForm::FileSave()
{
    ShowStatus("", model::StatusPlain);
    if (state_.m.ModelFileName.empty()) {
        FileSaveAs();
        return;
    }
    writeAndReport(*this, model::SaveOver::Unchanged);
}

void ZoltMainForm::FileSaveAs()
{
    ShowStatus("", model::StatusPlain);
    auto& m = state_.m;
    model::CheckSubmodelsSilent(m);
    ModelChanged(1);
    // The check has shown its own warning when it refuses.
    if (m.CheckResult != 1)
        return;
    auto request = polDialog(ctx(), true);
    const auto chosen = platform::dialogs().fileDialog(this, request);
    if (!chosen)
        return;
    m.ModelFileName = *chosen;
    // The user chose the name, and said yes to writing over what is there.
    writeAndReport(*this, model::SaveOver::Anything);
    setFileCaption();
}

void ZoltMainForm::PreviewInViewer()
{
    ShowStatus("", model::StatusPlain);
    // From a copy, as the embedded preview's file: showing the model renumbers nothing.
    (void)model::WritePolFileFromCopy(state_.m, ViewerPreviewFile);
    const auto program = support::ReadIni(ctx().lib.KobalDir, "descent.ini", "RAzuza", "Quib");
    // The stored path is a program and nothing else: it is found exactly as written and started
    // with the file as its one argument, never through a shell.
    const bool found = !program.empty() && platform::resolveProgram(program).has_value();
    if (!found || !startProgram(program, {ViewerPreviewFile})) {
        support::ShowError(ctx(),
                           {"ADD0000", "Add-on tool error",
                            std::string("Could not open Quib! Check your settings in the Options "
                                        "dialog, layer 'Tools'! Please note that you need Quib "
                                        "V2.5 or higher (get from ") +
                                QuibDownloadPage + ")"});
    }
}

void ZoltMainForm::ShowAlignmentView()
{
    if (state_.m.PolygonCount == 0) {
        ShowStatus("Need at least one polygon for this function.", model::StatusError);
        return;
    }
    seams.showAlignmentView(*this);
}

void ZoltMainForm::OpenWebPage(int page)
{
    if (page < 0 || page >= static_cast<int>(WebPages.size()))
        return;
    ShowStatus("Launching browser", model::StatusPlain);
    openDocument(WebPages[static_cast<std::size_t>(page)]);
    ShowStatus("", model::StatusPlain);
}

} // namespace corvane::trellon::ui
