#include "corvane/platform/ImageList.h"

namespace corvane::platform {

ImageList::ImageList(QSize size, QObject* parent) : QObject(parent), size_(size) {}

int ImageList::add(const QPixmap& picture)
{
    if (!picture.isNull() && picture.size() != size_)
        pictures_.push_back(picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        pictures_.push_back(picture);
    emit changed();
    return count();
}

void ImageList::clear()
{
    pictures_.clear();
    emit changed();
}

QPixmap ImageList::picture(int index) const
{
    return index >= 1 && index <= count() ? pictures_[index - 1] : QPixmap();
}

} // namespace corvane::platform
