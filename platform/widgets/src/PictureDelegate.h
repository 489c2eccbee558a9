#pragma once
// Draws an item's picture from an image list by the item's 1-based icon index.
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace corvane::platform {

class PictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setImages(ImageList* images) { images_ = images; }
    ImageList* images() const { return images_; }
    // Every item asks for at least this size: a view of uniform items takes one item's size
    // for all, which must hold the widest.
    void setLeastSize(QSize least) { least_ = least; }
    QSize leastSize() const { return least_; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(least_);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // One read of the guarded pointer: the list may go away between two reads.
        const ImageList* images = images_.data();
        if (index.column() != 0 || !images)
            return;
        const QPixmap picture = images->picture(index.data(IconIndexRole).toInt());
        if (picture.isNull())
            return;
        option->icon = QIcon(picture);
        option->decorationSize = images->imageSize();
        option->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    QPointer<ImageList> images_;
    QSize least_;
};

} // namespace corvane::platform
