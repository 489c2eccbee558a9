#include "corvane/platform/TwipsLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

namespace corvane::platform {

namespace {

constexpr double SmallestPoints = 6.0;
constexpr char DesignPoints[] = "corvaneDesignPoints";
constexpr char FittedFor[] = "corvaneFittedFor";

// The text a control shows and the room its style leaves it; false for a control whose text
// is not ours to fit (pictures, rich text, a control a layout sizes).
struct Room
{
    QString text;
    int width = 0;
    int height = 0; // 0: one line per line of text, the height is not checked
    int flags = Qt::TextShowMnemonic;
    // Right-aligned: a glyph leaning past the advance is drawn inside the label's indent.
    bool leanInside = false;
};

bool roomOf(QWidget* w, Room& room)
{
    if (const QWidget* parent = w->parentWidget(); !parent || parent->layout())
        return false;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return false;
        const QRect r = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                       -label->margin(), -label->margin());
        room.text = label->text();
        room.width = r.width() - std::max(0, label->indent());
        room.leanInside = !label->wordWrap() &&
                          (QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
                           Qt::AlignRight);
        room.flags = label->buddy() ? Qt::TextShowMnemonic : 0;
        if (label->wordWrap()) {
            room.height = r.height();
            room.flags |= Qt::TextWordWrap;
        }
        return true;
    }
    if (qobject_cast<QToolButton*>(w))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(w))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(w))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(w))
            return false;
        const QRect r = button->style()->subElementRect(contents, &option, button);
        room.text = button->text();
        room.width = r.width() - (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        return true;
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        room.text = box->title();
        // The caption starts where the style puts it and ends as far from the frame's far side.
        room.width = box->width() - 2 * std::max(0, label.left());
        return true;
    }
    return false;
}

// What a line covers when drawn: its advance, or more where a glyph reaches past it (an italic
// header's last letter leans out of the advance and was clipped at a right-aligned edge).
int drawnWidth(const QFontMetrics& metrics, const QString& line)
{
    const QRect inked = metrics.boundingRect(line);
    return std::max(metrics.horizontalAdvance(line), inked.right() + 1) - std::min(0, inked.left());
}

bool fits(const QFont& font, const Room& room)
{
    const QFontMetrics metrics(font);
    if (room.height > 0) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, room.width, 100000), room.flags, room.text);
        return needed.width() <= room.width && needed.height() <= room.height;
    }
    // What the control draws: a mnemonic's ampersand is not drawn, a doubled one once.
    QString shown = room.text;
    if (room.flags & Qt::TextShowMnemonic) {
        shown.replace("&&", QChar(0xE000));
        shown.remove('&');
        shown.replace(QChar(0xE000), "&");
    }
    for (const QString& line : shown.replace("\r\n", "\n").split('\n')) {
        const int width = room.leanInside ? metrics.horizontalAdvance(line) -
                                                std::min(0, metrics.boundingRect(line).left())
                                          : drawnWidth(metrics, line);
        if (width > room.width)
            return false;
    }
    return true;
}

// Fits a control's text when the control is placed or shown, when its text changes (a visible
// control's new text asks its parent for a new layout) and when its font is set from outside:
// the control's own font, or the largest half point below it that fits, down to six points.
// Never while painting: a paint only draws what the control already is.
class TextFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (fitting_ || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FontChange:
            w->setProperty(DesignPoints, QVariant());
            fit(w);
            break;
        case QEvent::Resize:
        case QEvent::Show:
            fit(w);
            break;
        case QEvent::LayoutRequest:
            for (QObject* child : w->children())
                if (child->isWidgetType())
                    fit(static_cast<QWidget*>(child));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // What a fit depends on: the text, the control's size and design size, and the room its
    // settings leave (a label set to wrap after it was fitted on one line is fitted again).
    static QString keyOf(QWidget* w, const Room& room, double design)
    {
        return QString("%1|%2x%3|%4|%5x%6|%7|%8")
            .arg(room.text)
            .arg(w->width())
            .arg(w->height())
            .arg(design)
            .arg(room.width)
            .arg(room.height)
            .arg(room.flags)
            .arg(room.leanInside);
    }
    void fit(QWidget* w)
    {
        Room room;
        if (!roomOf(w, room) || room.text.isEmpty())
            return;
        QVariant design = w->property(DesignPoints);
        if (!design.isValid()) {
            design = w->font().pointSizeF();
            w->setProperty(DesignPoints, design);
        }
        if (w->property(FittedFor).toString() == keyOf(w, room, design.toDouble()))
            return;
        fitting_ = true;
        fitNow(w, room, design.toDouble());
        fitting_ = false;
        // What it was fitted for as it now stands: a wrapped label may have grown to its lines.
        if (roomOf(w, room))
            w->setProperty(FittedFor, keyOf(w, room, design.toDouble()));
    }
    void fitNow(QWidget* w, Room& room, double points)
    {
        // The indent a leaning last glyph needs is the text's room from now on.
        if (keepItsRightEdge(w) && !roomOf(w, room))
            return;
        QFont font = w->font();
        if (points <= 0)
            return;
        font.setPointSizeF(points);
        while (!fits(font, room) && points - 0.5 >= SmallestPoints) {
            points -= 0.5;
            font.setPointSizeF(points);
        }
        if (std::abs(w->font().pointSizeF() - points) >= 0.01)
            w->setFont(font);
        // Measured again in the font the control resolved, in the room its style now leaves.
        Room now;
        while (roomOf(w, now) && !fits(w->font(), now) && points - 0.5 >= SmallestPoints) {
            points -= 0.5;
            font.setPointSizeF(points);
            w->setFont(font);
        }
        growToItsLines(w);
        keepItsRightEdge(w);
    }
    // A right-aligned label ends its text's advance at its edge; a last glyph that leans past
    // the advance (an italic header) is drawn that much further in.
    static bool keepItsRightEdge(QWidget* w)
    {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->wordWrap() ||
            !(QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
              Qt::AlignRight))
            return false;
        const QFontMetrics metrics(label->font());
        int leans = 0;
        for (const QString& line : label->text().replace("\r\n", "\n").split('\n'))
            leans = std::max(leans, metrics.boundingRect(line).right() + 1 -
                                        metrics.horizontalAdvance(line));
        if (leans <= std::max(0, label->indent()))
            return false;
        label->setIndent(leans);
        return true;
    }
    // Our fonts' lines are taller than the original's: a wrapped label whose lines are as wide
    // as its room but still too tall for it at the smallest size grows downward to their height.
    static void growToItsLines(QWidget* w)
    {
        auto* label = qobject_cast<QLabel*>(w);
        Room room;
        if (!label || !label->wordWrap() || !roomOf(w, room) || fits(w->font(), room))
            return;
        const QRect needed = QFontMetrics(w->font()).boundingRect(QRect(0, 0, room.width, 100000),
                                                                  room.flags, room.text);
        if (needed.width() <= room.width && needed.height() > room.height)
            w->resize(w->width(), w->height() + needed.height() - room.height);
    }
    bool fitting_ = false;
};

} // namespace

void fitTextsToTheirRoom()
{
    static QPointer<TextFitter> fitter;
    if (fitter || !qApp)
        return;
    fitter = new TextFitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace corvane::platform
