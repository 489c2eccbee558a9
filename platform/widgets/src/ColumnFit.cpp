#include "ColumnFit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace corvane::platform {

ColumnFit::ColumnFit(QAbstractItemView* view, QHeaderView* header)
    : QObject(view), view_(view), header_(header)
{
    connect(header_, &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { userResized(column, newSize); });
    view_->installEventFilter(this);
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* event)
{
    // Texts measured in the old font are measured again in the new one.
    if (watched == view_ && event->type() == QEvent::FontChange)
        refit();
    return false;
}

void ColumnFit::setModel(QAbstractItemModel* model)
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    model_ = model;
    if (model_) {
        const auto all = [this] { refit(); };
        connections_ = {
            connect(model_, &QAbstractItemModel::modelReset, this, all),
            connect(model_, &QAbstractItemModel::layoutChanged, this, all),
            connect(model_, &QAbstractItemModel::columnsInserted, this, all),
            connect(model_, &QAbstractItemModel::columnsRemoved, this, all),
            connect(model_, &QAbstractItemModel::rowsRemoved, this, all),
            connect(model_, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex& parent, int first, int last) {
                        if (!parent.isValid())
                            grow(first, last, 0, model_->columnCount() - 1);
                    }),
            connect(
                model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (!from.parent().isValid() &&
                        (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                         roles.contains(Qt::FontRole)))
                        grow(from.row(), to.row(), from.column(), to.column());
                }),
            connect(model_, &QAbstractItemModel::headerDataChanged, this,
                    [this](Qt::Orientation o, int first, int last) {
                        if (o == Qt::Horizontal)
                            grow(0, -1, first, last);
                    }),
        };
    }
    refit();
}

void ColumnFit::setLeastWidth(int column, int pixels)
{
    if (column < 0)
        return;
    if (static_cast<int>(least_.size()) <= column)
        least_.resize(static_cast<std::size_t>(column) + 1, 0);
    least_[static_cast<std::size_t>(column)] = pixels;
    if (active_ && column < header_->count())
        apply(column);
}

void ColumnFit::setActive(bool active)
{
    const bool was = active_;
    active_ = active;
    if (active_ && !was)
        refit();
}

void ColumnFit::refit()
{
    widest_.assign(model_ ? static_cast<std::size_t>(model_->columnCount()) : 0, Widest{});
    if (!model_ || !active_)
        return;
    const int rows = model_->rowCount(), columns = model_->columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            measure(r, c);
    for (int c = 0; c < std::min(columns, header_->count()); ++c)
        apply(c);
}

void ColumnFit::grow(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    if (!model_ || !active_)
        return;
    lastColumn = std::min(lastColumn, model_->columnCount() - 1);
    if (static_cast<int>(widest_.size()) < model_->columnCount())
        widest_.resize(static_cast<std::size_t>(model_->columnCount()));
    for (int r = std::max(0, firstRow); r <= lastRow; ++r)
        for (int c = std::max(0, firstColumn); c <= lastColumn; ++c)
            measure(r, c);
    for (int c = std::max(0, firstColumn); c <= std::min(lastColumn, header_->count() - 1); ++c)
        if (wanted(c) > header_->sectionSize(c))
            apply(c);
}

void ColumnFit::measure(int row, int column)
{
    const QModelIndex index = model_->index(row, column);
    const qreal e = estimate(index.data(Qt::DisplayRole).toString());
    Widest& w = widest_[static_cast<std::size_t>(column)];
    if (w.row >= 0 && e <= w.estimate)
        return;
    // A table's grid line takes the last pixel of each column.
    const auto* table = qobject_cast<const QTableView*>(view_);
    const int grid = table && table->showGrid() ? 1 : 0;
    w = {e, row, view_->sizeHintForIndex(index).width() + grid};
}

qreal ColumnFit::estimate(const QString& text)
{
    if (!haveAdvances_ || view_->font() != measuredFont_) {
        measuredFont_ = view_->font();
        const QFontMetricsF metrics(measuredFont_);
        for (int i = 0; i < 256; ++i)
            advances_[static_cast<std::size_t>(i)] = metrics.horizontalAdvance(QChar(i));
        haveAdvances_ = true;
    }
    qreal sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        sum += u < 256 ? advances_[u] : QFontMetricsF(measuredFont_).horizontalAdvance(ch);
    }
    return sum;
}

int ColumnFit::wanted(int column) const
{
    const auto at = static_cast<std::size_t>(column);
    int w = at < least_.size() ? least_[at] : 0;
    if (!header_->isHidden())
        w = std::max(w, header_->sectionSizeHint(column));
    if (at < widest_.size() && widest_[at].row >= 0) {
        // Every other text of the column adds up to no more than the widest one's sum; the
        // view's margins and picture come with the exact size. Glyphs laid out in a line round
        // differently than alone: a pixel more keeps a text of nearly the same sum whole.
        w = std::max(w, widest_[at].exact + 1);
    }
    const auto user = user_.constFind(userKey(column));
    if (user != user_.constEnd())
        w = std::max(w, *user);
    return w;
}

void ColumnFit::apply(int column)
{
    applying_ = true;
    header_->resizeSection(column, wanted(column));
    applying_ = false;
}

QString ColumnFit::userKey(int column) const
{
    // By header, so that a column keeps its width when the list changes to other columns and
    // back.
    const QString header =
        model_ ? model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    return header.isEmpty() ? QString("#%1").arg(column) : header;
}

void ColumnFit::userResized(int column, int newSize)
{
    if (applying_ || !model_ || !header_->isVisible())
        return;
    user_.insert(userKey(column), newSize);
}

} // namespace corvane::platform
