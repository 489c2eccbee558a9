/*
 * Finds texts in a window that need more room than their control gives them and returns one line
 * for each, or an empty list when no check finds a cut. cutTexts builds a Finder, whose walk lays
 * the window out, goes through its widgets and hands each to the check for its kind. A check
 * measures the text in the control's font against the inner space left for it and calls report,
 * which adds to the shared list. The layout has to be settled before the first measurement,
 * because the sizes of controls are read directly.
 */
#include "corvane/testing/TextRoom.h"

#include "corvane/platform/StatusBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace corvane::testing {

namespace {

// Joins the object names from below the window down to the control, such as Panel/Ok, skipping the
// qt_ names Qt gives its internal widgets. The window itself, or a control with no names on its
// path, is called by its class name.
QString nameOf(const QWidget* control, const QWidget* window)
{
    QStringList parts;
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            parts.prepend(w->objectName());
    if (parts.isEmpty())
        parts << control->metaObject()->className();
    return parts.join('/');
}

// What a button or label shows of a text with mnemonics: "&&" is one ampersand, a single one
// only underlines the next letter.
QString shown(QString text)
{
    // The private-use character holds the place of "&&" while single ampersands are removed: "A&&B
    // &C" becomes "A&B C". Removing first would take both.
    text.replace("&&", QChar(0xE000));
    text.remove('&');
    text.replace(QChar(0xE000), "&");
    return text;
}

// A line's drawn width: its advance, or more where a glyph reaches out of it (italics).
int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int w = 0;
    // A message's "\r\n" breaks the line once.
    for (const QString& line : QString(text).replace("\r\n", "\n").split('\n')) {
        // right() is the last inked column, hence the + 1 below. With an advance of 40 and ink
        // from -1 to 42 the width is max(40, 43) + 1 = 44.
        const QRect inked = metrics.boundingRect(line);
        w = std::max(w, std::max(metrics.horizontalAdvance(line), inked.right() + 1) -
                            std::min(0, inked.left()));
    }
    return w;
}

struct Finder
{
    QWidget* window;
    std::vector<std::string> cuts;

    void report(const QWidget* control, const QString& what, const QString& text, int needs,
                int room)
    {
        cuts.push_back(QString("%1 %2 \"%3\" needs %4 px, has %5")
                           .arg(nameOf(control, window), what, text)
                           .arg(needs)
                           .arg(room)
                           .toStdString());
    }

    void label(QLabel* l)
    {
        const QString text = l->text();
        // Markup is not drawn as written, so its plain width would say nothing about the room
        // needed.
        if (text.isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const QFontMetrics metrics(l->font());
        const QRect room =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // QLabel treats ampersands as mnemonics only when it has a buddy; otherwise they are drawn
        // as they stand.
        const QString drawn = l->buddy() ? shown(text) : text;
        if (l->wordWrap()) {
            // The height of 100000 leaves wrapping practically unlimited downwards, so the result
            // shows the height the text needs; it comes out wider than the room when a single word
            // does not fit.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, drawn);
            if (needed.width() > room.width() || needed.height() > room.height())
                report(l, "text", text, needed.height(), room.height());
            return;
        }
        // Right-aligned, the advance ends at the indent from the edge: a glyph leaning past it
        // is cut at the edge.
        if (QStyle::visualAlignment(l->layoutDirection(), l->alignment()) & Qt::AlignRight) {
            const int indent = std::max(0, l->indent());
            for (const QString& line : QString(drawn).replace("\r\n", "\n").split('\n')) {
                const QRect inked = metrics.boundingRect(line);
                const int advance = metrics.horizontalAdvance(line);
                // With indent 0, an advance of 50 and ink from -2 to 51, the line needs 52 pixels;
                // if that fits, the 2 pixels past the advance still exceed the indent and are
                // reported as the right edge.
                const int needs = indent + advance - std::min(0, inked.left());
                if (needs > room.width())
                    report(l, "text", text, needs, room.width());
                else if (inked.right() + 1 - advance > indent)
                    report(l, "right edge", text, inked.right() + 1 - advance, indent);
            }
            return;
        }
        const int needs = widestLine(metrics, drawn);
        if (needs > room.width())
            report(l, "text", text, needs, room.width());
    }

    void button(QAbstractButton* b)
    {
        if (b->text().isEmpty() || qobject_cast<QToolButton*>(b))
            return;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(b))
            return;
        // The style's contents rectangle already leaves out borders and the check or radio mark,
        // so just the icon with a gap of 4 pixels is taken off below.
        int room = b->style()->subElementRect(contents, &option, b).width();
        if (!b->icon().isNull())
            room -= b->iconSize().width() + 4;
        const int needs = widestLine(QFontMetrics(b->font()), shown(b->text()));
        if (needs > room)
            report(b, "caption", b->text(), needs, room);
    }

