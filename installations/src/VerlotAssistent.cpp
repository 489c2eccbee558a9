#include "corvane/verlot/VerlotAssistent.h"

#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/WindowGeometry.h"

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
    fixWindow(*this, 5715, 2250, false);

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    placeTwips(*Picture1, 120, 120, 480, 480);
    Label1 = new QLabel("Before you can use the Corvane, at least one Descent version must be "
                        "registered in the Corvane Configuration.",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    placeTwips(*Label1, 720, 120, 4875, 615);
    Picture2 = new QLabel(this);
    Picture2->setObjectName("Picture2");
    Picture2->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32));
    placeTwips(*Picture2, 120, 840, 480, 480);
    ManualEnter = new QRadioButton("ManualEnter", this);
    ManualEnter->setObjectName("ManualEnter");
    ManualEnter->setChecked(true);
    placeTwips(*ManualEnter, 720, 840, 2400, 255);
    AutoSearch = new QRadioButton("AutoSearch", this);
    AutoSearch->setObjectName("AutoSearch");
    AutoSearch->setEnabled(false);
    placeTwips(*AutoSearch, 720, 1140, 2400, 255);
    CommandOK = new QPushButton("&OK", this);
    CommandOK->setObjectName("CommandOK");
    CommandOK->setDefault(true);
    placeTwips(*CommandOK, 3000, 1680, 1215, 375);
    CommandQuit = new QPushButton("&Quit", this);
    CommandQuit->setObjectName("CommandQuit");
    placeTwips(*CommandQuit, 4380, 1680, 1215, 375);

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
    state_.AssMode = AssEnd;
    done(QDialog::Rejected);
}

void VerlotAssistent::reject()
{
    done(QDialog::Accepted);
}

void VerlotAssistent::keyPressEvent(QKeyEvent* event)
{
    // Escape is the cancel button, "&Quit".
    if (event->key() == Qt::Key_Escape) {
        clickQuit();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvane::verlot
