#include "corvane/platform/TreeView.h"

#include "PictureDelegate.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace corvane::platform {

TreeView::TreeView(QWidget* parent) : QTreeView(parent)
{
    delegate_ = new PictureDelegate(this);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setIconSize(QSize(16, 16));
    setExpandsOnDoubleClick(true);
    // The column is as wide as the widest node shown, at least the tree's width; a longer name
    // scrolls sideways instead of being cut.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

void TreeView::setNodes(TreeNodesModel* nodes)
{
    nodes_ = nodes;
    setModel(nodes);
}

void TreeView::setImageList(ImageList* images)
{
    disconnect(imagesChanged_);
    delegate_->setImages(images);
    if (images) {
        setIconSize(images->imageSize());
        imagesChanged_ =
            connect(images, &ImageList::changed, viewport(), qOverload<>(&QWidget::update));
    }
    viewport()->update();
}

ImageList* TreeView::imageList() const
{
    return delegate_->images();
}

QString TreeView::selectedKey() const
{
    if (!nodes_ || !selectionModel())
        return {};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : nodes_->keyOf(selected.first());
}

bool TreeView::selectKey(const QString& key)
{
    if (!nodes_ || !selectionModel())
        return false;
    const QModelIndex index = nodes_->indexOfKey(key);
    if (!index.isValid()) {
        selectionModel()->clear();
        return false;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ensureVisible(key);
    return true;
}

void TreeView::ensureVisible(const QString& key)
{
    if (!nodes_)
        return;
    const QModelIndex index = nodes_->indexOfKey(key);
    if (!index.isValid())
        return;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        expand(p);
    scrollTo(index);
}

QRect TreeView::nodeRect(const QString& key) const
{
    return nodes_ ? visualRect(nodes_->indexOfKey(key)) : QRect();
}

QPointF TreeView::twips(const QMouseEvent* event) const
{
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    return {static_cast<double>(pixelsToTwips(p.x())), static_cast<double>(pixelsToTwips(p.y()))};
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    const QPointF t = twips(event);
    emit mouseDown(vbButton(event->button()), vbShift(event->modifiers()), t.x(), t.y());
    if (event->button() != Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    const QModelIndex hit = indexAt(event->position().toPoint());
    // The expand sign lies left of the node's rectangle: it opens the node, it selects nothing.
    const bool onNode = hit.isValid() && visualRect(hit).contains(event->position().toPoint());
    QTreeView::mousePressEvent(event);
    if (onNode && nodes_)
        emit nodeClick(nodes_->keyOf(hit));
}

void TreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF t = twips(event);
    emit mouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), t.x(), t.y());
    QTreeView::mouseMoveEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF t = twips(event);
    emit mouseUp(vbButton(event->button()), vbShift(event->modifiers()), t.x(), t.y());
    if (event->button() == Qt::LeftButton)
        QTreeView::mouseReleaseEvent(event);
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(vbKeyCode(event), vbShift(event->modifiers()));
    const QString before = selectedKey();
    QTreeView::keyPressEvent(event);
    const QString now = selectedKey();
    if (!now.isEmpty() && now != before)
        emit nodeClick(now);
    // Keys of a focused tree are the tree's, as on Windows, but Enter and Escape the view did not
    // use go on to the window's default and cancel buttons.
    const int key = event->key();
    if (!event->isAccepted() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape))
        return;
    event->accept();
}

void TreeView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit keyUp(vbKeyCode(event), vbShift(event->modifiers()));
    QTreeView::keyReleaseEvent(event);
    event->accept();
}

} // namespace corvane::platform
