/*
 * Lets the user pick one of the versions detected in a directory and registers it. The caller sets
 * tag after construction and then calls initlist, which scans that directory into ListEXEs;
 * clickOK turns the chosen row into a detection index through state_.FoundIndex. The list and the
 * found values in the shared state must therefore come from the same scan.
 */
#include "corvane/verlot/VerlotEXE.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/WindowHelpers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace corvane::verlot {

using platform::checkedAt;

VerlotEXE::VerlotEXE(VerlotState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName("VerlotEXE");
    setWindowTitle("Select EXE");
    platform::fixWindow(*this, 4815, 2220, platform::WindowKind::Dialog);
    Label1 = platform::makeControl<QLabel>(this, "Label1", {120, 60, 4575, 255}, "Descent in");
    ListEXEs = platform::makeControl<QListWidget>(this, "ListEXEs", {120, 360, 4575, 1170});
    CommandOK =
        platform::makeControl<QPushButton>(this, "CommandOK", {2160, 1620, 1215, 375}, "&OK");
    CommandOK->setDefault(true);
    CommandOK->setEnabled(false);
    CommandSkip =
        platform::makeControl<QPushButton>(this, "CommandSkip", {3480, 1620, 1215, 375}, "&Skip");

    connect(CommandOK, &QPushButton::clicked, this, &VerlotEXE::clickOK);
    connect(CommandSkip, &QPushButton::clicked, this, &VerlotEXE::clickCancel);
    enableOnChoice(*ListEXEs, *CommandOK);
    connect(ListEXEs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (CommandOK->isEnabled())
            clickOK();
    });
    support::ApplyFont(this);
    state_.ExeFormOpen = true;
}

VerlotEXE::~VerlotEXE()
{
    // Covers the ways of closing that pass through neither button handler.
    state_.ExeFormOpen = false;
}

void VerlotEXE::initlist()
{
    // A new scan voids the earlier choice, so "&OK" waits for a fresh one.
    CommandOK->setEnabled(false);
    DetectVersions(state_, tag, *ListEXEs);
}

void VerlotEXE::clickOK()
{
    const int row = ListEXEs->currentRow();
    // If nothing was found, the list still has its message in row 0, but with a FoundCount of 0
    // the test 0 < 0 fails and nothing is registered.
    if (row >= 0 && row < state_.FoundCount)
        registerOrSay(state_, tag, checkedAt(state_.FoundIndex, row));
    state_.ExeFormOpen = false;
    accept();
}

void VerlotEXE::clickCancel()
{
    state_.ExeFormOpen = false;
    reject();
}

} // namespace corvane::verlot
