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

} // namespace

X11WindowState x11WindowState(std::uint64_t handle)
{
    X11WindowState state;
    if (validId(handle))
        withDisplay([&](Display* display) {
            const auto w = static_cast<::Window>(handle);
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, w, &attributes) == 0)
                return false;
            state.exists = true;
            state.viewable = attributes.map_state == IsViewable;
            const Atom wmState = XInternAtom(display, "WM_STATE", True);
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (wmState != None &&
                XGetWindowProperty(display, w, wmState, 0, 1, False, AnyPropertyType, &type,
                                   &format, &items, &after, &data) == Success)
                state.managed = type != None;
            if (data)
                XFree(data);
            return true;
        });
    return state;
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
