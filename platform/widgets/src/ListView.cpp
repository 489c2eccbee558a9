#include "corvane/platform/ListView.h"

#include "ColumnFit.h"
#include "PictureDelegate.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace corvane::platform {

// The two Qt views the modes need, handing their mouse and key events to the list so that it
// raises the events in the original's order. They keep every event they get (one going on to
// the list would come back to them), except Enter and Escape, which belong to the window's
// default and cancel buttons; the list lets those pass on without sending them back.
template <class Base> class ListInner : public Base
{
public:
    explicit ListInner(ListView* owner) : Base(owner), owner_(owner) {}

    QStyleOptionViewItem itemOption() const
    {
        QStyleOptionViewItem option;
        this->initViewItemOption(&option);
        return option;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int before = owner_->selectedRow();
        Base::mousePressEvent(event);
        owner_->innerPressed(this, event, before);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Base::mouseReleaseEvent(event);
        owner_->innerReleased(this, event);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        Base::mouseMoveEvent(event);
        owner_->innerMoved(this, event);
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        Base::mouseDoubleClickEvent(event);
        owner_->innerDoubleClicked();
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int before = owner_->selectedRow();
        owner_->passingUp_ = nullptr;
        owner_->innerKeyDown(event);
        Base::keyPressEvent(event);
        owner_->innerKeyMoved(before);
        if (!event->isAccepted() && isDialogKey(event)) {
            owner_->passingUp_ = event;
            return;
        }
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        Base::keyReleaseEvent(event);
        owner_->innerKeyReleased(event);
        event->accept();
    }
    void changeEvent(QEvent* event) override
    {
        Base::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            owner_->innerFontChanged(this);
    }

private:
    static bool isDialogKey(const QKeyEvent* event)
    {
        const int key = event->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    }

    ListView* owner_;
};

ListView::ListView(QWidget* parent) : QWidget(parent)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    icon_ = new ListInner<QListView>(this);
    details_ = new ListInner<QTreeView>(this);
    largeDelegate_ = new PictureDelegate(this);
    smallDelegate_ = new PictureDelegate(this);
    detailsDelegate_ = new PictureDelegate(this);
    details_->setItemDelegate(detailsDelegate_);
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setSortingEnabled(false);
    details_->header()->setSectionsClickable(true);
    details_->header()->setStretchLastSection(false);
    details_->header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(details_->header(), &QHeaderView::sectionClicked, this, &ListView::columnClick);
    fit_ = new ColumnFit(details_, details_->header());
    fit_->setActive(false);
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(icon_), static_cast<QAbstractItemView*>(details_)}) {
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setMouseTracking(true);
        v->setFrameShape(QFrame::StyledPanel);
    }
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    icon_->setSelectionBehavior(QAbstractItemView::SelectRows);
    stack_->addWidget(icon_);
    stack_->addWidget(details_);
    setFocusProxy(icon_);
    applyView();
}

ListView::~ListView() = default;

void ListView::setModel(QAbstractItemModel* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    icon_->setModel(model);
    details_->setModel(model);
    // One selection for both views, so a change of mode keeps the selected item.
    details_->setSelectionModel(icon_->selectionModel());
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &ListView::applyColumnWidths);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &ListView::applyColumnWidths);
        connect(model, &QAbstractItemModel::columnsInserted, this, &ListView::applyColumnWidths);
        // The large icons' grid follows the names it holds.
        const auto all = [this] { measureNames(0, -1); };
        connect(model, &QAbstractItemModel::modelReset, this, all);
        connect(model, &QAbstractItemModel::layoutChanged, this, all);
        connect(model, &QAbstractItemModel::rowsRemoved, this, all);
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        measureNames(first, last);
                });
        // New pictures leave the names as they were measured.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (!from.parent().isValid() && from.column() == 0 &&
                        (roles.isEmpty() || roles.contains(Qt::DisplayRole)))
                        measureNames(from.row(), to.row());
                });
    }
    measureNames(0, -1);
    applyColumnWidths();
    fit_->setModel(model);
}

void ListView::applyColumnWidths()
{
    if (!model_)
        return;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QVariant w = model_->headerData(c, Qt::Horizontal, WidthTwipsRole);
        if (w.isValid())
            fit_->setLeastWidth(c, twipsToPixels(w.toInt()));
    }
}

