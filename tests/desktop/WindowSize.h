#pragma once
// A window given another size through the window manager, in one step, as a program or a
// keyboard command of the window manager asks for it: what the window shows afterwards is the
// window's own drawing for that size.
#include <QSize>

namespace corvane::desktop {

// Asks the window manager to give the client window that size (its client area, in pixels).
void resizeWindow(unsigned long window, QSize size);

} // namespace corvane::desktop
