/*
 * Checks a grid that counts its header as row 0 and measures in twips, and a text box that can be
 * laid over the current cell. FieldGrid builds a shown window with a small two-column grid, and
 * the grid tests work on a fresh one each. They move the current cell or send keys, then compare
 * rows, rectangles and signals. The text box tests record the order in which a key passes through
 * keyDown, the filter, keyPress and change.
 */
#include "corvane/platform/FlexGrid.h"
#include "corvane/platform/TextBox.h"
#include "corvane/testing/Waits.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane::platform;

namespace {

// The element editor's grid: item names in the grey fixed column, values beside them, nested
// rows indented by two blanks per level, deeper levels hidden.
struct FieldGrid
{
    // Must be declared before the grid: members are destroyed in reverse order, so the grid leaves
    // its parent first. The other way round the window would delete a child that was not allocated
    // with new.
    QWidget window;
    FlexGrid grid{&window};
    // Counts the enterCell signals raised after the set-up; tests compare differences or the total
    // from here.
    int entries = 0;
    FieldGrid()
    {
        window.resize(500, 400);
        grid.setGeometry(0, 30, 420, 300);
        grid.setCols(2);
        grid.setFixedCols(1);
        grid.setColWidthTwips(0, 3000);
        grid.setColWidthTwips(1, 3000);
        // These become rows 1 to 6, with the length of the name as the value, blanks included:
        // "score" gets 5 and "  bit0" gets 6.
        const QStringList names{"model_num", "flags", "  bit0", "  bit1", "    deep", "score"};
        for (const QString& n : names)
            grid.addRow({n, QString::number(n.size())});
        grid.setTextMatrix(0, 0, "Item");
        grid.setTextMatrix(0, 1, "Value");
        grid.setCellFontBold(0, 0, true);
        grid.setCellFontBold(0, 1, true);
        // Starts below the header and hides rows 3, 4 and 5, whose names begin with a blank.
        for (int r = 1; r < grid.rows(); ++r)
            if (grid.textMatrix(r, 0).startsWith(' '))
                grid.setRowHeightTwips(r, 0);
        window.show();
        // An ASSERT would need to return from the function, which a constructor does not allow, so
        // this one merely records the failure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
        // Connected last, so that cells entered while the grid is being filled do not count.
        QObject::connect(&grid, &FlexGrid::enterCell, [this] { ++entries; });
    }
};

} // namespace

TEST(FlexGrid, CountsRowsWithTheHeaderAndReadsItsTexts)
{
    FieldGrid f;
    EXPECT_EQ(f.grid.rows(), 7);
    EXPECT_EQ(f.grid.cols(), 2);
    EXPECT_EQ(f.grid.textMatrix(0, 1), "Value");
    EXPECT_TRUE(f.grid.cellFontBold(0, 1));
    EXPECT_FALSE(f.grid.cellFontBold(1, 1));
    EXPECT_EQ(f.grid.textMatrix(3, 0), "  bit0");
    EXPECT_EQ(f.grid.textMatrix(6, 1), "5");
    // Row 7 and column 2 lie just past the end: reading there gives an empty text, and writing
    // beyond the end changes nothing.
    EXPECT_EQ(f.grid.textMatrix(7, 0), "");
    EXPECT_EQ(f.grid.textMatrix(1, 2), "");
    f.grid.setTextMatrix(9, 0, "ignored");
    EXPECT_EQ(f.grid.colWidthTwips(1), 3000);
    // 15 twips make a pixel, so 3000 twips are 200 pixels.
    EXPECT_EQ(f.grid.horizontalHeader()->sectionSize(0), 200);
    f.grid.setRows(3);
    EXPECT_EQ(f.grid.rows(), 3);
    // The header texts go as well, not just the rows below.
    f.grid.clearTexts();
    EXPECT_EQ(f.grid.textMatrix(0, 0), "");
    EXPECT_EQ(f.grid.textMatrix(2, 0), "");
}