void ListView::setColumnWidthTwips(int column, int twips)
{
    fit_->setLeastWidth(column, twipsToPixels(twips));
}

int ListView::columnWidthTwips(int column) const
{
    return pixelsToTwips(details_->header()->sectionSize(column));
}

void ListView::setView(int view)
{
    if (view < LargeIcons || view > Details)
        return;
    const bool wasLarge = view_ == LargeIcons;
    view_ = view;
    applyView();
    // The names were not measured while another view was shown.
    if (!wasLarge || view_ != LargeIcons)
        measureNames(0, -1);
    // Only the details view has columns; the icon views' fills measure nothing.
    fit_->setActive(view_ == Details);
}

void ListView::applyView()
{
    const bool hadFocus = currentView() && currentView()->hasFocus();
    switch (view_) {
    case LargeIcons:
        icon_->setItemDelegate(largeDelegate_);
        icon_->setViewMode(QListView::IconMode);
        icon_->setFlow(QListView::LeftToRight);
        icon_->setWrapping(true);
        applyLargeGrid();
        icon_->setWordWrap(true);
        break;
    case SmallIcons:
    case List:
        icon_->setItemDelegate(smallDelegate_);
        icon_->setViewMode(QListView::ListMode);
        // Small icons run across and wrap to the next row; the list runs down and wraps to the
        // next column, as the Windows list view does.
        icon_->setFlow(view_ == SmallIcons ? QListView::LeftToRight : QListView::TopToBottom);
        icon_->setWrapping(true);
        icon_->setIconSize(QSize(16, 16));
        icon_->setWordWrap(false);
        applyRowGrid();
        break;
    case Details:
        break;
    }
    icon_->setMovement(QListView::Static);
    icon_->setResizeMode(QListView::Adjust);
    icon_->setUniformItemSizes(view_ != LargeIcons);
    QAbstractItemView* shown = view_ == Details ? static_cast<QAbstractItemView*>(details_) : icon_;
    stack_->setCurrentWidget(shown);
    setFocusProxy(shown);
    if (hadFocus)
        shown->setFocus();
    if (model_)
        icon_->doItemsLayout();
}

QSize ListView::largePicture() const
{
    const ImageList* large = largeDelegate_->images();
    return large ? large->imageSize() : QSize(32, 32);
}

int ListView::nameAdvance(const QString& text)
{
    // Shaping a text costs more than the rest of a fill; the blocks' names come back at every
    // click, so each text is measured once for the list's font.
    if (icon_->font() != advancesFont_) {
        advances_.clear();
        advancesFont_ = icon_->font();
    }
    const auto known = advances_.constFind(text);
    if (known != advances_.cend())
        return *known;
    const int width = QFontMetrics(advancesFont_).horizontalAdvance(text);
    advances_.insert(text, width);
    return width;
}

void ListView::measureNames(int first, int last)
{
    if (view_ == LargeIcons)
        measureLargeNames(first, last);
    else if (view_ != Details)
        measureRowNames(first, last);
}

void ListView::measureRowNames(int first, int last)
{
    if (!model_) {
        rowWidest_ = -1;
        applyRowGrid();
        return;
    }
    // A changed widest name may have grown shorter: every name is measured again.
    if (last < 0 || (rowWidest_ >= first && rowWidest_ <= last)) {
        first = 0;
        last = model_->rowCount() - 1;
        rowWidest_ = -1;
        rowWidestAdvance_ = 0;
    }
    for (int row = first; row <= last; ++row) {
        const int width = nameAdvance(model_->index(row, 0).data(Qt::DisplayRole).toString());
        if (rowWidest_ < 0 || width > rowWidestAdvance_) {
            rowWidest_ = row;
            rowWidestAdvance_ = width;
        }
    }
    applyRowGrid();
}

