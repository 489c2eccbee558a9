#include "corvane/platform/TreeNodesModel.h"

namespace corvane::platform {

TreeNodesModel::TreeNodesModel(QObject* parent) : QAbstractItemModel(parent) {}

void TreeNodesModel::clear()
{
    beginResetModel();
    nodes_.clear();
    top_.clear();
    byKey_.clear();
    endResetModel();
}

bool TreeNodesModel::add(const QString& parentKey, const QString& key, const QString& text,
                         int image)
{
    if (key.isEmpty() || byKey_.count(key))
        return false;
    int parentNode = -1;
    if (!parentKey.isEmpty()) {
        const auto it = byKey_.find(parentKey);
        if (it == byKey_.end())
            return false;
        parentNode = it->second;
    }
    auto& siblings = parentNode < 0 ? top_ : nodes_[parentNode].children;
    const int row = static_cast<int>(siblings.size());
    beginInsertRows(parentNode < 0 ? QModelIndex() : indexOfNode(parentNode), row, row);
    const int node = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{key, text, image, parentNode, row, {}});
    // nodes_ may have moved: take the sibling list again.
    (parentNode < 0 ? top_ : nodes_[parentNode].children).push_back(node);
    byKey_.emplace(key, node);
    endInsertRows();
    return true;
}

int TreeNodesModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const auto node = static_cast<int>(index.internalId());
    return node >= 0 && node < count() ? node : -1;
}

QModelIndex TreeNodesModel::indexOfNode(int node) const
{
    if (node < 0 || node >= count())
        return {};
    return createIndex(nodes_[node].row, 0, static_cast<quintptr>(node));
}

QModelIndex TreeNodesModel::indexOfKey(const QString& key) const
{
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? QModelIndex() : indexOfNode(it->second);
}

QString TreeNodesModel::keyOf(const QModelIndex& index) const
{
    const int node = nodeOf(index);
    return node < 0 ? QString() : nodes_[node].key;
}

QString TreeNodesModel::textOf(const QString& key) const
{
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? QString() : nodes_[it->second].text;
}

void TreeNodesModel::visit(const std::vector<int>& level,
                           const std::function<void(const QString&)>& f) const
{
    for (int node : level) {
        f(nodes_[node].key);
        visit(nodes_[node].children, f);
    }
}

void TreeNodesModel::forEachNode(const std::function<void(const QString& key)>& f) const
{
    visit(top_, f);
}

QModelIndex TreeNodesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>* level = &top_;
    if (parent.isValid()) {
        const int p = nodeOf(parent);
        if (p < 0)
            return {};
        level = &nodes_[p].children;
    }
    if (row >= static_cast<int>(level->size()))
        return {};
    return indexOfNode((*level)[row]);
}

QModelIndex TreeNodesModel::parent(const QModelIndex& child) const
{
    const int node = nodeOf(child);
    return node < 0 ? QModelIndex() : indexOfNode(nodes_[node].parent);
}

int TreeNodesModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(top_.size());
    if (parent.column() != 0)
        return 0;
    const int node = nodeOf(parent);
    return node < 0 ? 0 : static_cast<int>(nodes_[node].children.size());
}

int TreeNodesModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TreeNodesModel::data(const QModelIndex& index, int role) const
{
    const int node = nodeOf(index);
    if (node < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return nodes_[node].text;
    case IconIndexRole:
        return nodes_[node].image;
    case KeyRole:
        return nodes_[node].key;
    default:
        return {};
    }
}

Qt::ItemFlags TreeNodesModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace corvane::platform
