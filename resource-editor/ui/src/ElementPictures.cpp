#include "corvane/rasq/ui/ElementPictures.h"

#include "corvane/rasq/ui/RasqProgram.h"

#include <QFont>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace corvane::rasq::ui {

namespace {

QPixmap resource(const QString& name)
{
    return QPixmap(":/rasq/" + name);
}

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

} // namespace

// Group 3 at size 16 loads "group03_16.png"; any size other than 16 selects the 32 pixel picture.
// Groups outside 1 to 16 give a null pixmap.
QPixmap groupPicture(int group, int size)
{
    if (group < 1 || group > 16)
        return {};
    return resource(QString("group%1_%2.png").arg(twoDigits(group)).arg(size == 16 ? 16 : 32));
}

QPixmap filePicture(int size)
{
    return resource(QString("file17_%1.png").arg(size == 16 ? 16 : 32));
}

QPixmap toolbarPicture(int index, bool enabled)
{
    return resource(QString("tool%1_%2.png").arg(twoDigits(index)).arg(enabled ? "32" : "off_32"));
}

QPixmap previewButtonPicture(int index)
{
    return resource(QString("picon%1_32.png").arg(index));
}

QPixmap assistantPicture()
{
    return resource("assistant.png");
}

QPixmap welcomeOptionPicture(int option)
{
    static const char* const names[] = {"welcome_open.png", "welcome_new.png", "welcome_ham.png"};
    return option >= 0 && option <= 2 ? resource(names[option]) : QPixmap();
}

// Finds the kind whose picture range holds a 32 pixel bitmap number, and the element's place in
// it: in a range from 100 to 120, bitmap 105 is element 5. Kinds with firstPicture 0 have no range
// and are skipped.
BitmapOwner bitmapOwner(int bitmap)
{
    for (int k = 0; k < KindCount; ++k) {
        const auto& info = kindInfo(static_cast<BlockKind>(k));
        if (info.firstPicture == 0)
            continue;
        const int n = bitmap - info.firstPicture;
        if (bitmap >= FirstElementBitmap && bitmap <= info.lastPicture && n >= 0)
            return {info.group, n};
    }
    return {};
}

ElementPictures::ElementPictures(std::filesystem::path cacheDir) : cacheDir_(std::move(cacheDir)) {}

QPixmap ElementPictures::standIn(int bitmap32, int size)
{
    const auto owner = bitmapOwner(bitmap32);
    QPixmap picture = groupPicture(owner.group, 32).scaled(size, size);
    // Scaling a null group picture stays null, and a painter cannot draw on that, so a grey square
    // takes its place.
    if (picture.isNull()) {
        picture = QPixmap(size, size);
        picture.fill(Qt::lightGray);
    }
    QPainter p(&picture);
    // The element's number on a light band, so the stand-ins of one kind tell apart.
    const QRect band(0, size * 5 / 8, size, size * 3 / 8);
    p.fillRect(band, QColor(255, 255, 255, 210));
    QFont font("Tahoma");
    font.setPixelSize(size == 16 ? 7 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(band, Qt::AlignCenter, QString::number(owner.element));
    return picture;
}

QPixmap ElementPictures::bitmap(int number)
{
    const bool small = number > LastElementBitmap;
    const int big = small ? number - SmallPictureOffset : number;
    if (big < FirstElementBitmap || big > LastElementBitmap || big == MissingElementBitmap)
        return {};
    if (const auto it = loaded_.find(number); it != loaded_.end())
        return it->second;
    QPixmap picture;
    if (!cacheDir_.empty()) {
        const auto file = cacheDir_ / (std::to_string(number) + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            picture.load(QString::fromStdString(file.string()));
        if (!picture.isNull())
            picture = picture.scaled(small ? 16 : 32, small ? 16 : 32);
    }
    if (picture.isNull())
        picture = standIn(big, small ? 16 : 32);
    loaded_[number] = picture;
    return picture;
}

QPixmap ElementPictures::group(int g, int size)
{
    // Group 3 gives the keys 316 and 332; keys stay distinct as long as sizes are below 100.
    const int key = g * 100 + size;
    if (const auto it = groups_.find(key); it != groups_.end())
        return it->second;
    return groups_[key] = groupPicture(g, size);
}

QPixmap ElementPictures::ElementPicture(const BlockRecord& record, int number, int size)
{
    QPixmap result = group(record.Group, size);
    if (number != -1) {
        int n = record.FirstPicture + number;
        // The range is tested before the offset is added, as LastPicture counts large pictures.
        // With pictures 200 to 210, element 4 uses 204, while element 11 would be 211 and keeps
        // the group picture.
        if (n >= FirstElementBitmap && n <= record.LastPicture) {
            if (size == 16)
                n += SmallPictureOffset;
            const QPixmap own = bitmap(n);
            if (!own.isNull())
                result = own;
        }
    }
    return result;
}

std::filesystem::path pictureCacheDir(const std::string& kobalDir, const std::string& descDir,
                                      const std::string& descData)
{
    // One folder per installation: its data file's name and a hash of its directory.
    const auto h = std::hash<std::string>{}(descDir);
    // Sixteen hex digits and the terminating zero.
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016zx", h);
    std::string name = descData;
    // Separators and colons become underscores so that the name stays a single folder level.
    for (char& c : name)
        if (c == '\\' || c == '/' || c == ':')
            c = '_';
    return std::filesystem::path(hostPathOf(kobalDir)) / "_Cache" / "RASQED32" / (name + "-" + tag);
}

} // namespace corvane::rasq::ui
