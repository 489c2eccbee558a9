/*
 * Shows the registered versions and lets the user choose, add, change or delete one. The buttons
 * and the pop-up menu draw on one command table, whose actions are the click methods. RefreshList
 * rebuilds the list from the register together with EntryNumbers, which maps each row to its
 * register number; selectedEntry is the way back from the selection to that number. A method that
 * ends the window first sets state_.AssMode to the next mode and then calls close(), since
 * closeEvent refuses while the mode is still AssMainList.
 */
#include "corvane/verlot/VerlotMainForm.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotEXE.h"
#include "corvane/verlot/VerlotManual.h"
#include "corvane/verlot/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace corvane::verlot {

using platform::checkedAt;

namespace {
// Pictures of the buttons, in button order.
constexpr QStyle::StandardPixmap ButtonPictures[] = {
    QStyle::SP_FileDialogNewFolder,    QStyle::SP_FileDialogInfoView, QStyle::SP_FileIcon,
    QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon,          QStyle::SP_DialogOkButton};
} // namespace

// Builds the text from the register section of entry n, so n is a register number and not a row: 3
// reads "Desc3". FileVersion is cut into pairs and reordered, so "980618" is shown as "06/18/98".
std::string detailsText(const VerlotState& state, int n)
{
    const std::string section = "Desc" + std::to_string(n);
    const auto& lib = state.support.lib;
    const std::string date = support::ReadIni(lib.DDataDir, DetectionFile, "Data", "FileVersion");
    // substr throws if it starts beyond the end, so a short or missing date yields empty parts
    // instead: "9806" gives "06//98".
    auto part = [&](std::size_t from, std::size_t count) {
        return from < date.size() ? date.substr(from, count) : std::string();
    };
    const std::string nl = "\r\n";
    return "* Entry details:" + nl + readRegister(state.support.lib, section, "Type") + " in " +
           readRegister(state.support.lib, section, "Dir") + nl + "Version " +
           readRegister(state.support.lib, section, "Version") + nl +
           "Executable file: " + readRegister(state.support.lib, section, "DescentEXE") + nl + nl +
           "* Data file details:" + nl + std::to_string(state.VersionCount) +
           " search masks registered." + nl + "Version: " + part(2, 2) + "/" + part(4, 2) + "/" +
           part(0, 2) + nl + nl + "* Application details:" + nl + "Verlot" + nl + "V" +
           lib.VersionText + " - " + lib.BuildDate + nl +
           "Part of Corvane, the mission builder's suite for Descent 2." + nl +
           "Written by the Corvane developers; free software.";
}

VerlotMainForm::VerlotMainForm(VerlotState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName("VerlotMainForm");
    setWindowTitle("Verlot");
    platform::fixWindow(*this, 8055, 3165, platform::WindowKind::InTaskBar);
    // No close box: the program ends through "&OK".
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    List1 = platform::makeControl<QListWidget>(this, "List1", {120, 60, 7815, 2010});

    // Captures the form, not a result, so the rule gives the current answer each time it is
    // evaluated. The commands that need a selected entry share it.
    const platform::Rule anEntry = [this] { return !EntryNumbers.empty(); };
    commands_ = new platform::CommandTable(
        this,
        {
            {.id = "CommandAdd", .caption = "&Add manual", .action = [this] { clickAddManual(); }},
            {.id = "CommandDetails",
             .caption = "De&tails",
             .enabled = anEntry,
             .action = [this] { clickDetails(); }},
            {.id = "CommandEXE",
             .caption = "&Chg. E&XE",
             .enabled = anEntry,
             .action = [this] { clickChangeEXE(); }},
            {.id = "CommandAutoSearch",
             .caption = "Auto&Search",
             .action = [this] { clickAutoSearch(); }},
            {.id = "CommandDelete",
             .caption = "&Delete",
             .enabled = anEntry,
             .action = [this] { clickDelete(); }},
            {.id = "CommandOK",
             .caption = "&OK",
             .enabled = anEntry,
             .action = [this] { clickOK(); }},
        });

    // Picture buttons: the picture above the caption.
    int left = 120;
    // These names must match the ids in the table above, and their order must match
    // ButtonPictures. With a step of 1320 the six buttons start at 120 to 6720, and the last ends
    // at 7935, flush with the list.
    for (const char* name : {"CommandAdd", "CommandDetails", "CommandEXE", "CommandAutoSearch",
                             "CommandDelete", "CommandOK"}) {
        auto* button = platform::makeControl<QToolButton>(this, name, {left, 2160, 1215, 855});
        button->setText(commands_->action(name)->text());
        // Buttons.size() is the index of the button being made, because push_back comes at the end
        // of the pass: 0 for CommandAdd, 5 for CommandOK.
        button->setIcon(style()->standardIcon(ButtonPictures[Buttons.size()]));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        commands_->bind(*button, name);
        left += 1320;
        Buttons.push_back(button);
    }

    // The pop-up repeats the commands under captions of its own; its AutoSearch stays disabled.
    platform::MenuEntry autoSearch =
        platform::twin("mnuAutoSearch", "CommandAutoSearch", "Auto&Search");
    autoSearch.enabled = [] { return false; };
    RightClick = commands_->buildPopup(
        platform::menu(
            "RightClick", "RightClick",
            {platform::twin("mnuOK", "CommandOK", "&Save and Exit"),
             platform::twin("mnuDetails", "CommandDetails", "View de&tails"),
             platform::twin("mnuEXE", "CommandEXE", "Change E&XE"),
             platform::twin("mnuDelete", "CommandDelete", "&Delete"), platform::separator(),
             platform::menu(
                 "mnuAdd", "&Add",
                 {platform::twin("mnuManualEnter", "CommandAdd", "&ManualEnter"), autoSearch})}),
        this);

    // Rows count from 0 and SelectedPosition from 1. Clearing the list reports row -1, which is
    // ignored so that the position stays valid.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SelectedPosition = row + 1;
    });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { commands_->run("CommandOK"); });
    List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { commands_->popup("RightClick", List1->mapToGlobal(at)); });

    support::ApplyFont(this);
    state_.MainFormOpen = true;
    // Has to come after commands_ is built, since it ends in updateCommands. runLoop relies on
    // EntryNumbers being filled as soon as the constructor returns.
    RefreshList();
}

