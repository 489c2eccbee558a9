/*
 * Puts a grid whose row 0 is the heading row on top of a table widget that keeps its headings
 * apart. Grid row 0 is therefore the horizontal header and grid row n is table row n - 1, a shift
 * made in each method that takes or returns a grid row. Columns are numbered alike in both. Sizes
 * and positions cross the interface in twips and are pixels inside. styleFixed creates the items
 * of a row and marks its leading fixedCols_ cells, so it has to run whenever rows, columns or that
 * count change.
 */
#include "corvane/platform/FlexGrid.h"

#include "ColumnFit.h"

#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace corvane::platform {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Without tracking, mouseMoveEvent would come just while a button is held.
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The original's rows are as high as their text (240 twips at 8 points), not Qt's 30 pixels.
    verticalHeader()->setMinimumSectionSize(1);
    // The same sum as in changeEvent; keep the two alike, or the row height would jump at the
    // first font change.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Reads the height set just above, so it has to come after it.
    defaultHeightTwips_ = pixelsToTwips(verticalHeader()->defaultSectionSize());
    fit_ = new ColumnFit(this, horizontalHeader());
    fit_->setModel(model());
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int currentRow, int currentColumn, int, int) {
                // A fixed column is never current: the cell beside it is.
                if (currentRow >= 0 && currentColumn >= 0 && currentColumn < fixedCols_ &&
                    fixedCols_ < columnCount()) {
                    // This runs the handler again with the allowed column, and that inner call
                    // emits enterCell; returning here keeps it to one signal. If all columns are
                    // fixed there is nowhere to go and the cell stays current.
                    setCurrentCell(currentRow, fixedCols_);
                    return;
                }
                if (currentRow >= 0)
                    emit enterCell();
            });
}

FlexGrid::~FlexGrid()
{
    // The grid's own model goes with its children and says so: nothing is measured then.
    fit_->setModel(nullptr);
}

// The count includes the heading row: setRows(5) makes 4 table rows, and 0 or 1 makes none. Just
// the added rows need styling.
void FlexGrid::setRows(int rows)
{
    const int old = rowCount();
    setRowCount(std::max(0, rows - 1));
    for (int r = old; r < rowCount(); ++r)
        styleFixed(r);
}

// Existing headings keep their items. All rows are styled again because new columns have no items
// yet.
void FlexGrid::setCols(int cols)
{
    setColumnCount(std::max(0, cols));
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    for (int r = 0; r < rowCount(); ++r)
        styleFixed(r);
}

void FlexGrid::setFixedCols(int fixedCols)
{
    fixedCols_ = std::max(0, fixedCols);
    for (int r = 0; r < rowCount(); ++r)
        styleFixed(r);
}

// Fills gaps with empty items and sets background and flags by column; texts and fonts are left
// alone.
void FlexGrid::styleFixed(int tableRow)
{
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* i = item(tableRow, c);
        if (!i) {
            i = new QTableWidgetItem(QString());
            setItem(tableRow, c, i);
        }
        if (c < fixedCols_) {
            i->setBackground(palette().brush(QPalette::Button));
            i->setFlags(Qt::ItemIsEnabled);
        } else {
            // An empty value takes away the button colour of a cell that was fixed before, so the
            // view's normal background shows again.
            i->setData(Qt::BackgroundRole, QVariant());
            i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
}

// Returns the grid row, one more than the table row: the first row added to an empty grid is 1.
// Surplus texts are dropped.
int FlexGrid::addRow(const QStringList& texts)
{
    const int tableRow = rowCount();
    insertRow(tableRow);
    // insertRow leaves the cells without items, so this must come before setText below.
    styleFixed(tableRow);
    for (int c = 0; c < std::min<int>(texts.size(), columnCount()); ++c)
        item(tableRow, c)->setText(texts[c]);
    return tableRow + 1;
}

// Empties headings and cells but keeps their items, so fonts, flags and fixed colours survive.
void FlexGrid::clearTexts()
{
    for (int c = 0; c < columnCount(); ++c) {
        if (QTableWidgetItem* h = horizontalHeaderItem(c))
            h->setText(QString());
        for (int r = 0; r < rowCount(); ++r)
            if (QTableWidgetItem* i = item(r, c))
                i->setText(QString());
    }
    // A cleared grid is filled anew: its columns narrow to what the new texts need.
    fit_->refit();
}

bool FlexGrid::validCell(int row, int col) const
{
    return row >= 0 && row < rows() && col >= 0 && col < columnCount();
}

// Gives the item behind a grid cell, or null outside the grid. With create set, a missing item is
// made first; for a table row that means styling the whole row, so the new items get the right
// flags.
QTableWidgetItem* FlexGrid::cell(int row, int col, bool create)
{
    if (!validCell(row, col))
        return nullptr;
    if (row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (!h && create) {
            h = new QTableWidgetItem(QString());
            setHorizontalHeaderItem(col, h);
        }
        return h;
    }
    QTableWidgetItem* i = item(row - 1, col);
    if (!i && create) {
        styleFixed(row - 1);
        i = item(row - 1, col);
    }
    return i;
}

// Reads without creating items; a missing one counts as empty text.
QString FlexGrid::textMatrix(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const QTableWidgetItem* i = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return i ? i->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* i = cell(row, col, true))
        i->setText(text);
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (QTableWidgetItem* i = cell(row, col, true)) {
        // Starts from the grid's font, so any other font set on the item is replaced.
        QFont f = font();
        f.setBold(bold);
        i->setFont(f);
    }
}

