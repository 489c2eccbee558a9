#pragma once
// The nodes of a tree view as VB's Nodes collection keeps them: each node has a unique key, a
// text, a 1-based picture index into the tree's image list, and a parent (or none). Nodes are
// added under a parent's key and found by key; the views read them through the item model.
//
//   TreeNodesModel nodes;
//   nodes.add("", "HOG!", "C:\\GAME\\DESCENT2.HOG", 17);
//   nodes.add("HOG!", "Root01!Root", "DESCENT2.HAM", 17);
//   QModelIndex i = nodes.indexOfKey("Root01!Root");
#include "corvane/platform/ItemModels.h"

#include <QAbstractItemModel>

#include <functional>
#include <unordered_map>
#include <vector>

namespace corvane::platform {

class TreeNodesModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TreeNodesModel(QObject* parent = nullptr);

    void clear();
    // Adds a node as the last child of parentKey (empty: a top-level node). False, and nothing
    // added, when the key is empty or taken or the parent does not exist (VB raises an error).
    bool add(const QString& parentKey, const QString& key, const QString& text, int image = 0);
    int count() const { return static_cast<int>(nodes_.size()); }

    QModelIndex indexOfKey(const QString& key) const;
    QString keyOf(const QModelIndex& index) const;
    QString textOf(const QString& key) const;
    // Every node in the order the tree shows them (parents before their children).
    void forEachNode(const std::function<void(const QString& key)>& visit) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node
    {
        QString key, text;
        int image = 0;
        int parent = -1; // node number, -1 top level
        int row = 0;     // place among its parent's children
        std::vector<int> children;
    };
    int nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(int node) const;
    void visit(const std::vector<int>& level, const std::function<void(const QString&)>& f) const;

    std::vector<Node> nodes_;
    std::vector<int> top_;
    std::unordered_map<QString, int> byKey_;
};

} // namespace corvane::platform
