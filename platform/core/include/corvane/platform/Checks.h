#pragma once
// Checks for programming errors, on in every build (release too): a broken invariant stops the
// program at once with the place it broke, instead of reading or writing past a table or
// quietly carrying on with a wrapped index.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace corvane::platform {

// The caller's place comes from the compiler's builtins: clang 14, which builds the fuzz targets,
// cannot compile the standard library's std::source_location.
[[noreturn]] inline void checkFailed(const char* what, const char* file = __builtin_FILE(),
                                     int line = __builtin_LINE())
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

// The element of a fixed-size table at an index that must lie inside it (an index that has
// already been checked against the table's limits, or one the program itself made).
template <typename Table, typename Index>
constexpr decltype(auto) checkedAt(Table& table, Index index, const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE())
{
    if (!std::cmp_greater_equal(index, 0) || !std::cmp_less(index, std::size(table)))
        checkFailed("table index out of range", file, line);
    return table[static_cast<std::size_t>(index)];
}

} // namespace corvane::platform

// CORVANE_CHECK(condition): stops the program when condition is false.
#define CORVANE_CHECK(condition)                                                                   \
    ((condition) ? static_cast<void>(0) : ::corvane::platform::checkFailed(#condition))
