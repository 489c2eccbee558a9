/*
 * Asks what to do while no Descent version is registered: enter a directory by hand or leave. The
 * answer travels through the shared state_.AssMode, written by the radio buttons and the quit
 * path, and runLoop goes by that rather than by the dialog's result code. The constructor presets
 * the mode, so runLoop finds a new one however the dialog ends.
 */
#include "corvane/verlot/VerlotAssistent.h"

#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace corvane::verlot {

VerlotAssistent::VerlotAssistent(VerlotState& state, QWidget* parent)
    : QDialog(parent), state_(state)
{
    setObjectName("VerlotAssistent");
    setWindowTitle("Verlot");
    platform::fixWindow(*this, 5715, 2250, platform::WindowKind::Dialog);

    Picture1 = platform::makeControl<QLabel>(this, "Picture1", {120, 120, 480, 480});
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    Label1 = platform::makeControl<QLabel>(
        this, "Label1", {720, 120, 4875, 615},
        "Before you can use the Corvane, at least one Descent version must be "
        "registered in the Corvane Configuration.");
    Label1->setWordWrap(true);
    Picture2 = platform::makeControl<QLabel>(this, "Picture2", {120, 840, 480, 480});
    Picture2->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32));
    ManualEnter = platform::makeControl<QRadioButton>(this, "ManualEnter", {720, 840, 2400, 255},
                                                      "ManualEnter");
    ManualEnter->setChecked(true);
    AutoSearch = platform::makeControl<QRadioButton>(this, "AutoSearch", {720, 1140, 2400, 255},
                                                     "AutoSearch");
    // While disabled this choice cannot be clicked, so its handler below stays silent; the search
    // is reached from the main window's CommandAutoSearch.
    AutoSearch->setEnabled(false);
    CommandOK =
        platform::makeControl<QPushButton>(this, "CommandOK", {3000, 1680, 1215, 375}, "&OK");
    CommandOK->setDefault(true);
    CommandQuit =
        platform::makeControl<QPushButton>(this, "CommandQuit", {4380, 1680, 1215, 375}, "&Quit");

    // setChecked above ran before the toggled handlers were connected, so the mode must be set
    // here to match the checked button.
    state_.AssMode = AssManual;
    connect(ManualEnter, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            state_.AssMode = AssManual;
    });
    connect(AutoSearch, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            state_.AssMode = AssAutoSearch;
    });
    connect(CommandOK, &QPushButton::clicked, this, &VerlotAssistent::clickOK);
    connect(CommandQuit, &QPushButton::clicked, this, &VerlotAssistent::clickQuit);
    support::ApplyFont(this);
}

void VerlotAssistent::clickOK()
{
    accept();
}

void VerlotAssistent::clickQuit()
{
    // AssEnd makes runLoop return. done() is called directly because the overridden reject() would
    // carry on with the chosen mode.
    state_.AssMode = AssEnd;
    done(QDialog::Rejected);
}

void VerlotAssistent::reject()
{
    // QDialog turns the title bar's close into reject(). AssMode is left alone, so closing that
    // way goes on like "&OK".
    done(QDialog::Accepted);
}

void VerlotAssistent::keyPressEvent(QKeyEvent* event)
{
    // Escape is the cancel button, "&Quit".
    if (event->key() == Qt::Key_Escape) {
        // Left to QDialog, Escape would call reject() and continue instead of quitting.
        clickQuit();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvane::verlot