TEST(FlexGrid, ARowOfHeightZeroIsHiddenUntilItGetsAHeightAgain)
{
    FieldGrid f;
    const int height = f.grid.rowHeightTwips(1);
    EXPECT_GT(height, 0);
    const struct
    {
        int row;
        bool shown;
    } rows[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(f.grid.rowHeightTwips(r.row) > 0, r.shown);
        EXPECT_EQ(f.grid.rowIsVisible(r.row), r.shown);
    }
    // Showing "  bit0" again must leave "    deep" in row 5 hidden, as each row keeps its own
    // height.
    f.grid.setRowHeightTwips(3, f.grid.rowHeightTwips(2)); // expanding shows the direct child
    EXPECT_EQ(f.grid.rowHeightTwips(3), height);
    EXPECT_TRUE(f.grid.rowIsVisible(3));
    EXPECT_FALSE(f.grid.rowIsVisible(5));
}

TEST(FlexGrid, EveryChangeOfTheCurrentCellRaisesEnterCell)
{
    FieldGrid f;
    f.grid.setRow(2);
    f.grid.setRow(1);
    EXPECT_EQ(f.grid.row(), 1);
    EXPECT_EQ(f.grid.col(), 1); // the fixed column is never current
    EXPECT_EQ(f.entries, 2);
    // Asking for the fixed column leaves the current column at 1.
    f.grid.setCol(0);
    EXPECT_EQ(f.grid.col(), 1);
    f.grid.setRow(6);
    EXPECT_EQ(f.grid.row(), 6);
    f.grid.setRow(4); // a hidden row can be current
    EXPECT_EQ(f.grid.row(), 4);
    EXPECT_FALSE(f.grid.rowIsVisible(f.grid.row()));
    // Taken after the move to row 4, so that the three calls below must add nothing. Row 9 is past
    // the last row, 6.
    const int before = f.entries;
    f.grid.setRow(4); // no change, no event
    f.grid.setRow(0); // the header cannot be current
    f.grid.setRow(9);
    EXPECT_EQ(f.entries, before);
    EXPECT_EQ(f.grid.row(), 4);
}

TEST(FlexGrid, TheCurrentCellsRectangleIsWhereAnEditBoxGoes)
{
    FieldGrid f;
    f.grid.setRow(2);
    const QRect cell = f.grid.cellRectTwips();
    // The model does not count the header, so its row 1 is the grid's row 2.
    const QRect v = f.grid.visualRect(f.grid.model()->index(1, 1));
    // visualRect answers in viewport coordinates, while the cell rectangle is relative to the grid
    // itself, header included.
    const QPoint at = f.grid.viewport()->mapTo(&f.grid, v.topLeft());
    EXPECT_EQ(cell, QRect(at.x() * 15, at.y() * 15, v.width() * 15, v.height() * 15));
    EXPECT_NEAR(cell.width(), 3000, 15); // less the grid line
    // The editor's rule: 3 pixels in from the left, 1 from the top.
    TextBox box(&f.window);
    // The box is a child of the window, so the grid's own position is added, at 15 twips a pixel.
    // 45 twips are the 3 pixels and 15 the 1; the size shrinks by the same amounts.
    box.setGeometryTwips(f.grid.x() * 15 + cell.x() + 45, f.grid.y() * 15 + cell.y() + 15,
                         cell.width() - 45, cell.height() - 15);
    EXPECT_EQ(box.geometry().left(), f.grid.x() + at.x() + 3);
    EXPECT_EQ(box.geometry().top(), f.grid.y() + at.y() + 1);
    f.grid.setRow(1);
    EXPECT_LT(f.grid.cellRectTwips().y(), cell.y());
}

TEST(FlexGrid, TypedKeysComeAsKeyPressArrowsMoveTheCell)
{
    FieldGrid f;
    f.grid.setRow(1);
    f.grid.setFocus();
    QSignalSpy press(&f.grid, &FlexGrid::keyPress);
    QSignalSpy down(&f.grid, &FlexGrid::keyDown);
    const struct
    {
        Qt::Key key;
        int ascii;
    } typed[] = {{Qt::Key_1, '1'},
                 {Qt::Key_Return, 13},
                 {Qt::Key_Escape, 27},
                 {Qt::Key_Space, 32},
                 {Qt::Key_M, 'm'}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.ascii);
        // Emptied before every key, so that a size of 1 means this key raised exactly one signal.
        press.clear();
        QTest::keyClick(&f.grid, t.key);
        ASSERT_EQ(press.size(), 1);
        EXPECT_EQ(press[0][0].toInt(), t.ascii);
        EXPECT_EQ(f.grid.row(), 1); // no search moved the cell
    }
    const int before = f.entries;
    QTest::keyClick(&f.grid, Qt::Key_Down);
    EXPECT_EQ(f.grid.row(), 2);
    // From row 2 this lands on row 6, past the hidden 3, 4 and 5, and counts as a single change of
    // cell.
    QTest::keyClick(&f.grid, Qt::Key_Down); // the hidden rows are passed over
    EXPECT_EQ(f.grid.row(), 6);
    EXPECT_EQ(f.entries, before + 2);
    EXPECT_EQ(down.last()[0].toInt(), 40);
    // The one entry left is the M from the loop: arrows raise keyDown but no keyPress.
    EXPECT_EQ(press.size(), 1);
}

