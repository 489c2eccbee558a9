/*
 * Builds and paints the frameless start window, which closes on a key that types text or on a
 * press on its bare surface. The constructor lays out lines and labels from twips rectangles and
 * filters presses on the labels. load comes afterwards: it writes the version text, sets the
 * product name's shadow in place and makes the window topmost. A separate helper puts the header
 * and font into the error box from the same support context.
 */
#include "corvane/trellon/ui/EditorSplash.h"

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

namespace corvane::trellon::ui {

namespace {

// Client size in twips, converted to pixels for the fixed window size; the label rectangles below
// use the same unit.
constexpr int ClientWidth = 7350;
constexpr int ClientHeight = 4215;

enum Align
{
    Right,
    Centre,
};

// Makes a label in one of two styles. Text wraps in centred labels that keep their rectangle;
// autoSize is meant for right-aligned ones, because it holds the right edge still.
QLabel* label(QWidget* parent, const char* name, const platform::TwipsRect& r, const char* text,
              platform::FontSpec font, QColor colour, Align align, bool autoSize)
{
    auto* l = platform::makeControl<QLabel>(parent, name, r, font, QString::fromUtf8(text));
    l->setTextFormat(Qt::PlainText);
    // The labels have to receive presses themselves, or eventFilter would never see them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    l->setAlignment((align == Right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop);
    l->setWordWrap(align == Centre && !autoSize);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    if (autoSize) {
        // A right-aligned label that sizes itself keeps its right edge.
        const int right = l->x() + l->width();
        // The right edge is taken before the width changes: a label at x 280 and 200 wide that
        // shrinks to 150 moves to x 330.
        l->adjustSize();
        l->move(right - l->width(), l->y());
    }
    return l;
}

} // namespace

frmSplash1::frmSplash1(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash1");
    setFixedSize(platform::twipsToPixels(ClientWidth), platform::twipsToPixels(ClientHeight));
    setFocusPolicy(Qt::StrongFocus);
    const QColor text(0, 0, 0);
    // The four sides of the white frame in the order top, right, bottom, left, each given by its
    // two end points.
    const int ends[4][4] = {{120, 120, 7200, 120},
                            {7200, 120, 7200, 4080},
                            {120, 4080, 7200, 4080},
                            {120, 120, 120, 4080}};
    for (int i = 0; i < 4; ++i) {
        Line[static_cast<std::size_t>(i)] = new platform::Line(this);
        Line[static_cast<std::size_t>(i)]->setObjectName(QString("Line%1").arg(i + 1));
        Line[static_cast<std::size_t>(i)]->setLine(ends[i][0], ends[i][1], ends[i][2], ends[i][3]);
        Line[static_cast<std::size_t>(i)]->setBorderColor(Qt::white);
    }
    using platform::FontSpec;
    lblLicenseTo = label(this, "lblLicenseTo", {240, 240, 6855, 255},
                         "Made by the Corvane developers", {.points = 8.25}, text, Right, false);
    lblCompanyProduct =
        label(this, "lblCompanyProduct", {3960, 720, 3090, 435}, "Corvane",
              {.points = 18, .bold = true, .italic = true}, QColor(255, 255, 255), Right, true);
    // Entry 1 is the dark shadow. It is created before the light entry 0 so that it lies beneath
    // it, as later siblings are stacked on top in Qt.
    lblProductName[1] = label(this, "lblProductName(1)", {3615, 1020, 3570, 780}, "TRELLON",
                              {.points = 32.25, .bold = true}, QColor(0, 0, 0), Right, true);
    lblProductName[0] = label(this, "lblProductName(0)", {3615, 960, 3570, 780}, "TRELLON",
                              {.points = 32.25, .bold = true}, QColor(224, 224, 224), Right, true);
    Label1 = label(this, "Label1", {6360, 1200, 855, 735}, "32",
                   {.family = SerifFont, .points = 21.75, .bold = true}, QColor(0, 0, 255), Right,
                   false);
    lblPlatform = label(this, "lblPlatform", {4710, 1680, 2415, 345}, "for Windows 95/NT",
                        {.points = 14.25}, text, Right, true);
    lblVersion = label(this, "lblVersion", {6540, 2100, 600, 210}, "Version", {.points = 9}, text,
                       Right, true);
    lblCopyright = label(this, "lblCopyright", {4920, 2880, 2415, 915},
                         "Copyright \u00a9 the Corvane developers. Free software.",
                         {.points = 8.25}, text, Centre, false);
    static constexpr const char* Credits[4] = {
        "Polygon models for Descent 2", "Views, tools and POL files", "Textured preview by QUIB",
        "Thanks to every mission builder"};
    // Slot i holds the label named i + 2. The lines start 120 twips apart, at 3120, 3240, 3360 and
    // 3480.
    for (int i = 0; i < 4; ++i)
        Label2to5[static_cast<std::size_t>(i)] = label(
            this, platform::arrayName("Label", i + 2).c_str(),
            {240, 3120 + i * 120, 4215, i == 2 ? 135 : 255}, Credits[i],
            {.family = SmallFont, .points = 6}, i == 2 ? text : QColor(0, 0, 0), Centre, false);
    // Labels 2 to 5 are plain names, not an array.
    for (int i = 0; i < 4; ++i)
        Label2to5[static_cast<std::size_t>(i)]->setObjectName(QString("Label%1").arg(i + 2));
    // New labels belong before the loop below, since findChildren returns just the labels that
    // exist when it runs.
    lblWarning = label(this, "lblWarning", {240, 3840, 6855, 315}, "", {.points = 8.25}, text,
                       Centre, false);
    // A press on a label stays with the label; only the window's own surface closes it.
    for (auto* l : findChildren<QLabel*>())
        l->installEventFilter(this);
    platform::centreOnScreen(*this);
}

bool frmSplash1::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the press here. Without it the label would leave the press unhandled, Qt
    // would pass it to the window, and mousePressEvent would close it.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Needs the library values in the context to be filled in, because the version text is taken from
// them.
void frmSplash1::load(const support::SupportContext& ctx)
{
    // The edge is remembered before the new text changes the width, so that the label grows to the
    // left and stays in line with the others.
    const auto right = lblVersion->x() + lblVersion->width();
    lblVersion->setText(QString::fromStdString("Version " + ctx.lib.VersionText));
    lblVersion->adjustSize();
    lblVersion->move(right - lblVersion->width(), lblVersion->y());
    // The shadow lies four pixels right of and below the name.
    lblProductName[1]->move(lblProductName[0]->x() + 4, lblProductName[0]->y() + 4);
    support::SetTopmost(this, true);
}

void frmSplash1::paintEvent(QPaintEvent*)
{
    // The background picture: a night-blue field brightening towards the name.
    QPainter p(this);
    // Runs from the top left to the bottom right corner, with the middle colour at 60 percent of
    // the way.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(20, 30, 70));
    g.setColorAt(0.6, QColor(70, 100, 160));
    g.setColorAt(1, QColor(170, 190, 220));
    p.fillRect(rect(), g);
}

void frmSplash1::keyPressEvent(QKeyEvent* event)
{
    // Keys that produce no text, such as Shift or the arrow keys, leave the window open.
    if (!event->text().isEmpty())
        close();
}

void frmSplash1::mousePressEvent(QMouseEvent*)
{
    close();
}

// Prepares the box and does not show it. The header gets one leading space, and the font is
// applied to the whole box.
void loadEditorErrorBox(const support::SupportContext& ctx, support::KobalEMsg& box)
{
    box.ErrorHeader->setText(QString::fromStdString(" " + ctx.lib.ErrHeader));
    support::ApplyFont(&box);
}

} // namespace corvane::trellon::ui
