/*
 * Supplies flat, read-only tables to Qt views. ReadOnlyTableModel turns the roles a view asks for
 * into calls to cellText, iconIndex and tag, which a subclass answers, and takes headings,
 * alignment and widths from columns_. ListItemsModel is such a subclass with its rows stored in
 * items_. Each change of content has to be wrapped in the matching begin and end calls or followed
 * by dataChanged, since views otherwise keep stale rows.
 */
#include "corvane/platform/ItemModels.h"

#include <algorithm>

namespace corvane::platform {

ReadOnlyTableModel::ReadOnlyTableModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void ReadOnlyTableModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

int ReadOnlyTableModel::iconIndex(int) const
{
    return 0;
}

QVariant ReadOnlyTableModel::tag(int) const
{
    return {};
}

// Nothing is stored here: the empty reset makes the views ask again for row count and texts after
// the subclass's data has changed.
void ReadOnlyTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ReadOnlyTableModel::rowsChanged(int first, int last)
{
    const int n = rowCount();
    // Clamped to the existing rows: of 5 rows, -2 to 9 becomes 0 to 4. In an empty model last
    // becomes -1 and no signal is sent.
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int ReadOnlyTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table; answering with rows
    // would make it look like a tree.
    return parent.isValid() ? 0 : std::max(0, rows());
}

int ReadOnlyTableModel::columnCount(const QModelIndex& parent) const
{
    // A list without column headers still shows its items' texts.
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(columns_.size()));
}

QVariant ReadOnlyTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString text = cellText(row, column);
        // An empty text becomes an empty variant, so the view has no tooltip to show.
        return role == Qt::ToolTipRole && text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::TextAlignmentRole:
        // Without columns there is still a column 0, so the index has to be checked against
        // columns_ itself.
        if (column < static_cast<int>(columns_.size()))
            return QVariant::fromValue(columns_[column].alignment | Qt::AlignVCenter);
        return {};
    case IconIndexRole:
        // The icon belongs to the first column, whereas the tag below is given for any column of
        // the row.
        return column == 0 ? QVariant(iconIndex(row)) : QVariant();
    case TagRole:
        return tag(row);
    default:
        return {};
    }
}

QVariant ReadOnlyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    const Column& c = columns_[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.header;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
    case WidthTwipsRole:
        return c.widthTwips;
    default:
        return {};
    }
}

Qt::ItemFlags ReadOnlyTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

ListItemsModel::ListItemsModel(std::vector<Column> columns, QObject* parent)
    : ReadOnlyTableModel(std::move(columns), parent)
{
}

void ListItemsModel::clear()
{
    if (items_.empty())
        return;
    beginResetModel();
    items_.clear();
    endResetModel();
}

// Brings each item to between one text and the column count: with 3 columns, 5 texts are cut to 3
// and none becomes one empty text. Two stay two, and cellText answers the third cell with an empty
// string.
void ListItemsModel::setItems(std::vector<ListItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    const auto columns = static_cast<std::size_t>(std::max(columnCount(), 1));
    for (auto& item : items_) {
        if (item.texts.empty())
            item.texts.emplace_back();
        if (item.texts.size() > columns)
            item.texts.resize(columns);
    }
    endResetModel();
}

int ListItemsModel::add(const QString& text, int icon, const QVariant& tag)
{
    const int row = count();
    // The row must be announced before items_ grows, with the number it is about to get; that
    // number, counted from 0, is returned.
    beginInsertRows({}, row, row);
    items_.push_back(Item{{text}, icon, tag});
    endInsertRows();
    return row;
}

void ListItemsModel::setSubItem(int row, int column, const QString& text)
{
    if (!valid(row) || column < 0 || column >= columnCount())
        return;
    auto& texts = items_[row].texts;
    // Rows may hold fewer texts than there are columns: writing column 3 of a row with one text
    // makes it four long, with 1 and 2 empty.
    if (static_cast<int>(texts.size()) <= column)
        texts.resize(column + 1);
    texts[column] = text;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void ListItemsModel::setTag(int row, const QVariant& tag)
{
    if (!valid(row))
        return;
    items_[row].tag = tag;
    // Naming the role tells views that the texts have not changed.
    emit dataChanged(index(row, 0), index(row, 0), {TagRole});
}

void ListItemsModel::setIcon(int row, int icon)
{
    if (!valid(row))
        return;
    items_[row].icon = icon;
    emit dataChanged(index(row, 0), index(row, 0), {IconIndexRole});
}

QString ListItemsModel::cellText(int row, int column) const
{
    if (!valid(row) || column < 0)
        return {};
    const auto& texts = items_[row].texts;
    return column < static_cast<int>(texts.size()) ? texts[column] : QString();
}

int ListItemsModel::iconIndex(int row) const
{
    // An invalid row gets 0, the same answer as the base class gives by default.
    return valid(row) ? items_[row].icon : 0;
}

QVariant ListItemsModel::tag(int row) const
{
    return valid(row) ? items_[row].tag : QVariant();
}

} // namespace corvane::platform
