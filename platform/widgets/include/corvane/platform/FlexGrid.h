#pragma once
// VB's MSFlexGrid as the element field editor uses it: rows and columns counted as the original
// counts them (row 0 the fixed header row, shown bold where asked; the first FixedCols columns
// grey and never current), texts by TextMatrix, rows hidden by a height of 0, a current cell
// (Row, Col) whose every change, also from code, raises enterCell, the current cell's rectangle
// (CellLeft/Top/Width/Height, twips in the grid) to lay an edit box or a button over it, and
// whether a row or column is in view. Keys raise keyDown with Windows key codes and, for keys
// that type a character (Enter 13, Esc 27, space 32 included), keyPress with its code instead
// of a search; arrows and page keys move the current cell. The grid itself never edits. A
// column is as wide as its widest text when that is wider than the width the window gives it,
// and keeps a width the user dragged; the grid scrolls sideways.
//
//   FlexGrid grid(window);
//   grid.setCols(2); grid.setFixedCols(1);
//   grid.setColWidthTwips(0, 3000); grid.setColWidthTwips(1, 3000);
//   grid.setTextMatrix(0, 0, "Item"); grid.setCellFontBold(0, 0, true);
//   int r = grid.addRow({"  flags", "3"});
//   grid.setRowHeightTwips(r, 0);                    // hidden
//   grid.setRow(1); grid.setCol(1);                  // raises enterCell
//   QRect cell = grid.cellRectTwips();               // where the edit box goes
#include <QTableWidget>

namespace corvane::platform {

class ColumnFit;

class FlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Rows including the fixed header row: setRows(1) leaves the header alone.
    void setRows(int rows);
    int rows() const { return rowCount() + 1; }
    void setCols(int cols);
    int cols() const { return columnCount(); }
    void setFixedCols(int fixedCols);
    int fixedCols() const { return fixedCols_; }

    // Appends a row with these texts, returns its number (1 for the first row under the header).
    int addRow(const QStringList& texts);
    // Every text emptied (the header's too), the rows kept.
    void clearTexts();

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    void setCellFontBold(int row, int col, bool bold);
    bool cellFontBold(int row, int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);

    int rowHeightTwips(int row) const;
    // 0 hides the row; any other height shows it at that height.
    void setRowHeightTwips(int row, int twips);
    int colWidthTwips(int col) const;
    // The least width: wider texts widen the column.
    void setColWidthTwips(int col, int twips);

    int row() const; // 0 when there is no current cell
    int col() const;
    void setRow(int row);
    void setCol(int col);

    // The current cell (CellLeft, CellTop, CellWidth, CellHeight), twips within the grid.
    QRect cellRectTwips() const;
    // Shown in the grid's visible area now (a hidden row never is).
    bool rowIsVisible(int row) const;
    bool colIsVisible(int col) const;
    // Redraw off: the grid paints nothing until it is switched on again.
    void setRedraw(bool on);

signals:
    void enterCell();
    void keyDown(int keyCode, int shift);
    void keyPress(int keyAscii);
    void dblClick();
    void mouseMove(int button, int shift, double xTwips, double yTwips);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col, bool create);
    void styleFixed(int tableRow);
    bool validCell(int row, int col) const;

    ColumnFit* fit_ = nullptr;
    int fixedCols_ = 0;
    int defaultHeightTwips_ = 0;
};

} // namespace corvane::platform
