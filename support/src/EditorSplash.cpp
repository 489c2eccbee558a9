#include "corvane/support/EditorSplash.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/SupportContext.h"
#include "corvane/support/WindowServices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace corvane::support {

using platform::checkedAt;

namespace {

constexpr int ClientWidth = 7350;
constexpr int ClientHeight = 4215;

enum Align
{
    Right,
    Centre,
};

QLabel* label(QWidget* parent, const char* name, const platform::TwipsRect& r, const QString& text,
              platform::FontDescription font, QColor colour, Align align, bool autoSize)
{
    auto* l = platform::makeControl<QLabel>(parent, name, r, font, text);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    l->setAlignment((align == Right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop);
    l->setWordWrap(align == Centre && !autoSize);
    if (colour.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    if (autoSize) {
        // A right-aligned label that sizes itself keeps its right edge.
        const int right = l->x() + l->width();
        l->adjustSize();
        l->move(right - l->width(), l->y());
    }
    return l;
}

} // namespace

EditorSplashDesign modelEditorSplashDesign()
{
    EditorSplashDesign d;
    d.productName = "TRELLON";
    d.productColour = QColor(224, 224, 224);
    d.companyColour = QColor(255, 255, 255);
    d.platformText = "for Windows 95/NT";
    d.credits = {"Polygon models for Descent 2", "Views, tools and POL files",
                 "Textured preview by QUIB", "Thanks to every mission builder"};
    d.background = {QColor(20, 30, 70), QColor(70, 100, 160), QColor(170, 190, 220)};
    return d;
}

EditorSplashDesign texturingViewerSplashDesign()
{
    EditorSplashDesign d;
    d.productName = "GLIMRA";
    d.productLeft = 4095;
    d.productWidth = 3090;
    d.productColour = QColor(0, 0, 255);
    d.companyColour = QColor(255, 0, 0);
    d.textColour = QColor(255, 255, 0);
    d.creditsColoured = true;
    d.platformText = "for Windows 9x/NT";
    d.platformLeft = 4725;
    d.platformWidth = 2400;
    d.credits = {"", "Texture alignment for Descent 2 models", "Patched in place, byte for byte",
                 "Thanks to every mission builder"};
    // A dark stone field warming towards the name.
    d.background = {QColor(30, 20, 15), QColor(90, 55, 30), QColor(160, 110, 60)};
    return d;
}

EditorSplash::EditorSplash(const EditorSplashDesign& design, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      background_(design.background)
{
    setObjectName("frmSplash1");
    setFixedSize(platform::twipsToPixels(ClientWidth), platform::twipsToPixels(ClientHeight));
    setFocusPolicy(Qt::StrongFocus);
    const QColor text = design.textColour;
    const int ends[4][4] = {{120, 120, 7200, 120},
                            {7200, 120, 7200, 4080},
                            {120, 4080, 7200, 4080},
                            {120, 120, 120, 4080}};
    for (int i = 0; i < 4; ++i) {
        checkedAt(Line, i) = new platform::Line(this);
        checkedAt(Line, i)->setObjectName(QString("Line%1").arg(i + 1));
        checkedAt(Line, i)->setLine(ends[i][0], ends[i][1], ends[i][2], ends[i][3]);
        checkedAt(Line, i)->setBorderColor(Qt::white);
    }
    const QString product = QString::fromStdString(design.productName);
    lblLicenseTo = label(this, "lblLicenseTo", {240, 240, 6855, 255},
                         QStringLiteral("Made by the Corvane developers"), {.points = 8.25}, text,
                         Right, false);
    lblCompanyProduct =
        label(this, "lblCompanyProduct", {3960, 720, 3090, 435}, QStringLiteral("Corvane"),
              {.points = 18, .bold = true, .italic = true}, design.companyColour, Right, true);
    lblProductName[1] =
        label(this, "lblProductName(1)", {design.productLeft, 1020, design.productWidth, 780},
              product, {.points = 32.25, .bold = true}, QColor(0, 0, 0), Right, true);
    lblProductName[0] =
        label(this, "lblProductName(0)", {design.productLeft, 960, design.productWidth, 780},
              product, {.points = 32.25, .bold = true}, design.productColour, Right, true);
    Label1 = label(this, "Label1", {6360, 1200, 855, 735}, QStringLiteral("32"),
                   {.family = SerifFont, .points = 21.75, .bold = true},
                   text.isValid() ? text : QColor(0, 0, 255), Right, false);
    lblPlatform =
        label(this, "lblPlatform", {design.platformLeft, 1680, design.platformWidth, 345},
              QString::fromStdString(design.platformText), {.points = 14.25}, text, Right, true);
    lblVersion = label(this, "lblVersion", {6540, 2100, 600, 210}, QStringLiteral("Version"),
                       {.points = 9}, text, Right, true);
    lblCopyright =
        label(this, "lblCopyright", {4920, 2880, 2415, 915},
              QString::fromUtf8("Copyright \u00a9 the Corvane developers. Free software."),
              {.points = 8.25}, text, Centre, false);
    for (int i = 0; i < 4; ++i) {
        // Label2 is black in both programs; Label4 (or Label3 to Label5) takes the text colour.
        const bool coloured = i == 2 || (design.creditsColoured && i > 0);
        checkedAt(Label2to5, i) = label(this, platform::arrayName("Label", i + 2).c_str(),
                                        {240, 3120 + i * 120, 4215, i == 2 ? 135 : 255},
                                        QString::fromStdString(checkedAt(design.credits, i)),
                                        {.family = SmallFont, .points = 6},
                                        coloured ? text : QColor(0, 0, 0), Centre, false);
    }
    // Labels 2 to 5 are plain names, not an array.
    for (int i = 0; i < 4; ++i)
        checkedAt(Label2to5, i)->setObjectName(QString("Label%1").arg(i + 2));
    lblWarning = label(this, "lblWarning", {240, 3840, 6855, 315}, QString(), {.points = 8.25},
                       text, Centre, false);
    // A press on a label stays with the label; only the window's own surface closes it.
    for (auto* l : findChildren<QLabel*>())
        l->installEventFilter(this);
    platform::centreOnScreen(*this);
}

bool EditorSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched))
        return true;
    return QWidget::eventFilter(watched, event);
}

void EditorSplash::load(const SupportContext& ctx)
{
    const auto right = lblVersion->x() + lblVersion->width();
    lblVersion->setText(QString::fromStdString("Version " + ctx.lib.VersionText));
    lblVersion->adjustSize();
    lblVersion->move(right - lblVersion->width(), lblVersion->y());
    // The shadow lies four pixels right of and below the name.
    lblProductName[1]->move(lblProductName[0]->x() + 4, lblProductName[0]->y() + 4);
    SetTopmost(this, true);
}

void EditorSplash::paintEvent(QPaintEvent*)
{
    // The background picture, drawn from the program's colours.
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, background_[0]);
    g.setColorAt(0.6, background_[1]);
    g.setColorAt(1, background_[2]);
    p.fillRect(rect(), g);
}

void EditorSplash::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty())
        close();
}

void EditorSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

void loadEditorErrorBox(const SupportContext& ctx, KobalEMsg& box)
{
    box.ErrorHeader->setText(QString::fromStdString(" " + ctx.lib.ErrHeader));
    ApplyFont(&box);
}

} // namespace corvane::support
