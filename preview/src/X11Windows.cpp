#include "X11Windows.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace corvane::preview {

namespace {

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

bool x11WindowExists(std::uint64_t handle)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || handle == 0 ||
        handle > 0xFFFFFFFFull)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    auto* previous = XSetErrorHandler(ignoreXError);
    XWindowAttributes attributes{};
    const int ok = XGetWindowAttributes(display, static_cast<::Window>(handle), &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return ok != 0;
}

} // namespace corvane::preview
