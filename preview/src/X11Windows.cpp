#include "X11Windows.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvane::preview {

namespace {

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool validId(std::uint64_t handle)
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && handle != 0 &&
           handle <= 0xFFFFFFFFull;
}

// Runs work on a connection of its own, with X errors (a window gone meanwhile) ignored.
template <typename Work> bool withDisplay(Work work)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    auto* previous = XSetErrorHandler(ignoreXError);
    const bool ok = work(display);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return ok;
}

int mapState(std::uint64_t handle)
{
    int state = -1;
    if (validId(handle))
        withDisplay([&](Display* display) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, static_cast<::Window>(handle), &attributes) == 0)
                return false;
            state = attributes.map_state;
            return true;
        });
    return state;
}

} // namespace

bool x11WindowExists(std::uint64_t handle)
{
    return mapState(handle) >= 0;
}

bool x11WindowViewable(std::uint64_t handle)
{
    return mapState(handle) == IsViewable;
}

void x11RestateOwner(std::uint64_t window, std::uint64_t owner)
{
    if (!validId(window) || !validId(owner))
        return;
    withDisplay([&](Display* display) {
        XSetTransientForHint(display, static_cast<::Window>(window), static_cast<::Window>(owner));
        return true;
    });
}

} // namespace corvane::preview
