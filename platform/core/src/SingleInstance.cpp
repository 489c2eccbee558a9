#include "corvane/platform/SingleInstance.h"

#include "corvane/platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvane::platform {

namespace {

fs::path lockFolder()
{
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::error_code ec;
        if (fs::is_directory(run, ec))
            return fs::path(run);
    }
    return sandboxRoot();
}

std::string lockName(const std::string& programName)
{
    // The name is ours, but it ends up in a file name: keep it one plain component.
    std::string safe;
    for (const char c : programName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        safe += plain ? c : '_';
    }
    return "corvane-" + safe + "-" + std::to_string(::getuid()) + ".lock";
}

} // namespace

struct SingleInstance::Impl
{
    std::string programName;
    int fd = -1; // open and locked while this instance holds the lock
};

SingleInstance::SingleInstance(const std::string& programName) : impl_(std::make_unique<Impl>())
{
    impl_->programName = programName;
}

SingleInstance::~SingleInstance()
{
    if (impl_->fd >= 0)
        ::close(impl_->fd); // releases the lock; the file stays for the next start
}

bool SingleInstance::anotherIsRunning()
{
    if (impl_->fd >= 0)
        return false;
    const fs::path folder = lockFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / lockName(impl_->programName);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false; // no place for a lock: do not keep the user from working
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }
    impl_->fd = fd;
    return false;
}

} // namespace corvane::platform
