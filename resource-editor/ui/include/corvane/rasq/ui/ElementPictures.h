#pragma once
// The explorer's pictures: the sixteen group pictures and the file picture (authored, built into
// the program) and the per-element bitmaps 101..636 with their 16-pixel twins 637..1172. The
// element bitmaps depict the game's own elements, so they come from the user's installation
// through a picture cache built once per installation; where the cache has no picture (the demo
// installation, a missing file) a plain stand-in shows the group picture with the element's
// number.
#include "corvane/rasq/BlockTypes.h"

#include <QPixmap>

#include <filesystem>
#include <map>
#include <string>

namespace corvane::rasq::ui {

inline constexpr int FirstElementBitmap = 101;
inline constexpr int LastElementBitmap = 636;
inline constexpr int MissingElementBitmap = 328; // and its twin 864: no such bitmap

// Authored pictures; a null picture for a group outside 1..16.
QPixmap groupPicture(int group, int size);
QPixmap filePicture(int size);
// Toolbar button i (0..14), enabled or disabled look; preview button i (0..1).
QPixmap toolbarPicture(int index, bool enabled);
QPixmap previewButtonPicture(int index);
QPixmap assistantPicture();
QPixmap welcomeOptionPicture(int option); // 0 open, 1 new, 2 the game's HAM

// Which kind a bitmap number belongs to and the element's game number: the first block kind
// whose picture range holds it.
struct BitmapOwner
{
    int group = 0;
    int element = -1;
};
BitmapOwner bitmapOwner(int bitmap);

class ElementPictures
{
public:
    // cacheDir: the installation's picture cache (host folder); empty for none.
    explicit ElementPictures(std::filesystem::path cacheDir = {});

    // ElementPicture: the group picture of the record's kind, or the element's own bitmap when
    // number lies in the kind's range (size 16 or 32).
    QPixmap ElementPicture(const BlockRecord& record, int number, int size);
    // A built-in bitmap (101..1172); a null picture for numbers that do not exist.
    QPixmap bitmap(int number);
    // The plain stand-in of a 32-pixel bitmap number at the size.
    static QPixmap standIn(int bitmap32, int size);

private:
    QPixmap group(int group, int size);

    std::filesystem::path cacheDir_;
    std::map<int, QPixmap> loaded_;
    std::map<int, QPixmap> groups_; // by group * 100 + size: decoded once
};

// The host folder of an installation's picture cache inside the suite directory.
std::filesystem::path pictureCacheDir(const std::string& kobalDir, const std::string& descDir,
                                      const std::string& descData);

} // namespace corvane::rasq::ui
