#pragma once
// How many bytes this process has read through read calls so far (Linux: rchar of /proc/self/io),
// so that a test can tell that a file was refused from its size and head, not read whole.
#include <cstdint>

namespace corvane::testing {

std::uint64_t bytesReadSoFar();

} // namespace corvane::testing
