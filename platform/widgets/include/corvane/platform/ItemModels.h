#pragma once
// Read-only item models for the list and tree views of the windows. ReadOnlyTableModel puts a
// table the engine keeps (points, polygons, blocks) behind a view without copying it: a subclass
// says how many rows there are and what each cell reads, and calls reload() or rowsChanged()
// after the engine changed them. ListItemsModel is the same model holding its own rows, for
// lists a window fills item by item as VB's ListItems.Add did. Pictures are 1-based indexes into
// the view's image lists (0 = none); columns carry their header, width in twips and alignment.
//
//   class PointRows : public ReadOnlyTableModel {
//       int rows() const override { return tables.PointCount; }
//       QString cellText(int r, int c) const override { ... }
//   };
//   ListItemsModel items({{"Item", 1440}, {"Description", 2800}});
//   int row = items.add("Element #3", 4);
//   items.setSubItem(row, 1, "<Unnamed ...>");
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <vector>

namespace corvane::platform {

enum ItemRole
{
    IconIndexRole = Qt::UserRole + 1, // int: 1-based picture index, 0 none
    TagRole,                          // QVariant: the item's or node's tag
    KeyRole,                          // QString: a tree node's key
    WidthTwipsRole,                   // int, header data: the column's width in twips
};

struct Column
{
    QString header;
    int widthTwips = 1440;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class ReadOnlyTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ReadOnlyTableModel(std::vector<Column> columns = {}, QObject* parent = nullptr);

    const std::vector<Column>& columns() const { return columns_; }
    // Replacing the columns resets the model (VB: ColumnHeaders.Clear and Add).
    void setColumns(std::vector<Column> columns);

    virtual int rows() const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual int iconIndex(int row) const;
    virtual QVariant tag(int row) const;

    // The engine's table changed as a whole, or only in these rows.
    void reload();
    void rowsChanged(int first, int last);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<Column> columns_;
};

// One item of a ListItemsModel: its text, then its sub-items' texts, its picture and tag.
struct ListItem
{
    std::vector<QString> texts;
    int icon = 0;
    QVariant tag;
};

class ListItemsModel : public ReadOnlyTableModel
{
    Q_OBJECT
public:
    explicit ListItemsModel(std::vector<Column> columns = {}, QObject* parent = nullptr);

    void clear();
    // Replaces every item in one reset: a list of a thousand items filled item by item and cell by
    // cell kept its views laying themselves out at each step. Texts beyond the columns are dropped.
    void setItems(std::vector<ListItem> items);
    // Appends an item and returns its row (0-based; VB's Index is row + 1).
    int add(const QString& text, int icon = 0, const QVariant& tag = {});
    // Sub-item column >= 1; a row or column out of range is ignored.
    void setSubItem(int row, int column, const QString& text);
    void setText(int row, const QString& text) { setSubItem(row, 0, text); }
    void setTag(int row, const QVariant& tag);
    void setIcon(int row, int icon);
    int count() const { return static_cast<int>(items_.size()); }

    int rows() const override { return count(); }
    QString cellText(int row, int column) const override;
    int iconIndex(int row) const override;
    QVariant tag(int row) const override;

private:
    using Item = ListItem;
    bool valid(int row) const { return row >= 0 && row < count(); }
    std::vector<Item> items_;
};

} // namespace corvane::platform
