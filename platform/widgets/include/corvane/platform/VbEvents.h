#pragma once
// The arguments VB event handlers receive, from Qt's events: mouse buttons (1 left, 2 right,
// 4 middle), the shift state (1 Shift, 2 Ctrl, 4 Alt) and Windows virtual key codes (37 left
// arrow, 33 Page Up, 112 F1, 65 "A", ...). Controls of this layer pass them in their signals so
// the handlers of the windows keep the numbers a VB program's handlers are written with.
//
//   connect(box, &PictureBox::keyDown, [](int keyCode, int shift) { if (keyCode == vbKeyPageUp) ...
//   });
#include <Qt>

class QKeyEvent;

namespace corvane::platform {

inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyF1 = 112;

// Mouse button(s) as VB numbers them; several pressed buttons add up.
int vbButton(Qt::MouseButtons buttons);
int vbShift(Qt::KeyboardModifiers modifiers);
// The Windows virtual key code of a key, 0 for keys Windows has no code for.
int vbKeyCode(int qtKey);
int vbKeyCode(const QKeyEvent* event);
// The character code a KeyPress handler receives (KeyAscii), 0 when the key types none.
int vbKeyAscii(const QKeyEvent* event);

} // namespace corvane::platform
