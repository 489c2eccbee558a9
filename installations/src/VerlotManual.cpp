/*
 * Lets the user browse to a directory and register one of the versions detected there. A change of
 * drive moves the directory list, a change of directory triggers a new scan, and clickOK registers
 * the chosen row for the path shown. Both ways out leave AssMode at AssDecide, which suits
 * runLoop; the main window, which also opens this dialog, sets its own mode back afterwards.
 */
#include "corvane/verlot/VerlotManual.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/WindowHelpers.h"

#include <QListWidget>
#include <QPushButton>

namespace corvane::verlot {

using platform::checkedAt;

VerlotManual::VerlotManual(VerlotState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName("VerlotManual");
    setWindowTitle("Add Descent directory");
    platform::fixWindow(*this, 6990, 4170, platform::WindowKind::Dialog);
    Drive1 = platform::makeControl<platform::DriveListBox>(this, "Drive1", {120, 120, 3135, 315});
    Dir1 = platform::makeControl<platform::DirListBox>(this, "Dir1", {120, 540, 3135, 3015});
    ListEXEs = platform::makeControl<QListWidget>(this, "ListEXEs", {3480, 120, 3375, 3435});
    CommandOK =
        platform::makeControl<QPushButton>(this, "CommandOK", {4260, 3660, 1215, 375}, "&OK");
    CommandOK->setDefault(true);
    CommandOK->setEnabled(false);
    CommandCancel = platform::makeControl<QPushButton>(this, "CommandCancel",
                                                       {5640, 3660, 1215, 375}, "&Cancel");

    connect(Drive1, &platform::DriveListBox::driveChanged, this, &VerlotManual::driveChange);
    connect(Dir1, &platform::DirListBox::pathChanged, this,
            [this](const QString&) { dirChange(); });
    enableOnChoice(*ListEXEs, *CommandOK);
    // A double click counts as "&OK" only once a real version can be chosen.
    connect(ListEXEs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (CommandOK->isEnabled())
            clickOK();
    });
    connect(CommandOK, &QPushButton::clicked, this, &VerlotManual::clickOK);
    connect(CommandCancel, &QPushButton::clicked, this, &VerlotManual::clickCancel);
    support::ApplyFont(this);

    // The directory list starts at the current directory of the drive shown.
    if (const char letter = Drive1->driveLetter())
        Dir1->setPath(std::string(1, letter) + ":");
    // Called directly so that the list is filled even if no drive letter was available or setting
    // the path raised no signal.
    dirChange();
}

void VerlotManual::driveChange(char letter)
{
    // An unreadable drive leaves the directory list as it was.
    Dir1->setPath(std::string(1, letter) + ":");
}

void VerlotManual::dirChange()
{
    // The earlier choice belonged to another directory, so "&OK" stays off until a row of the new
    // scan is chosen.
    CommandOK->setEnabled(false);
    DetectVersions(state_, Dir1->path(), *ListEXEs);
}

void VerlotManual::clickOK()
{
    const int row = ListEXEs->currentRow();
    // Rows beyond FoundCount are not versions: the message shown for an empty result sits in row 0
    // while FoundCount is 0.
    if (row >= 0 && row < state_.FoundCount)
        registerOrSay(state_, Dir1->path(), checkedAt(state_.FoundIndex, row));
    state_.AssMode = AssDecide;
    accept();
}

void VerlotManual::clickCancel()
{
    // Goes to the override below, which also sets the mode.
    reject();
}

void VerlotManual::reject()
{
    // "&Cancel", Escape and the title bar's close all go back to the start loop's decision.
    state_.AssMode = AssDecide;
    QDialog::reject();
}

} // namespace corvane::verlot
