/*
 * Picks rchar out of the key and number pairs in /proc/self/io, giving 0 when it finds none.
 */
#include "corvane/testing/ProcessReads.h"

#include <fstream>
#include <string>

namespace corvane::testing {

std::uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

} // namespace corvane::testing
