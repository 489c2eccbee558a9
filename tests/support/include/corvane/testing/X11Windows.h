#pragma once
// Looks at the windows of other processes under the test's X server: which process owns a window,
// its title, owner and whether it is shown, and waits for a process to end. For the tests that
// start the built programs.
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>

namespace corvane::testing {

// A list of windows kept in a property (a window manager's _NET_CLIENT_LIST_STACKING, bottom to
// top, or its _NET_SUPPORTING_WM_CHECK); empty where the property is missing.
inline std::vector<unsigned long> windowListProperty(Display* d, ::Window w, const char* name)
{
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> list;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 65536, False, XA_WINDOW, &actual,
                           &format, &items, &after, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<unsigned long*>(data);
        list.assign(ids, ids + items);
    }
    if (data)
        XFree(data);
    return list;
}

inline int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

class X
{
public:
    X() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreXErrors); }
    ~X()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    Display* get() const { return d_; }

    long long pidOf(::Window w)
    {
        const Atom atom = XInternAtom(d_, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long long pid = -1;
        if (XGetWindowProperty(d_, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32)
            pid = static_cast<long long>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    // The first shown top-level window the predicate accepts, waiting up to waitMs.
    template <class Pred> std::optional<::Window> find(Pred accept, int waitMs = 30000)
    {
        for (int waited = 0; waited <= waitMs; waited += 50) {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int n = 0;
            XSync(d_, False);
            std::optional<::Window> found;
            if (XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &n)) {
                for (unsigned int i = 0; i < n && !found; ++i) {
                    XWindowAttributes a{};
                    if (XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable &&
                        accept(children[i]))
                        found = children[i];
                }
                if (children)
                    XFree(children);
            }
            if (found)
                return found;
            QThread::msleep(50);
        }
        return std::nullopt;
    }

    std::string title(::Window w)
    {
        char* name = nullptr;
        std::string t;
        if (XFetchName(d_, w, &name) && name) {
            t = name;
            XFree(name);
        }
        return t;
    }

    ::Window owner(::Window w)
    {
        ::Window o = 0;
        XGetTransientForHint(d_, w, &o);
        return o;
    }

    void askToClose(::Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

    // A key pressed and released in the window, as the X server would deliver it; the program
    // gives it to the window's focused control.
    void sendKey(::Window w, KeySym sym)
    {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = d_;
            e.xkey.window = w;
            e.xkey.root = DefaultRootWindow(d_);
            e.xkey.time = CurrentTime;
            e.xkey.same_screen = True;
            e.xkey.keycode = XKeysymToKeycode(d_, sym);
            XSendEvent(d_, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
        XFlush(d_);
    }

    // Waits up to waitMs until no shown top-level window is accepted any more.
    template <class Pred> bool gone(Pred accept, int waitMs = 30000)
    {
        for (int waited = 0; waited <= waitMs; waited += 50) {
            if (!find(accept, 0))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

private:
    Display* d_;
};

inline bool processGone(long long pid, int waitMs)
{
    for (int waited = 0; waited <= waitMs; waited += 50) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0)
            return true;
        // A child of ours that ended but is not yet reaped still counts as gone.
        std::error_code ec;
        if (!std::filesystem::exists("/proc/" + std::to_string(pid), ec))
            return true;
        std::string stat;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
            char buf[256] = {};
            const auto n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            stat.assign(buf, n);
            const auto close = stat.rfind(')');
            if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace corvane::testing
