#pragma once
// "Is another instance of this program running": a per-user lock held while the program runs.
#include <memory>
#include <string>

namespace corvane::platform {

class SingleInstance
{
public:
    explicit SingleInstance(const std::string& programName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another process of the same user holds the lock for this program name. When no
    // other holds it, this object takes it and keeps it until destroyed.
    bool anotherIsRunning();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace corvane::platform
