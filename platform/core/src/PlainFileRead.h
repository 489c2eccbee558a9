#pragma once
// Reading a whole host file that must be a plain file: a pipe or device in its place could block
// us at open or never end, so it is refused, as is a file larger than the caller allows.
#include "corvane/platform/Files.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvane::platform::detail {

using PlainRead = FileRead;

PlainRead readPlainFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text);

} // namespace corvane::platform::detail