TEST(FlexGrid, DoubleClickAndRedraw)
{
    FieldGrid f;
    QSignalSpy dbl(&f.grid, &FlexGrid::dblClick);
    const QRect v = f.grid.visualRect(f.grid.model()->index(0, 1));
    // Mouse events of a scroll area go to its viewport, so the click is sent there. Model row 0
    // becomes grid row 1.
    QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, v.center());
    ASSERT_EQ(dbl.size(), 1);
    EXPECT_EQ(f.grid.row(), 1);
    f.grid.setRedraw(false);
    EXPECT_FALSE(f.grid.updatesEnabled());
    f.grid.setRedraw(true);
    EXPECT_TRUE(f.grid.updatesEnabled());
}

TEST(FlexGrid, RowsOutOfViewAreNotVisible)
{
    FieldGrid f;
    // These rows come after the first seven, as rows 7 to 66, far more than a grid 300 pixels high
    // can show.
    for (int i = 0; i < 60; ++i)
        f.grid.addRow({QString("row %1").arg(i), "0"});
    EXPECT_TRUE(f.grid.rowIsVisible(1));
    EXPECT_FALSE(f.grid.rowIsVisible(60));
    EXPECT_TRUE(f.grid.colIsVisible(1));
    // A column that does not exist counts as not visible.
    EXPECT_FALSE(f.grid.colIsVisible(2));
    f.grid.scrollToBottom();
    EXPECT_FALSE(f.grid.rowIsVisible(1));
    EXPECT_TRUE(f.grid.rowIsVisible(f.grid.rows() - 1));
}

TEST(TextBox, KeyDownComesFirstAndAFilterCanSwallowAKey)
{
    QWidget window;
    TextBox box(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    box.setFocus();
    QStringList log;
    QObject::connect(&box, &TextBox::keyDown,
                     [&](int k, int) { log << QString("down %1").arg(k); });
    QObject::connect(&box, &TextBox::keyPress, [&](int k) { log << QString("press %1").arg(k); });
    QObject::connect(&box, &TextBox::change, [&] { log << "change " + box.text(); });
    // Returning 0 swallows the key: the log below has "down 13" but neither a press nor a change
    // after it.
    box.setKeyAsciiFilter([](int k) { return k == 13 ? 0 : k; });
    QTest::keyClick(&box, Qt::Key_5);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(log, (QStringList{"down 53", "press 53", "change 5", "down 13"}));
    log.clear();
    // Text set by code raises change without any key signal.
    box.setText("12");
    EXPECT_EQ(log, QStringList{"change 12"});
    // A filter may type another character.
    box.setKeyAsciiFilter([](int k) { return k == ',' ? '.' : k; });
    box.setCursorPosition(2);
    QTest::keyClick(&box, Qt::Key_Comma);
    EXPECT_EQ(box.text(), "12.");
}

TEST(TextBox, AHandlerThatHidesTheBoxTakesTheKey)
{
    QWidget window;
    TextBox box(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    box.setFocus();
    box.setText("7");
    QSignalSpy press(&box, &TextBox::keyPress);
    // The box disappears while its own key is still being handled. The key must stop there, with
    // no keyPress afterwards and the text unchanged.
    QObject::connect(&box, &TextBox::keyDown, [&](int k, int) {
        if (k == 27)
            box.hide();
    });
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(press.size(), 0);
    EXPECT_EQ(box.text(), "7");
}
