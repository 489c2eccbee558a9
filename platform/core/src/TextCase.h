#pragma once
// Blanks as the ini files and command texts of the platform layer trim them.
#include "corvane/platform/TextCase.h"

#include <string_view>

namespace corvane::platform::detail {

inline std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace corvane::platform::detail
