#pragma once
// Writes that fail part-way, as on a full disk: the write runs in a child process whose
// file-size limit stops it.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::platform::test {

// Runs write() in a forked child limited to files of `bytes` bytes (SIGXFSZ ignored, so a write
// past the limit fails instead of killing the child) and expects write() to report failure.
// Call it through ASSERT_NO_FATAL_FAILURE.
template <class Write> void expectWriteFailsUnderFileSizeLimit(rlim_t bytes, Write write)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit
        {
            bytes, bytes
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(write() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// While it lives, this process's writes past `bytes` into any file fail as on a full disk (EFBIG;
// SIGXFSZ is ignored meanwhile). For a test whose program under test must see the failure itself.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        struct rlimit limit = previous_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

private:
    struct rlimit previous_
    {
    };
    void (*previousSignal_)(int) = SIG_DFL;
    bool set_ = false;
};

} // namespace corvane::platform::test