bool FlexGrid::cellFontBold(int row, int col) const
{
    if (!validCell(row, col))
        return false;
    const QTableWidgetItem* i = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return i && i->font().bold();
}

// Reaches the table rows present at the call; the heading keeps its own alignment.
void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* i = item(r, col))
            i->setTextAlignment(alignment | Qt::AlignVCenter);
}

int FlexGrid::rowHeightTwips(int row) const
{
    if (row == 0)
        return pixelsToTwips(horizontalHeader()->height());
    if (row < 1 || row >= rows())
        return 0;
    // A hidden row reports 0, the counterpart of setRowHeightTwips, where 0 or less hides it.
    return isRowHidden(row - 1) ? 0 : pixelsToTwips(rowHeight(row - 1));
}

void FlexGrid::setRowHeightTwips(int row, int twips)
{
    if (row < 1 || row >= rows())
        return;
    if (twips <= 0) {
        setRowHidden(row - 1, true);
        return;
    }
    // The lower bound keeps a small positive height from rounding to no pixels.
    setRowHeight(row - 1, std::max(1, twipsToPixels(twips)));
    setRowHidden(row - 1, false);
}

int FlexGrid::colWidthTwips(int col) const
{
    return pixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    fit_->setLeastWidth(col, twipsToPixels(twips));
}

int FlexGrid::row() const
{
    // No current cell gives 0, the number of the heading row, which itself can never be current.
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

int FlexGrid::col() const
{
    return std::max(0, currentColumn());
}

void FlexGrid::setRow(int row)
{
    if (row < 1 || row >= rows())
        return;
    // Keeps the column but steps over fixed ones: with one fixed column and column 0, the cell in
    // column 1 becomes current. If all are fixed, column 0 is the lower limit.
    setCurrentCell(row - 1, std::max(col(), fixedCols_ < columnCount() ? fixedCols_ : 0));
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= columnCount() || currentRow() < 0)
        return;
    // A fixed column passes the check above, but the constructor's handler then moves on to the
    // first free one.
    setCurrentCell(currentRow(), col);
}

QRect FlexGrid::cellRectTwips() const
{
    if (currentRow() < 0 || currentColumn() < 0)
        return {};
    const QRect v = visualRect(model()->index(currentRow(), currentColumn()));
    // visualRect counts from the viewport, which begins below the headings; mapping makes the
    // position relative to the whole grid.
    const QPoint at = viewport()->mapTo(this, v.topLeft());
    return {pixelsToTwips(at.x()), pixelsToTwips(at.y()), pixelsToTwips(v.width()),
            pixelsToTwips(v.height())};
}

bool FlexGrid::rowIsVisible(int row) const
{
    if (row == 0)
        return true;
    if (row < 1 || row >= rows() || isRowHidden(row - 1))
        return false;
    const int y = rowViewportPosition(row - 1);
    // A partly shown row counts as visible: 20 pixels high at -10 it ends at 10 and is visible, at
    // -20 it ends at 0 and is not.
    return y + rowHeight(row - 1) > 0 && y < viewport()->height();
}

bool FlexGrid::colIsVisible(int col) const
{
    if (col < 0 || col >= columnCount() || isColumnHidden(col))
        return false;
    const int x = columnViewportPosition(col);
    return x + columnWidth(col) > 0 && x < viewport()->width();
}

void FlexGrid::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // Sent for each key press handled here, ahead of keyPress and of the table's own handling,
    // which moves the current cell.
    emit keyDown(vbKeyCode(event), vbShift(event->modifiers()));
    const int ascii = vbKeyAscii(event);
    // Keys that type are the window's (the grid would search its items with them); Tab stays
    // the focus key.
    if (ascii && ascii != 9 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Typed characters end here; the other keys, Tab and those with Ctrl or Alt go on to the
        // table.
        emit keyPress(ascii);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit dblClick();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    // The event counts from the viewport, while the signal gives positions within the whole grid,
    // as cellRectTwips does.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    emit mouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), pixelsToTwips(at.x()),
                   pixelsToTwips(at.y()));
    QTableWidget::mouseMoveEvent(event);
}

} // namespace corvane::platform