void ListView::applyRowGrid()
{
    // Qt's uniform items take one item's size for all, the last one's: every item gets the size
    // the widest name with its picture needs. Small icons keep their least cell width.
    const QSize before = smallDelegate_->leastSize();
    smallDelegate_->setLeastSize({});
    QSize widest;
    if (model_ && rowWidest_ >= 0 && rowWidest_ < model_->rowCount())
        widest = smallDelegate_->sizeHint(static_cast<ListInner<QListView>*>(icon_)->itemOption(),
                                          model_->index(rowWidest_, 0));
    const bool changed = widest != before;
    smallDelegate_->setLeastSize(widest);
    const QSize grid = view_ == SmallIcons ? QSize(std::max(160, widest.width()), 20) : QSize();
    if (icon_->gridSize() != grid)
        icon_->setGridSize(grid);
    else if (changed && model_)
        icon_->doItemsLayout(); // the items' size is taken at each layout only
}

void ListView::measureLargeNames(int first, int last)
{
    // Only the large icons wrap their names.
    if (view_ != LargeIcons)
        return;
    if (!model_) {
        applyLargeGrid();
        return;
    }
    if (last < 0) {
        first = 0;
        last = model_->rowCount() - 1;
        largeWidth_ = 0;
        largeLines_ = 2;
    }
    // A name wraps between its words as Qt's item text does; a word wider than the room would
    // be cut, so the grid is as wide as the widest word and as tall as the most lines.
    const QFontMetrics metrics(icon_->font());
    const auto advance = [this](const QString& text) { return nameAdvance(text); };
    const int margin =
        icon_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, icon_) + 1;
    largeMeasuredPicture_ = largePicture();
    const int least = std::max(76, largeMeasuredPicture_.width() + 12);
    std::vector<QString> wrapped;
    for (int row = first; row <= last; ++row) {
        const QString name = model_->index(row, 0).data(Qt::DisplayRole).toString();
        if (advance(name) <= std::max(least, largeWidth_) - 2 * margin)
            continue;
        for (const QString& word : name.split(' ', Qt::SkipEmptyParts))
            largeWidth_ = std::max(largeWidth_, advance(word) + 2 * margin + 1);
        wrapped.push_back(name);
    }
    const int room = std::max(least, largeWidth_) - 2 * margin;
    for (const QString& name : wrapped) {
        const int height =
            metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, name).height();
        largeLines_ = std::max(largeLines_, (height + metrics.lineSpacing() - 1) /
                                                std::max(1, metrics.lineSpacing()));
    }
    applyLargeGrid();
}

void ListView::applyLargeGrid()
{
    // Each cell holds its picture at the image list's size with two lines of text below it, or
    // as many as the longest name needs, and is as wide as its widest word.
    const QSize picture = largePicture();
    icon_->setIconSize(picture);
    const int lineSpacing = QFontMetrics(icon_->font()).lineSpacing();
    const QSize grid(std::max({76, picture.width() + 12, largeWidth_}),
                     picture.height() + 32 + (largeLines_ - 2) * lineSpacing);
    if (icon_->gridSize() != grid)
        icon_->setGridSize(grid);
}

void ListView::innerFontChanged(QAbstractItemView* view)
{
    if (view == icon_)
        measureNames(0, -1);
}

void ListView::repaintItems()
{
    icon_->viewport()->update();
    details_->viewport()->update();
}

void ListView::setIcons(ImageList* large)
{
    disconnect(largeChanged_);
    largeDelegate_->setImages(large);
    // A list refilled while shown (the element pictures of each block) shows its new pictures.
    if (large)
        largeChanged_ = connect(large, &ImageList::changed, this, &ListView::repaintItems);
    // Pictures of another size make another least width for the names; the same size keeps the
    // names measured (the explorer sets its pictures just before each fill).
    if (largePicture() != largeMeasuredPicture_)
        measureLargeNames(0, -1);
    else if (view_ == LargeIcons)
        applyLargeGrid();
    repaintItems();
}

void ListView::setSmallIcons(ImageList* small)
{
    disconnect(smallChanged_);
    smallDelegate_->setImages(small);
    detailsDelegate_->setImages(small);
    if (small)
        smallChanged_ = connect(small, &ImageList::changed, this, &ListView::repaintItems);
    repaintItems();
}

ImageList* ListView::icons() const
{
    return largeDelegate_->images();
}

ImageList* ListView::smallIcons() const
{
    return smallDelegate_->images();
}

