#pragma once
// A string holding a file's bytes, as the span the readers take.
#include <cstdint>
#include <span>
#include <string>

namespace corvane::testing {

inline std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace corvane::testing
