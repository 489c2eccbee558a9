#pragma once
// VB's tree view over a TreeNodesModel: nodes found by key, pictures by 1-based index from one
// image list. nodeClick comes when the user clicks a node (not its expand sign) and when the
// keyboard moves the selection; selecting a node from code raises nothing. The right mouse
// button does not change the selection (the original only highlights while the menu is open),
// it raises mouseDown for the window's pop-up menu. Mouse positions are twips relative to the
// tree, keys Windows key codes.
//
//   TreeNodesModel nodes;  TreeView tree(window);
//   tree.setNodes(&nodes); tree.setImageList(&root16);
//   tree.selectKey("Root01!Block12");            // selected and scrolled into view
//   connect(&tree, &TreeView::nodeClick, [&](const QString& key) { ... });
#include <QTreeView>

#include <vector>

namespace corvane::platform {

class ImageList;
class PictureDelegate;
class TreeNodesModel;

class TreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    void setNodes(TreeNodesModel* nodes);
    void setModel(QAbstractItemModel* model) override;
    TreeNodesModel* nodes() const { return nodes_; }
    void setImageList(ImageList* images);
    ImageList* imageList() const;

    // The selected node's key, empty when none.
    QString selectedKey() const;
    // Selects the node (deselecting every other), expands its parents and scrolls it into view;
    // false, and the selection cleared, when no node has that key.
    bool selectKey(const QString& key);
    // Expands the node's parents and scrolls it into view.
    void ensureVisible(const QString& key);
    // The node's rectangle in the viewport, empty when it is not shown.
    QRect nodeRect(const QString& key) const;

signals:
    void nodeClick(const QString& key);
    void mouseDown(int button, int shift, double xTwips, double yTwips);
    void mouseMove(int button, int shift, double xTwips, double yTwips);
    void mouseUp(int button, int shift, double xTwips, double yTwips);
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPointF twips(const QMouseEvent* event) const;
    // Fits the column once the current burst of changes is over (a fill adds node by node).
    void fitColumnSoon();
    void fitColumn();
    // The column at the widest node measured or the room shown, whichever is wider.
    void applyWidth();

    TreeNodesModel* nodes_ = nullptr;
    PictureDelegate* delegate_ = nullptr;
    QMetaObject::Connection imagesChanged_;
    std::vector<QMetaObject::Connection> modelChanged_;
    bool fitQueued_ = false;
    int widest_ = 0;
};

} // namespace corvane::platform
