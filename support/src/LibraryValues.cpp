/*
 * Holds the one shared LibraryValues; a reset assigns in place, so references from lib() stay
 * valid.
 */
#include "corvane/support/LibraryValues.h"

namespace corvane::support {

namespace {
LibraryValues& storage()
{
    static LibraryValues values;
    return values;
}
} // namespace

LibraryValues& lib()
{
    return storage();
}

void resetLibraryValues()
{
    storage() = LibraryValues{};
}

} // namespace corvane::support