    void frame(QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        // The label's left offset is kept free on both sides: a frame 200 wide with the label at 9
        // has room for 182.
        const int room = g->width() - 2 * std::max(0, label.left());
        const int needs = QFontMetrics(g->font()).horizontalAdvance(shown(g->title()));
        if (needs > room)
            report(g, "caption", g->title(), needs, room);
    }

    void statusBar(platform::StatusBar* bar)
    {
        const QFontMetrics metrics(bar->font());
        for (int i = 1; i <= bar->panelCount(); ++i) {
            const QRect r = bar->panelRect(i);
            if (r.isEmpty() || bar->text(i).isEmpty())
                continue;
            // Three pixels inside the panel on either side, the picture before the text.
            int room = r.width() - 6;
            // A panel 100 pixels wide has 94 for its text, or 75 beside a picture: 16 for the
            // picture and 3 for the gap.
            if (!bar->picture(i).isNull())
                room -= 16 + 3;
            const int needs = metrics.horizontalAdvance(bar->text(i));
            if (needs > room)
                report(bar, QString("panel %1").arg(i), bar->text(i), needs, room);
        }
    }

    void headers(QHeaderView* header)
    {
        if (!header || header->isHidden() || !header->model())
            return;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString text = header->model()->headerData(c, header->orientation()).toString();
            if (text.isEmpty())
                continue;
            const int needs = header->sectionSizeHint(c);
            if (needs > header->sectionSize(c))
                report(header->parentWidget(), QString("header %1").arg(c), text, needs,
                       header->sectionSize(c));
        }
    }

    // Every row the user can reach by scrolling, each shown column: the delegate's size of the
    // cell (text in the cell's font, picture, margins) against the cell's rectangle.
    void cells(QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        auto* tree = qobject_cast<QTreeView*>(view);
        auto* table = qobject_cast<QTableView*>(view);
        auto* list = qobject_cast<QListView*>(view);
        // walk also hands over header views, which are QAbstractItemViews themselves; none of the
        // three casts fits them, so they end here.
        if (!tree && !table && !list)
            return;
        if (!list)
            headers(tree ? tree->header() : table->horizontalHeader());
        // An icon's name wraps below its picture: it must fit the item's height too.
        const bool wraps = list && list->viewMode() == QListView::IconMode;
        const auto check = [&](const QModelIndex& index) {
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                return;
            // visualRect also gives the size of rows scrolled out of sight, so nothing has to be
            // scrolled to be measured.
            const QSize room = view->visualRect(index).size();
            const QSize needs = view->sizeHintForIndex(index);
            const QString where = QString("cell %1,%2").arg(index.row()).arg(index.column());
            if (needs.width() > room.width())
                report(view, where, text, needs.width(), room.width());
            else if (wraps && needs.height() > room.height())
                report(view, where + " height", text, needs.height(), room.height());
        };
        if (list) {
            for (int r = 0; r < model->rowCount(list->rootIndex()); ++r)
                if (!list->isRowHidden(r))
                    check(model->index(r, list->modelColumn(), list->rootIndex()));
            return;
        }
        if (table) {
            for (int r = 0; r < model->rowCount(); ++r) {
                if (table->isRowHidden(r))
                    continue;
                for (int c = 0; c < model->columnCount(); ++c)
                    if (!table->isColumnHidden(c))
                        check(model->index(r, c));
            }
            return;
        }
        // indexBelow steps through expanded rows, so children of a closed branch are not measured.
        // An empty model gives an invalid first index and the loop does not start.
        for (QModelIndex i = model->index(0, 0); i.isValid(); i = tree->indexBelow(i))
            for (int c = 0; c < model->columnCount(i.parent()); ++c)
                if (!tree->isColumnHidden(c))
                    check(i.siblingAtColumn(c));
    }

    void walk()
    {
        // Laid out as the screen shows it before anything is measured: the grab gives a window
        // never shown its pending moves and resizes, where the fitter fits each placed control,
        // and the events after it run the fits that changed texts asked for.
        (void)window->grab();
        QApplication::processEvents();
        // Collected after the events have run, since they may create or delete widgets.
        // findChildren leaves out the window itself, so it is added in front.
        QList<QWidget*> all = window->findChildren<QWidget*>();
        all.prepend(window);
        for (QWidget* w : all) {
            // isVisibleTo asks whether a control would show if the window did, which works for a
            // window never shown. The window itself is exempt because it may be hidden.
            if (!w->isVisibleTo(window) && w != window)
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                button(b);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                frame(g);
            else if (auto* s = qobject_cast<platform::StatusBar*>(w))
                statusBar(s);
            else if (auto* v = qobject_cast<QAbstractItemView*>(w))
                cells(v);
        }
    }
};

} // namespace

std::vector<std::string> cutTexts(QWidget& window)
{
    Finder finder{&window, {}};
    finder.walk();
    return finder.cuts;
}

} // namespace corvane::testing
