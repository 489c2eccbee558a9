#pragma once
// A VB image list: pictures of one size, numbered from 1, that list and tree views show by
// index. A picture of another size is scaled to the list's size when it is added.
//
//   ImageList root16(QSize(16, 16));
//   root16.add(groupPicture);        // picture 1
//   tree.setImageList(&root16);
#include <QObject>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace corvane::platform {

class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QSize size, QObject* parent = nullptr);

    QSize imageSize() const { return size_; }
    int add(const QPixmap& picture); // returns the new picture's index (1-based)
    // Replaces every picture, announcing the change once.
    void assign(const std::vector<QPixmap>& pictures);
    void clear();
    int count() const { return static_cast<int>(pictures_.size()); }
    // A null picture for an index outside 1..count.
    QPixmap picture(int index) const;

signals:
    void changed();

private:
    QSize size_;
    std::vector<QPixmap> pictures_;
};

} // namespace corvane::platform
