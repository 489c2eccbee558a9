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
    // scrolls sideways instead of being cut. Qt's own fit to contents looks only at the rows
    // near the scrolled place, so a long tree cut its far nodes until the user scrolled there:
    // every shown node is measured, once after each fill, expand or collapse.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setResizeContentsPrecision(-1);
    connect(this, &QTreeView::expanded, this, [this] { fitColumnSoon(); });
    connect(this, &QTreeView::collapsed, this, [this] { fitColumnSoon(); });
}

void TreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    applyWidth();
}

void TreeView::updateGeometries()
{
    QTreeView::updateGeometries();
    // A scroll bar that came or went changed the room shown.
    applyWidth();
}

void TreeView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitColumnSoon();
}

void TreeView::setNodes(TreeNodesModel* nodes)
{
    nodes_ = nodes;
    setModel(nodes);
}

void TreeView::setModel(QAbstractItemModel* model)
{
    for (const auto& c : modelChanged_)
        disconnect(c);
    modelChanged_.clear();
    QTreeView::setModel(model);
    if (model) {
        const auto soon = [this] { fitColumnSoon(); };
        modelChanged_ = {
            connect(model, &QAbstractItemModel::modelReset, this, soon),
            connect(model, &QAbstractItemModel::layoutChanged, this, soon),
            connect(model, &QAbstractItemModel::rowsInserted, this, soon),
            connect(model, &QAbstractItemModel::rowsRemoved, this, soon),
            connect(model, &QAbstractItemModel::dataChanged, this, soon),
        };
    }
    fitColumnSoon();
}

void TreeView::fitColumnSoon()
{
    if (fitQueued_)
        return;
    fitQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            fitQueued_ = false;
            fitColumn();
        },
        Qt::QueuedConnection);
}

void TreeView::fitColumn()
{
    widest_ =
        model() && model()->columnCount() > 0 && model()->rowCount() > 0 ? sizeHintForColumn(0) : 0;
    applyWidth();
}

void TreeView::applyWidth()
{
    if (!model() || header()->count() < 1)
        return;
    const int width = std::max(viewport()->width(), widest_);
    if (header()->sectionSize(0) != width)
        header()->resizeSection(0, width);
}

void TreeView::setImageList(ImageList* images)
{
    disconnect(imagesChanged_);
    delegate_->setImages(images);
    if (images) {
        setIconSize(images->imageSize());
        fitColumnSoon();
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
