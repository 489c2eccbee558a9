#include "corvane/support/FrmSplash1.h"

#include "corvane/platform/Line.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/SupportContext.h"

#include "corvane/platform/TwipsLayout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace corvane::support {

namespace {

QLabel* label(QWidget* parent, const QString& name, const platform::TwipsRect& rect,
              const QString& text, double points, bool bold = false)
{
    auto* l = platform::makeControl<QLabel>(parent, name.toStdString(), rect, text);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

constexpr int Width = 7215;
constexpr int Height = 4425;

} // namespace

frmSplash1::frmSplash1(const std::string& productName, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplash1");
    setFixedSize(platform::twipsToPixels(Width), platform::twipsToPixels(Height));
    setFocusPolicy(Qt::StrongFocus);

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(rect());
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setLineWidth(2);

    // Four lines around the texts.
    const int l = 240, t = 240, r = Width - 240, b = Height - 240;
    const int ends[4][4] = {{l, t, r, t}, {r, t, r, b}, {l, b, r, b}, {l, t, l, b}};
    for (int i = 0; i < 4; ++i) {
        Line1[i] = new platform::Line(this);
        Line1[i]->setObjectName(QString("Line1(%1)").arg(i));
        Line1[i]->setLine(ends[i][0], ends[i][1], ends[i][2], ends[i][3]);
    }

    lblCompanyProduct = label(this, "lblCompanyProduct", {480, 360, 6255, 375}, "Corvane", 14);
    const QString name = QString::fromStdString(productName);
    lblProductName[1] = label(this, "lblProductName(1)", {480, 840, 5415, 735}, name, 30, true);
    lblProductName[0] = label(this, "lblProductName(0)", {480, 840, 5415, 735}, name, 30, true);
    QPalette shadow = lblProductName[1]->palette();
    shadow.setColor(QPalette::WindowText, Qt::gray);
    lblProductName[1]->setPalette(shadow);
    lbl32 = label(this, "lbl32", {5940, 840, 795, 735}, "32", 20, true);
    lblPlatform = label(this, "lblPlatform", {480, 1680, 6255, 375}, "for Windows 9x/NT", 12);
    lblVersion = label(this, "lblVersion", {480, 2160, 6255, 255}, {}, 9, true);
    lblLicenseTo = label(this, "lblLicenseTo", {480, 2640, 6255, 255},
                         "Distributed as part of the Corvane suite.", 8);
    lblCredit =
        label(this, "lblCredit", {480, 2940, 6255, 255}, "Made by The Corvane developers.", 8);
    lblCopyright = label(this, "lblCopyright", {480, 3240, 6255, 255},
                         QString::fromUtf8("Corvane \u00a9 The Corvane developers."), 8);
    LabelStatus = label(this, "LabelStatus", {480, 3720, 6255, 255}, {}, 8);

    platform::centreOnScreen(*this);
}

void frmSplash1::load(const SupportContext& ctx)
{
    lblVersion->setText(QString::fromStdString("Version " + ctx.lib.VersionText));
    // Four pixels right and down, under the name, so that it casts a shadow.
    lblProductName[1]->move(lblProductName[0]->pos() + QPoint(4, 4));
    lblProductName[1]->stackUnder(lblProductName[0]);
}

void frmSplash1::setStatus(const std::string& text)
{
    LabelStatus->setText(QString::fromStdString(text));
    LabelStatus->repaint();
}

void frmSplash1::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
    emit unloaded();
}

} // namespace corvane::support
