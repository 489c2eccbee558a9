#pragma once
// A file system whose lock calls fail, for as long as the object lives: every flock of the
// platform's writers answers the given errno (ENOLCK as some network mounts answer, or any other)
// instead of asking the file system. One at a time; the real calls come back with its end.

namespace corvane::platform::detail {
// Defined in the platform's Files.cpp; 0 asks the file system again.
void answerLockCallsWith(int error);
} // namespace corvane::platform::detail

namespace corvane::testing {

class LockCallsFail
{
public:
    explicit LockCallsFail(int error) { platform::detail::answerLockCallsWith(error); }
    ~LockCallsFail() { platform::detail::answerLockCallsWith(0); }
    LockCallsFail(const LockCallsFail&) = delete;
    LockCallsFail& operator=(const LockCallsFail&) = delete;
};

} // namespace corvane::testing
