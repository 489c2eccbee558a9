// File Open and Save, and the question before unsaved changes are dropped.
#include "corvane/glimra/GlimraWindow.h"

#include "corvane/glimra/SceneContent.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

namespace corvane::glimra {

bool GlimraWindow::ViewerConfirmDiscard()
{
    if (!m_.Modified)
        return false;
    return platform::MsgBox("File has not been saved yet. Do you really want to do this?",
                            platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                            "Warning", this) == platform::vbNo;
}

void GlimraWindow::OpenModel(const std::string& fileName)
{
    const auto read = ViewerReadPolFile(m_, fileName);
    if (!read.ok()) {
        ShowViewerStatus(read.error(), -1);
    } else {
        ShowViewerStatus("Successfully opened file.", 1);
        setWindowTitle(QString::fromStdString(m_.Caption));
        const std::string bad = BadColorReport(m_);
        if (!bad.empty())
            support::ShowError(ctx_, {"xxx", "Error", bad});
    }
    reloadTextures();
    RenderAll();
    InitBrowser();
    ShowTextureRange();
    // An open alignment window shows the new model's current polygon, not the last one's.
    refreshAlignment();
    commands->refresh();
}

void GlimraWindow::FileOpen()
{
    ShowViewerStatus("", 0);
    takeRangeBoxes();
    if (ViewerConfirmDiscard())
        return;
    platform::FileDialogRequest request;
    request.filter = "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";
    request.filterIndex = 1;
    request.initialDir = support::ReadIni(settings_.kobalDir, "descent.ini", "Directories", "HMEL");
    request.fileMustExist = true;
    const auto chosen = platform::dialogs().fileDialog(this, request);
    if (!chosen)
        return;
    OpenModel(*chosen);
}

void GlimraWindow::Save()
{
    // A value typed into a range box and not yet left is saved too, or, refused in its box,
    // nothing is.
    if (!takeRangeBoxes())
        return;
    const auto saved = SaveTextureChanges(m_, m_.ModelFileName);
    if (saved.ok()) {
        ShowViewerStatus("Saved texture changes.", 1);
    } else {
        // The status line alone is cut at the first size and easily missed: the work is not
        // in the file, so the user is told in a box as well.
        ShowViewerStatus(saved.error(), -1);
        support::ShowError(ctx_, {"", std::string(SaveRefusedHeader), saved.error()});
    }
    commands->refresh();
}

} // namespace corvane::glimra
