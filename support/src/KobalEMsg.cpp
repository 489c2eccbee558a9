/*
 * Shows an error as a modal dialog with an icon, a header line and a scrollable message. The
 * constructor builds and styles the controls but puts no error text in them. load copies header
 * and message from the context's library values, so it has to run before the dialog is shown, and
 * again for a new error.
 */
#include "corvane/support/KobalEMsg.h"

#include "corvane/platform/Twips.h"
#include "corvane/support/SupportContext.h"

#include "corvane/platform/TwipsLayout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace corvane::support {

KobalEMsg::KobalEMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("KobalEMsg");
    setWindowTitle("Error");
    setModal(true);
    setFixedSize(platform::twipsToPixels(5145), platform::twipsToPixels(2835));

    Icon = platform::makeControl<QLabel>(this, "Icon", {120, 120, 480, 480});
    // Drawn at the label's own size, so the label must have its place before this.
    Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(Icon->size()));

    ErrorHeader = platform::makeControl<QLabel>(this, "ErrorHeader", {720, 120, 4305, 480});
    ErrorHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Error text may hold angle brackets; as plain text they are shown, not read as markup.
    ErrorHeader->setTextFormat(Qt::PlainText);
    QFont headerFont("Tahoma");
    headerFont.setPointSizeF(15.75);
    headerFont.setBold(true);
    headerFont.setItalic(true);
    ErrorHeader->setFont(headerFont);

    HeaderLine = new QFrame(this);
    HeaderLine->setObjectName("HeaderLine");
    HeaderLine->setFrameShape(QFrame::HLine);
    HeaderLine->setFrameShadow(QFrame::Sunken);
    HeaderLine->setLineWidth(1); // sunken: two pixels
    platform::placeTwips(*HeaderLine, {120, 660, 4905, 30});

    ErrorMessage =
        platform::makeControl<QPlainTextEdit>(this, "ErrorMessage", {240, 840, 4695, 1155});
    ErrorMessage->setReadOnly(true);
    ErrorMessage->setFrameShape(QFrame::NoFrame);
    ErrorMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = ErrorMessage->palette();
    // A text field's base colour would look editable; the button colour lets the read-only message
    // blend into the dialog.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    ErrorMessage->setPalette(palette);
    QFont bodyFont("Tahoma");
    bodyFont.setPointSizeF(8.25);
    ErrorMessage->setFont(bodyFont);

    ButtonOK = platform::makeControl<QPushButton>(this, "ButtonOK", {3810, 2220, 1215, 375}, "&OK");
    ButtonOK->setFont(bodyFont);
    ButtonOK->setDefault(true);
    ButtonOK->setAutoDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);

    platform::centreOnScreen(*this);
}

void KobalEMsg::load(const SupportContext& ctx)
{
    // The blank keeps the right-aligned header off the border.
    ErrorHeader->setText(QString::fromStdString(ctx.lib.ErrHeader + " "));
    ErrorMessage->setPlainText(QString::fromStdString(ctx.lib.ErrMessage));
    // Gives the button the keyboard at once; otherwise the message field could hold the focus and
    // take the keys.
    ButtonOK->setFocus();
}

} // namespace corvane::support
