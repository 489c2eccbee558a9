#pragma once
// Whether a writer takes the suite's file lock: another process holds the lock on the file while
// the writer runs, and the writer must wait for it (seen as a blocked lock in /proc/locks) instead
// of finishing first.
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Runs write() in a thread while a child process holds the lock on path (an existing file).
inline LockWait writeUnderAnotherProcessesLock(const std::filesystem::path& path,
                                               const std::function<void()>& write)
{
    LockWait result;
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        char b = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &b, 1);
        (void)!::read(release[0], &b, 1);
        ::_exit(0);
    }
    char b = 0;
    if (::read(ready[0], &b, 1) != 1 || b != 'y') {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return result;
    }
    struct stat before
    {
    };
    ::stat(path.c_str(), &before);
    std::string bytesBefore;
    {
        std::ifstream in(path, std::ios::binary);
        bytesBefore.assign(std::istreambuf_iterator<char>(in), {});
    }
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
    if (result.waited) {
        std::ifstream in(path, std::ios::binary);
        const std::string now(std::istreambuf_iterator<char>(in), {});
        result.unchangedWhile = now == bytesBefore && !done;
    }
    (void)!::write(release[1], &b, 1);
    writer.join();
    ::waitpid(pid, nullptr, 0);
    for (const int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
    return result;
}

} // namespace corvane::testing
