// The explorer's preview strip: the field lines of the selected element, the embedded model
// preview placed over the strip, its menu and its two buttons.
#include "MainFormShared.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/rasq/ElementPreview.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace corvane::rasq::ui {

using namespace mainform;

// Asking for winId() makes Qt create the native window if there is none yet, so Main can fetch
// this text for StartPreview before the window is shown.
std::string RasqMainForm::previewHandle()
{
    return std::to_string(static_cast<unsigned long long>(winId()));
}

void RasqMainForm::TI_Adapt()
{
    // PreviewShown decides both outcomes here: without a shown preview the buttons go away and no
    // placing command is sent.
    if (!PreviewShown) {
        for (auto* b : PIcon)
            b->hide();
        return;
    }
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    // The status bar lies below the central widget, so its height is added to the client height
    // before the outer rectangle is worked out.
    const auto outer = outerFromClient(origin.x(), origin.y(), client->width(),
                                       client->height() + statusBar()->height());
    // previewSquare gets its measures in twips, hence the status bar's pixel height times
    // TwipsPerPixel.
    const auto square = previewSquare(outer, statusBar()->height() * platform::TwipsPerPixel,
                                      platform::TwipsPerPixel, platform::TwipsPerPixel);
    // Command 501 carries left, top, width and height; hideElementPreview sends the same command
    // with four zeros.
    support::PreviewCommand(program_.context, 501, static_cast<std::int16_t>(square.x),
                            static_cast<std::int16_t>(square.y), square.width,
                            static_cast<std::int16_t>(square.height));
    for (auto* b : PIcon)
        b->show();
}

bool RasqMainForm::showFieldPreview()
{
    // With no row selected the description stays empty, and ShowElementPreview is still called
    // with it.
    const int row = HAM_Elements->selectedRow();
    const std::string description =
        row >= 0 ? listItems->cellText(row, 1).toStdString() : std::string();
    // The labels' present texts are copied into plain strings for the call and written back
    // afterwards whatever the result, so lines the call leaves alone keep their text.
    std::array<std::string, 5> labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = LabelLT[i]->text().toStdString();
    bool shown = PreviewShown;
    auto& ctx = program_.context;
    // The callback lets ShowElementPreview send commands without knowing the support context.
    const bool result = ShowElementPreview(
        program_.state(), description, labels, shown, EmbeddedModelFile,
        [&ctx](int command, int o1, int o2, int o3, int o4) {
            support::PreviewCommand(ctx, static_cast<std::int16_t>(command),
                                    static_cast<std::int16_t>(o1), static_cast<std::int16_t>(o2),
                                    o3, static_cast<std::int16_t>(o4));
        });
    for (std::size_t i = 0; i < labels.size(); ++i)
        LabelLT[i]->setText(QString::fromStdString(labels[i]));
    // A true result does not show the buttons; that is left to TI_Adapt, which does it when
    // PreviewShown is set.
    if (!result)
        for (auto* b : PIcon)
            b->hide();
    return result;
}

// With clearShown false the preview and the texts go but PreviewShown keeps its value, so a later
// TI_Adapt can bring the preview and its buttons back.
void RasqMainForm::hideElementPreview(bool clearShown)
{
    if (clearShown)
        PreviewShown = false;
    support::PreviewCommand(program_.context, 501, 0, 0, 0, 0);
    for (auto* l : LabelLT)
        l->clear();
    for (auto* b : PIcon)
        b->hide();
}

// ---- Preview menu and buttons ----

void RasqMainForm::ISOInitMenu()
{
    // The marks are read before the refresh, so the menu is brought up to date from the stored
    // settings and not from the previous marks.
    previewMarks_ = support::ReadPreviewMarks(program_.context.lib.KobalDir);
    commands_->refresh();
}

void RasqMainForm::MenuISOFlag_Click(std::size_t flag)
{
    // The index is unsigned, so this one comparison keeps the lookup in PreviewFlags within
    // bounds.
    if (flag >= support::PreviewFlags.size())
        return;
    // Stored first, then set (not toggled) in the preview, so the file stays the reference.
    const std::int16_t v = support::TogglePreviewFlag(program_.context.lib.KobalDir, flag);
    support::PreviewCommand(program_.context, support::PreviewFlags[flag].command, 1, v, 0, 0);
    ISOInitMenu();
}

void RasqMainForm::MenuISOBKColor_Click(std::int16_t index)
{
    support::SetPreviewBkColor(program_.context, index);
    ISOInitMenu();
}

void RasqMainForm::MenuISOTextureSet_Click(std::int16_t index)
{
    support::SetPreviewTextureSet(program_.context, index);
    ISOInitMenu();
}

void RasqMainForm::PIcon_Click(int index)
{
    // The settings may have changed since the last popup, so the marks are read again before the
    // menu opens at the pointer. An index other than 0 or 1 does nothing.
    if (index == 0) {
        ISOInitMenu();
        commands_->popup("ISO_Color", QCursor::pos());
    } else if (index == 1) {
        // The turning lives in the preview alone: a toggle, nothing stored.
        support::PreviewCommand(program_.context, 106, 0, 0, 0, 0);
    }
}

QMenu* RasqMainForm::previewMenu() const
{
    return commands_->menu("ISO_Color");
}

} // namespace corvane::rasq::ui