int ListView::selectedRow() const
{
    if (!model_ || !icon_->selectionModel())
        return -1;
    const QModelIndexList rows = icon_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListView::selectRow(int row)
{
    if (!model_ || !icon_->selectionModel())
        return;
    QItemSelectionModel* s = icon_->selectionModel();
    if (row < 0 || row >= model_->rowCount()) {
        s->clear();
        return;
    }
    s->setCurrentIndex(model_->index(row, 0),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::ensureVisible(int row)
{
    if (model_ && row >= 0 && row < model_->rowCount())
        currentView()->scrollTo(model_->index(row, 0));
}

int ListView::count() const
{
    return model_ ? model_->rowCount() : 0;
}

QAbstractItemView* ListView::currentView() const
{
    return view_ == Details ? static_cast<QAbstractItemView*>(details_) : icon_;
}

QListView* ListView::iconView() const
{
    return icon_;
}

QTreeView* ListView::detailsView() const
{
    return details_;
}

QRect ListView::itemRect(int row) const
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return {};
    QAbstractItemView* v = currentView();
    const QRect r = v->visualRect(model_->index(row, 0));
    return r.isEmpty() ? QRect() : r.translated(v->viewport()->mapTo(this, QPoint(0, 0)));
}

namespace {
QPointF twipsIn(const QWidget* list, const QAbstractItemView* view, const QMouseEvent* event)
{
    const QPoint p = view->viewport()->mapTo(list, event->position().toPoint());
    return {static_cast<double>(pixelsToTwips(p.x())), static_cast<double>(pixelsToTwips(p.y()))};
}
} // namespace

void ListView::innerPressed(QAbstractItemView* view, QMouseEvent* event, int)
{
    pressedOnList_ = true;
    const QPointF t = twipsIn(this, view, event);
    emit mouseDown(vbButton(event->button()), vbShift(event->modifiers()), t.x(), t.y());
    const QModelIndex hit = view->indexAt(event->position().toPoint());
    if (hit.isValid() && selectedRow() == hit.row())
        emit itemClick(hit.row());
}

void ListView::innerReleased(QAbstractItemView* view, QMouseEvent* event)
{
    const QPointF t = twipsIn(this, view, event);
    emit mouseUp(vbButton(event->button()), vbShift(event->modifiers()), t.x(), t.y());
    if (pressedOnList_)
        emit click();
    pressedOnList_ = false;
}

void ListView::innerMoved(QAbstractItemView* view, QMouseEvent* event)
{
    const QPointF t = twipsIn(this, view, event);
    emit mouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), t.x(), t.y());
}

void ListView::innerKeyDown(QKeyEvent* event)
{
    emit keyDown(vbKeyCode(event), vbShift(event->modifiers()));
}

void ListView::innerKeyMoved(int rowBefore)
{
    const int now = selectedRow();
    if (now >= 0 && now != rowBefore)
        emit itemClick(now);
}

void ListView::innerKeyReleased(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit keyUp(vbKeyCode(event), vbShift(event->modifiers()));
}

void ListView::forwardMouse(QMouseEvent* event)
{
    // An event the inner view leaves comes back here: it is not sent round again.
    if (forwarding_) {
        event->ignore();
        return;
    }
    QWidget* viewport = currentView()->viewport();
    const QPointF at = viewport->mapFrom(this, event->position().toPoint());
    QMouseEvent copy(event->type(), at, viewport->mapToGlobal(at), event->button(),
                     event->buttons(), event->modifiers());
    forwarding_ = true;
    QCoreApplication::sendEvent(viewport, &copy);
    forwarding_ = false;
}

void ListView::forwardKey(QKeyEvent* event)
{
    // A key the inner view let pass (Enter, Escape) goes on to the window, not round again.
    if (forwarding_) {
        event->ignore();
        return;
    }
    if (event == passingUp_) {
        passingUp_ = nullptr;
        event->ignore();
        return;
    }
    passingUp_ = nullptr;
    forwarding_ = true;
    QCoreApplication::sendEvent(currentView(), event);
    forwarding_ = false;
    // Passed on to the window during the send already: it must not go there a second time.
    if (event == passingUp_) {
        passingUp_ = nullptr;
        event->accept();
    }
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    forwardKey(event);
}

void ListView::keyReleaseEvent(QKeyEvent* event)
{
    forwardKey(event);
}

void ListView::innerDoubleClicked()
{
    emit dblClick();
}

} // namespace corvane::platform
