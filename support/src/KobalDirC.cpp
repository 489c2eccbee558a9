/*
 * Lets the user pick a directory through a drive list and a directory list kept in step. The
 * choice is not returned: dirChange writes it to the shared DirChooserPath at each change, so
 * closing the dialog has nothing left to store. load must run after construction and before the
 * dialog is shown, because it sets both lists from that shared path and remembers it for Escape.
 * The dialog's result code then only tells whether Escape put the old path back.
 */
#include "corvane/support/KobalDirC.h"

#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/SupportContext.h"
#include "corvane/support/WindowServices.h"

#include "corvane/platform/TwipsLayout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace corvane::support {

KobalDirC::KobalDirC(SupportContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ctx_(ctx)
{
    setObjectName("KobalDirC");
    setWindowTitle("Directory");
    setModal(true);
    setFixedSize(platform::twipsToPixels(5940), platform::twipsToPixels(6765));

    Label1 = platform::makeControl<QLabel>(this, "Label1", {120, 120, 5655, 255},
                                           "Select the directory:");

    Drive1 = platform::makeControl<platform::DriveListBox>(this, "Drive1", {120, 420, 5655, 315});

    Dir1 = platform::makeControl<platform::DirListBox>(this, "Dir1", {120, 840, 5655, 5115});

    LabelDir = platform::makeControl<QLabel>(this, "LabelDir", {120, 6120, 4275, 375});
    LabelDir->setTextFormat(Qt::PlainText);

    CommandOK =
        platform::makeControl<QPushButton>(this, "CommandOK", {4560, 6120, 1215, 375}, "&OK");
    CommandOK->setDefault(true);
    CommandOK->setAutoDefault(true);
    connect(CommandOK, &QPushButton::clicked, this, &QDialog::accept);

    connect(Dir1, &platform::DirListBox::pathChanged, this, &KobalDirC::dirChange);
    connect(Drive1, &platform::DriveListBox::driveChanged, this, &KobalDirC::driveChange);

    platform::centreOnScreen(*this);
}

void KobalDirC::load()
{
    // A copy, because a path change during the calls below runs dirChange, which overwrites the
    // shared value.
    const std::string start = ctx_.lib.DirChooserPath;
    opened_ = start;
    Drive1->setDrive(start);
    // The drive's current directory first, so that a start path that does not exist still
    // leaves the chooser somewhere on its drive.
    if (const char letter = Drive1->driveLetter())
        Dir1->setPath(std::string{letter, ':'});
    Dir1->setPath(start);
    ApplyFont(this);
}

void KobalDirC::dirChange(const QString& path)
{
    LabelDir->setText(path);
    ctx_.lib.DirChooserPath = path.toStdString();
}

void KobalDirC::driveChange(char letter)
{
    // A drive that cannot be read leaves the directory list where it was.
    if (!Dir1->setPath(std::string{letter, ':'}))
        Drive1->setDrive(Dir1->path());
}

// QDialog sends a click on the title bar's close button here, so closing that way keeps the path
// last shown and reports Accepted, just as OK does.
void KobalDirC::reject()
{
    accept();
}

void KobalDirC::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the chooser as a cancel would: the path stays as it was given.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        ctx_.lib.DirChooserPath = opened_;
        // done is called directly because reject is overridden to accept and would report the
        // wrong result.
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvane::support
