/*
 * Keeps a row of pictures brought to one size and emits changed() after each add, assign or clear,
 * once the new content is in place.
 */
#include "corvane/platform/ImageList.h"

namespace corvane::platform {

ImageList::ImageList(QSize size, QObject* parent) : QObject(parent), size_(size) {}

namespace {
// Stretches to the exact size without keeping proportions; a null picture stays null.
QPixmap fitted(const QPixmap& picture, QSize size)
{
    if (!picture.isNull() && picture.size() != size)
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}
} // namespace

// The returned count is also the new picture's index, since picture() counts from 1.
int ImageList::add(const QPixmap& picture)
{
    pictures_.push_back(fitted(picture, size_));
    emit changed();
    return count();
}

void ImageList::assign(const std::vector<QPixmap>& pictures)
{
    pictures_.clear();
    pictures_.reserve(pictures.size());
    for (const auto& p : pictures)
        pictures_.push_back(fitted(p, size_));
    emit changed();
}

void ImageList::clear()
{
    pictures_.clear();
    emit changed();
}

// picture(1) is the first entry; 0 or an index past the end gives a null pixmap.
QPixmap ImageList::picture(int index) const
{
    return index >= 1 && index <= count() ? pictures_[index - 1] : QPixmap();
}

} // namespace corvane::platform
