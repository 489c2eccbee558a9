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

} // namespace corvane::platform::test
