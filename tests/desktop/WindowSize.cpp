#include "WindowSize.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace corvane::desktop {

void resizeWindow(unsigned long window, QSize size)
{
    // A connection of its own on the test's display (DISPLAY names it): the request goes to the
    // window manager, which manages the window, and it answers with the new size.
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no display";
    XResizeWindow(d, window, static_cast<unsigned>(size.width()),
                  static_cast<unsigned>(size.height()));
    XSync(d, False);
    XCloseDisplay(d);
}

} // namespace corvane::desktop
