#pragma once
// What a program says to its user in an error or message box: the code kept with it (shown
// nowhere), the header (the box's title) and the message. Engines hand it to the box of the
// program around them as one value, so that no caller can mix up the three texts.
#include <string>

namespace corvane::platform {

struct UserMessage
{
    std::string code;
    std::string header;
    std::string message;

    bool operator==(const UserMessage&) const = default;
};

} // namespace corvane::platform
