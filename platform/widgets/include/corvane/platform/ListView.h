#pragma once
// VB's list view over an item model: four view modes (0 large icons, 1 small icons, 2 list,
// 3 details with column headers), pictures from two image lists by the items' 1-based icon
// index (IconIndexRole), column widths in twips from the model's columns, widened to their
// widest text and kept where the user dragged them (the list scrolls sideways). Its events come as
// the original raised them: itemClick when an item is clicked, and also when the keyboard moves
// the selection (arrow keys raise what a click raises); then mouseUp and click after the
// button is released; dblClick, keyDown/keyUp with Windows key codes, mouse events in twips
// relative to the list, columnClick with the 0-based column. Selecting from code raises
// nothing. The list is never sorted.
//
//   ListView list(window);
//   list.setModel(&items);                   // a ListItemsModel or a ReadOnlyTableModel
//   list.setIcons(&elms32); list.setSmallIcons(&elms16);
//   list.setView(ListView::Details);
//   connect(&list, &ListView::itemClick, [&](int row) { ... });
#include <QFont>
#include <QHash>
#include <QWidget>

class QAbstractItemModel;
class QAbstractItemView;
class QListView;
class QTreeView;
class QStackedLayout;

namespace corvane::platform {

class ColumnFit;
class ImageList;
class PictureDelegate;

class ListView : public QWidget
{
    Q_OBJECT
public:
    enum View
    {
        LargeIcons = 0,
        SmallIcons = 1,
        List = 2,
        Details = 3,
    };

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return model_; }

    void setView(int view); // values outside 0..3 are ignored
    int view() const { return view_; }

    void setIcons(ImageList* large);
    void setSmallIcons(ImageList* small);
    ImageList* icons() const;
    ImageList* smallIcons() const;

    // Least column widths of the details view; the model's columns give them when it is set or
    // reset. A column is as wide as its widest text when that is wider.
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;

    // The selected item's row, -1 when none.
    int selectedRow() const;
    // Selects row (or nothing for -1) without raising events and without scrolling to it.
    void selectRow(int row);
    void ensureVisible(int row);
    int count() const;

    // The view that shows the items in the present mode (for tests and for focus).
    QAbstractItemView* currentView() const;
    QListView* iconView() const;
    QTreeView* detailsView() const;
    // The item's rectangle in the list's own pixels, empty when the row does not exist.
    QRect itemRect(int row) const;

signals:
    void itemClick(int row);
    void click();
    void dblClick();
    void mouseDown(int button, int shift, double xTwips, double yTwips);
    void mouseMove(int button, int shift, double xTwips, double yTwips);
    void mouseUp(int button, int shift, double xTwips, double yTwips);
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    void columnClick(int column);

protected:
    // Events sent to the list itself (a test's click or typing) go to the view of the mode.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    template <class Base> friend class ListInner;
    void forwardMouse(QMouseEvent* event);
    void forwardKey(QKeyEvent* event);
    void applyColumnWidths();
    void repaintItems();
    void applyView();
    void applyLargeGrid();
    QSize largePicture() const;
    // Measures the names of rows first to last (last -1: every row, anew) for the grid of the
    // icon view shown.
    void measureNames(int first, int last);
    void measureLargeNames(int first, int last);
    void measureRowNames(int first, int last);
    void applyRowGrid();
    int nameAdvance(const QString& text);
    void innerFontChanged(QAbstractItemView* view);
    // Called by the inner views.
    void innerPressed(QAbstractItemView* view, QMouseEvent* event, int rowBefore);
    void innerReleased(QAbstractItemView* view, QMouseEvent* event);
    void innerMoved(QAbstractItemView* view, QMouseEvent* event);
    void innerKeyDown(QKeyEvent* event);
    void innerKeyMoved(int rowBefore);
    void innerKeyReleased(QKeyEvent* event);
    void innerDoubleClicked();

    QAbstractItemModel* model_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QListView* icon_ = nullptr;
    QTreeView* details_ = nullptr;
    PictureDelegate* largeDelegate_ = nullptr;
    PictureDelegate* smallDelegate_ = nullptr;
    PictureDelegate* detailsDelegate_ = nullptr;
    ColumnFit* fit_ = nullptr;
    QMetaObject::Connection largeChanged_, smallChanged_;
    int view_ = LargeIcons;
    int largeWidth_ = 0;         // the widest word of a wrapped name, with the text margins
    int largeLines_ = 2;         // the most lines a name needs
    QSize largeMeasuredPicture_; // the picture size the names were measured for
    int rowWidest_ = -1;         // the row of the widest name in small icons and list
    int rowWidestAdvance_ = 0;
    QHash<QString, int> advances_; // the names' and words' widths in advancesFont_
    QFont advancesFont_;
    bool pressedOnList_ = false;
    bool forwarding_ = false;
    const QKeyEvent* passingUp_ = nullptr; // compared only, never read through
};

} // namespace corvane::platform
