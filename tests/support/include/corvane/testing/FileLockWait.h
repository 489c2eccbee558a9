#pragma once
// Whether a writer takes the suite's file lock: another process holds the lock on the file while
// the writer runs, and the writer must wait for it (seen as a blocked lock in /proc/locks) instead
// of finishing first.
#include "corvane/testing/Sandbox.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::testing {

// A process waits for a flock on the file with this inode.
inline bool someoneWaitsForLockOn(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    const std::string tail = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find("FLOCK") != std::string::npos &&
            line.find(tail) != std::string::npos)
            return true;
    return false;
}

struct LockWait
{
    bool waited = false;         // the writer blocked on the lock
    bool unchangedWhile = false; // and the file was untouched while it waited
};

// Another process holding the suite's lock on a file (an existing one) until the object ends.
class LockHeldElsewhere
{
public:
    explicit LockHeldElsewhere(const std::filesystem::path& path)
    {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ < 0)
            return;
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            char b = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready_[1], &b, 1);
            (void)!::read(release_[0], &b, 1);
            ::_exit(0);
        }
        char b = 0;
        held_ = ::read(ready_[0], &b, 1) == 1 && b == 'y';
    }
    ~LockHeldElsewhere() { release(); }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    bool held() const { return held_; }
    void release()
    {
        if (pid_ > 0) {
            const char b = 'r';
            (void)!::write(release_[1], &b, 1);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        for (int* fd : {&ready_[0], &ready_[1], &release_[0], &release_[1]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        held_ = false;
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

// Whether this process could take the suite's lock on path now (through an open file of its own,
// as another program would): false while someone holds it.
inline bool lockIsFree(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Runs write() in a thread while a child process holds the lock on path (an existing file).
inline LockWait writeUnderAnotherProcessesLock(const std::filesystem::path& path,
                                               const std::function<void()>& write)
{
    LockWait result;
    LockHeldElsewhere other(path);
    if (!other.held())
        return result;
    struct stat before
    {
    };
    ::stat(path.c_str(), &before);
    const std::string bytesBefore = readFile(path);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        write();
        done = true;
    });
    // Until the writer is seen waiting, or has finished without waiting.
    while (!done && !result.waited) {
        result.waited = someoneWaitsForLockOn(before.st_ino);
        std::this_thread::yield();
    }
    if (result.waited)
        result.unchangedWhile = readFile(path) == bytesBefore && !done;
    other.release();
    writer.join();
    return result;
}

} // namespace corvane::testing
