// Reads one byte just outside the input: before it when the input starts with 'B', after it
// otherwise. ctest runs it on large inputs, whose copy comes from InputArena.cpp, and passes only
// when the sanitizer reports the read.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const volatile std::uint8_t* outside = data[0] == 'B' ? data - 1 : data + size;
    [[maybe_unused]] const std::uint8_t byte = *outside;
    return 0;
}
