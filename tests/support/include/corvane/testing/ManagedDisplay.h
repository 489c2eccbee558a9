#pragma once
// A display of a test's own that a window manager runs: an Xvfb server on a number it picks itself
// (other programs on the machine take the low ones) with openbox on it. Where a window lands in
// the stacking, and which window has the focus, depends on the manager; the suite's bare Xvfb has
// none. Include after gtest and Qt: the X11 headers define None, Bool and Status.
#include "corvane/testing/X11Windows.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::testing {

// Starts a program in a process group of its own (whatever it starts ends with it), with
// variables added to its environment and its input from /dev/null; its output is dropped unless
// CORVANE_DESKTOP_VERBOSE is set. keepFd stays open in it.
inline pid_t spawnProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env = {}, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    for (const auto& e : env)
        putenv(const_cast<char*>(e.c_str()));
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    if (!std::getenv("CORVANE_DESKTOP_VERBOSE")) {
        dup2(null, 1);
        dup2(null, 2);
    }
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Waits for a child's end on its pidfd, up to the limit; true when it ended (and is reaped).
inline bool waitForEnd(pid_t pid, std::chrono::milliseconds limit)
{
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(limit.count()));
        close(fd);
    }
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

// Ends a child started by spawnProgram and its process group: asked first, then killed.
inline void endProgramGroup(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    if (!waitForEnd(pid, std::chrono::seconds(10))) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ::kill(-pid, SIGKILL);
}

class ManagedDisplay
{
public:
    ManagedDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            problem_ = "no pipe for Xvfb";
            return;
        }
        server_ = spawnProgram({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                               {}, fds[1]);
        close(fds[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            char c = 0;
            if (::poll(&p, 1, 30000) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            problem_ = "Xvfb did not start (the Debian package xvfb)";
            return;
        }
        const std::string name = ":" + number;
        display_ = XOpenDisplay(name.c_str());
        if (!display_) {
            problem_ = "cannot open the display " + name;
            return;
        }
        XSetErrorHandler(ignoreXErrors);
        const ::Window root = DefaultRootWindow(display_);
        XSelectInput(display_, root, PropertyChangeMask);
        manager_ = spawnProgram({"openbox", "--sm-disable"}, {"DISPLAY=" + name});
        // Managing once it owns WM_S0 and names its check window; its first start on a machine
        // may spend a long while on the font cache.
        const Atom wmS0 = XInternAtom(display_, "WM_S0", False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Owning the screen, it is not yet managing: a window mapped in its first moments is
        // left unmapped for good (its map request is dropped). It is ready once a window of ours,
        // mapped again until then, came into its client list; the display is handed out once
        // that window has left the list again.
        ::Window probe = None;
        bool probeManaged = false;
        auto mapped = std::chrono::steady_clock::now();
        const auto listed = [&] {
            const auto clients = windowListProperty(display_, root, "_NET_CLIENT_LIST");
            return std::find(clients.begin(), clients.end(), probe) != clients.end();
        };
        for (;;) {
            XSync(display_, False);
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
            }
            const auto now = std::chrono::steady_clock::now();
            if (probe == None && XGetSelectionOwner(display_, wmS0) != None &&
                !windowListProperty(display_, root, "_NET_SUPPORTING_WM_CHECK").empty()) {
                probe = XCreateSimpleWindow(display_, root, 0, 0, 10, 10, 0, 0, 0);
                XMapWindow(display_, probe);
                mapped = now;
            } else if (probe != None && !probeManaged) {
                if (listed()) {
                    probeManaged = true;
                    XDestroyWindow(display_, probe);
                } else if (now - mapped > std::chrono::milliseconds(250)) {
                    XUnmapWindow(display_, probe);
                    XMapWindow(display_, probe);
                    mapped = now;
                }
            } else if (probeManaged && !listed()) {
                name_ = name;
                return;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || waitForEnd(manager_, std::chrono::milliseconds(0)))
                break;
            // Woken by the manager's first property on the root, or soon to look again.
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        }
        problem_ = "openbox did not take the display " + name + " (the Debian package openbox)";
    }
    ~ManagedDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
        endProgramGroup(manager_);
        endProgramGroup(server_);
    }
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    // ":N" once the manager runs on it; empty when no display could be set up.
    const std::string& name() const { return name_; }
    // Why not, when name() is empty.
    const std::string& problem() const { return problem_; }
    // A connection of its own to the display, its root's property changes selected.
    Display* display() const { return name_.empty() ? nullptr : display_; }

private:
    Display* display_ = nullptr;
    pid_t server_ = -1, manager_ = -1;
    std::string name_, problem_;
};

} // namespace corvane::testing
