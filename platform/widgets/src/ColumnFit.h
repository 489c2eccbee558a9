#pragma once
// Keeps the columns of a list, grid or tree at least as wide as the widest text they hold,
// header included, and never below the width the window gives them. A width the user dragged
// stays for as long as the view lives, also across refills. Texts are measured when the model
// is filled or changed, never when painted: a fill adds up cached character widths per cell and
// asks the view for the exact size of one cell per column, the one that came out widest.
#include <QFont>
#include <QHash>
#include <QMetaObject>
#include <QModelIndex>
#include <QObject>

#include <array>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;

namespace corvane::platform {

class ColumnFit : public QObject
{
public:
    ColumnFit(QAbstractItemView* view, QHeaderView* header);

    void setModel(QAbstractItemModel* model);
    // The window's width of a column, in pixels: the column is never narrower.
    void setLeastWidth(int column, int pixels);
    // Off while the view is not shown in a mode that has columns: nothing is measured then.
    void setActive(bool active);
    // Measures every cell again (a fill) and sets the widths.
    void refit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Widest
    {
        qreal estimate = 0; // summed character widths of the widest text
        int row = -1;
        int exact = 0; // the view's size of that cell
    };
    void grow(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void measure(int row, int column);
    qreal estimate(const QString& text);
    int wanted(int column) const;
    void apply(int column);
    QString userKey(int column) const;
    void userResized(int column, int newSize);

    QAbstractItemView* view_;
    QHeaderView* header_;
    QAbstractItemModel* model_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<int> least_;
    std::vector<Widest> widest_;
    QHash<QString, int> user_;
    QFont measuredFont_;
    std::array<qreal, 256> advances_{};
    bool haveAdvances_ = false;
    bool applying_ = false;
    bool active_ = true;
};

} // namespace corvane::platform