VerlotMainForm::~VerlotMainForm()
{
    state_.MainFormOpen = false;
}

void VerlotMainForm::RefreshList()
{
    const RegisterListing listing = listRegister(state_.support.lib);
    // Fallback to the first entry if the register names no current one.
    SelectedPosition = 1;
    List1->clear();
    EntryNumbers.clear();
    for (const auto& e : listing.entries) {
        // List row and EntryNumbers element are added in pairs; selectedEntry depends on both
        // having the same order.
        List1->addItem(QString::fromStdString(e.text));
        EntryNumbers.push_back(e.number);
    }
    // currentPosition counts from 0: a value of 2 makes SelectedPosition 3, and setCurrentRow
    // below gets 2 again.
    if (listing.currentPosition)
        SelectedPosition = *listing.currentPosition + 1;
    // Stores the count of entries really listed, which is what runLoop reads when it next decides
    // between main list and assistant.
    writeRegister(state_.support.lib, "Installed DescVersions", "Number",
                  std::to_string(EntryNumbers.size()));
    if (!EntryNumbers.empty())
        List1->setCurrentRow(SelectedPosition - 1);
    // The rules look at EntryNumbers, so the refresh must wait until it is complete.
    updateCommands();
}

void VerlotMainForm::updateCommands()
{
    commands_->refresh();
}

// Returns the register number behind the selected position, or 0 if there is none, which the
// callers take as nothing to do. If EntryNumbers holds 1 and 3, position 2 gives 3.
int VerlotMainForm::selectedEntry() const
{
    if (SelectedPosition < 1 || SelectedPosition > static_cast<int>(EntryNumbers.size()))
        return 0;
    return checkedAt(EntryNumbers, SelectedPosition - 1);
}

void VerlotMainForm::clickOK()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    SelectCurrentVersion(state_.support.lib, n);
    // Must precede close(), or closeEvent would refuse and ask for a choice.
    state_.AssMode = AssEnd;
    close();
}

void VerlotMainForm::clickDelete()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    if (platform::MsgBox("Are you sure you want to delete this entry?", platform::vbYesNo,
                         "Confirmation", this) != platform::vbYes)
        return;
    deleteEntry(state_.support.lib, n);
    // The list is not refreshed here. The window closes and runLoop decides anew, so deleting the
    // last entry can lead to the assistant.
    state_.AssMode = AssDecide;
    close();
}

void VerlotMainForm::clickAutoSearch()
{
    state_.AssMode = AssAutoSearch;
    close();
}

void VerlotMainForm::clickAddManual()
{
    // The wait cursor covers the constructor, which already scans a directory. It is taken back
    // before the dialog runs, so the user works with the normal one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        VerlotManual manual(state_, this);
        QApplication::restoreOverrideCursor();
        platform::dialogs().execWindow(&manual, "VerlotManual");
    }
    // The manual entry leaves AssMode at 4; this window stays open.
    state_.AssMode = AssMainList;
    // Picks up an entry the dialog may have added, and selects the current version again.
    RefreshList();
}

void VerlotMainForm::clickChangeEXE()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    // RefreshList below resets the selection to the current version, so the user's position is
    // kept here and put back afterwards.
    const int remembered = SelectedPosition;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const std::string dir = readRegister(state_.support.lib, "Desc" + std::to_string(n), "Dir");
    {
        VerlotEXE exe(state_, this);
        // initlist scans the directory in tag, so this has to be set first.
        exe.tag = dir;
        exe.Label1->setText(QString::fromStdString("Descent in " + support::UpperLetters(dir)));
        exe.CommandSkip->setText("&Cancel");
        exe.repaint();
        exe.initlist();
        QApplication::restoreOverrideCursor();
        platform::dialogs().execWindow(&exe, "VerlotEXE");
    }
    RefreshList();
    setEnabled(true);
    raise();
    // The list may have changed in length, so the old position is restored only if it still
    // exists.
    if (remembered >= 1 && remembered <= List1->count()) {
        SelectedPosition = remembered;
        List1->setCurrentRow(remembered - 1);
    }
}

void VerlotMainForm::clickDetails()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    platform::MsgBox(detailsText(state_, n), platform::vbOKOnly, "Verlot", this);
}

void VerlotMainForm::keyPressEvent(QKeyEvent* event)
{
    // "&OK" is the window's default and cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        commands_->run("CommandOK");
        return;
    }
    QWidget::keyPressEvent(event);
}

void VerlotMainForm::closeEvent(QCloseEvent* event)
{
    // The mode is still AssMainList if no command asked for the close, for example when the window
    // system requests it. The window then stays, and MainFormOpen stays true.
    if (state_.AssMode == AssMainList) {
        event->ignore();
        support::ShowError(state_.support,
                           {"", "Choose a version", "Choose a version and click 'OK'!"});
        return;
    }
    // Ends the breatheWhile in runLoop, which then acts on the new AssMode.
    state_.MainFormOpen = false;
    event->accept();
}

} // namespace corvane::verlot
