#pragma once
// The outcome of an engine call that can fail: success, or the text that tells the user what went
// wrong, exactly as it is shown. Nothing throws across a module boundary; a caller that drops a
// Status is a compile warning, so no failure vanishes unread.
//
//     platform::Status WriteThing(...)
//     {
//         if (!written)
//             return platform::Status::failure("General write error.");
//         return {};
//     }
//     if (const auto status = WriteThing(...); !status.ok())
//         showError(status.error());
#include "corvane/platform/Checks.h"

#include <string>
#include <utility>

namespace corvane::platform {

class [[nodiscard]] Status
{
public:
    // Success.
    Status() = default;

    // A failure with the text the user is given, which is never empty: a failure without a
    // word would read as success.
    [[nodiscard]] static Status failure(std::string text)
    {
        CORVANE_CHECK(!text.empty());
        Status status;
        status.error_ = std::move(text);
        return status;
    }

    // For a text that is only filled when something went wrong: success when it is empty.
    [[nodiscard]] static Status failureIfAny(std::string text)
    {
        Status status;
        status.error_ = std::move(text);
        return status;
    }

    [[nodiscard]] bool ok() const { return error_.empty(); }
    // Empty on success.
    [[nodiscard]] const std::string& error() const& { return error_; }
    [[nodiscard]] std::string error() && { return std::move(error_); }

    bool operator==(const Status&) const = default;

private:
    std::string error_;
};

} // namespace corvane::platform
