#include "corvane/support/About.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/SupportContext.h"
#include "corvane/support/WindowServices.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/TwipsLayout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

namespace corvane::support {

using platform::checkedAt;

namespace {

constexpr int FrameLeft = 240;
constexpr int FrameTop = 1440;
constexpr int Width = 6735;
constexpr int Height = 4365;

QLabel* label(QWidget* parent, const QString& name, const platform::TwipsRect& rect,
              const QString& text = {})
{
    auto* l = platform::makeControl<QLabel>(parent, name.toStdString(), rect, text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QFrame* frame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    platform::placeTwips(*f, {FrameLeft, FrameTop, 6135, 1815});
    return f;
}

} // namespace

About::About(AboutFill fill, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      fill_(std::move(fill))
{
    openDocument = [](const std::string& address) { OpenDocument(address); };

    setObjectName("About");
    setWindowTitle("About");
    setModal(true);
    resize(platform::twipsToPixels(Width), platform::twipsToPixels(Height));

    Label1 = label(this, "Label1", {240, 120, 4920, 375});
    QFont titleFont = Label1->font();
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    version = label(this, "version", {240, 540, 4920, 255});

    Command2 = platform::makeControl<QPushButton>(this, "Command2", {5280, 120, 1215, 375}, "&OK");
    Command2->setDefault(true);
    connect(Command2, &QPushButton::clicked, this, &QDialog::accept);

    TabStrip1 = platform::makeControl<QTabBar>(this, "TabStrip1", {120, 1020, 6375, 360});
    for (const char* caption : {"Credits", "Images", "Thanks", "Useful related tools"})
        TabStrip1->addTab(caption);
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this](int index) { tabClick(TabStrip1->tabText(index)); });

    FrameCredits = frame(this, "FrameCredits");
    FrameImages = frame(this, "FrameImages");
    for (int i = 0; i < 7; ++i) {
        LabelCr[i] =
            label(FrameCredits, QString("LabelCr(%1)").arg(i), {120, 120 + i * 240, 5895, 240});
        LabelIm[i] =
            label(FrameImages, QString("LabelIm(%1)").arg(i), {120, 120 + i * 240, 5895, 240});
    }
    FrameThanks = frame(this, "FrameThanks");
    LabelThanks = label(FrameThanks, "LabelThanks", {120, 120, 5895, 240},
                        "Special thanks go out to the following people, who helped on this "
                        "project:");
    ThanksList = new QListWidget(FrameThanks);
    ThanksList->setObjectName("ThanksList");
    platform::placeTwips(*ThanksList, {120, 420, 5895, 1275});

    FrameTools = frame(this, "FrameTools");
    for (int i = 0; i < 3; ++i) {
        LabelTo[i] =
            label(FrameTools, QString("LabelTo(%1)").arg(i), {120, 120 + i * 540, 4335, 375});
        InternetLnk[i] = new QPushButton("Go there NOW!", FrameTools);
        InternetLnk[i]->setObjectName(QString("InternetLnk(%1)").arg(i));
        platform::placeTwips(*InternetLnk[i], {4560, 120 + i * 540, 1455, 375});
        connect(InternetLnk[i], &QPushButton::clicked, this, [this, i] { internetLnkClick(i); });
    }

    Picture1 = label(this, "Picture1", {120, 3420, 480, 480});
    Picture1->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Picture1->size()));
    LabelNotice[0] =
        label(this, "LabelNotice(0)", {720, 3420, 5775, 240},
              "Descent is a trademark of its owners; Corvane is not affiliated with them.");
    LabelNotice[1] = label(this, "LabelNotice(1)", {720, 3660, 5775, 240},
                           QString::fromUtf8("Corvane \u00a9 The Corvane developers."));
    for (QLabel* notice : LabelNotice) {
        QFont small = notice->font();
        small.setPointSizeF(7);
        notice->setFont(small);
    }
    hideFrames();
}

void About::hideFrames()
{
    for (QFrame* f : {FrameCredits, FrameImages, FrameThanks, FrameTools}) {
        f->setVisible(false);
        f->move(platform::twipsToPixels(FrameLeft), platform::twipsToPixels(FrameTop));
    }
}

void About::load(const SupportContext& ctx)
{
    const auto& v = ctx.lib;
    resize(width(), platform::twipsToPixels(Height));
    Label1->setText(QString::fromStdString("Corvane for Windows 32 - " + v.ProgramTitle));
    version->setText(QString::fromStdString("Version " + v.VersionText + " - " + v.BuildDate));
    hideFrames();
    {
        const QSignalBlocker block(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    FrameCredits->setVisible(true);
    if (fill_)
        fill_(*this);
    ApplyFont(this);
}

void About::tabClick(const QString& caption)
{
    hideFrames();
    if (caption == "Credits")
        FrameCredits->setVisible(true);
    else if (caption == "Images")
        FrameImages->setVisible(true);
    else if (caption == "Thanks")
        FrameThanks->setVisible(true);
    else if (caption == "Useful related tools")
        FrameTools->setVisible(true);
}

void About::internetLnkClick(int index)
{
    if (index < 0 || index >= static_cast<int>(InternetLnk.size()))
        return;
    const std::string address = tag(checkedAt(InternetLnk, index));
    if (!address.empty() && openDocument)
        openDocument(address);
}

void About::setTag(QPushButton* button, const std::string& address)
{
    if (button)
        button->setProperty("tag", QString::fromStdString(address));
}

std::string About::tag(const QPushButton* button)
{
    return button ? button->property("tag").toString().toStdString() : std::string();
}

void fillAbout(About& about, const AboutTexts& texts)
{
    for (std::size_t i = 0; i < about.LabelCr.size(); ++i)
        about.LabelCr[i]->setText(QString::fromUtf8(texts.credits[i]));
    for (std::size_t i = 0; i < about.LabelIm.size(); ++i)
        about.LabelIm[i]->setText(QString::fromUtf8(texts.imageCredits[i]));
    for (std::size_t i = 0; i < about.LabelTo.size(); ++i) {
        about.LabelTo[i]->setText(QString::fromUtf8(texts.tools[i].line));
        About::setTag(about.InternetLnk[i], texts.tools[i].address);
    }
    for (const char* name : texts.thanks)
        about.ThanksList->addItem(QString::fromUtf8(name));
}

void ShowAbout(const SupportContext& ctx, const AboutFill& fill, QWidget* parent)
{
    About box(fill, parent);
    box.load(ctx);
    platform::dialogs().execWindow(&box, "About");
}

} // namespace corvane::support
