#pragma once
// Reading a whole host file that must be a plain file: a pipe or device in its place could block
// us at open or never end, so it is refused, as is a file larger than the caller allows.
#include <cstddef>
#include <filesystem>
#include <string>

namespace corvane::platform::detail {

enum class PlainRead
{
    Ok,
    Missing, // no such file
    Failed,  // not a plain file, too large, or unreadable
};

PlainRead readPlainFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text);

} // namespace corvane::platform::detail
