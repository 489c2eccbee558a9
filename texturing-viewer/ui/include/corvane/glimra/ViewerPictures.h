#pragma once
// The viewer's own pictures, drawn in code: the main toolbar's icons (by their index 1 to 17),
// the whole-texture bar's (0 to 17), the point bar's (0 to 3) and the message panel's two.
#include <QPixmap>

namespace corvane::glimra {

inline constexpr int ToolPicturePixels = 20;

// A null picture for an index that has no icon.
QPixmap mainToolbarPicture(int index);
QPixmap wholeTexturePicture(int index);
QPixmap pointPicture(int index);
// 16 by 16: a green tick or a red cross.
QPixmap statusPicture(bool ok);

} // namespace corvane::glimra
