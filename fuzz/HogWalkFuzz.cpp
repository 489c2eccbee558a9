// The walk of a HOG archive's entries with the name matching run on every name it finds, and the
// preview's own look-up of an archive entry by name.
#include "FuzzSupport.h"

#include "corvane/preview/BuiltinTables.h"
#include "corvane/rasq/Hog.h"

#include <vector>

using namespace corvane::rasq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto archive = corvane::fuzz::bytes(data, size);
    if (const auto palette = corvane::preview::hogEntry(archive, "GROUPA.256"))
        if (palette->data() < data || palette->data() + palette->size() > data + size)
            std::abort();
    std::vector<HogEntry> entries;
    if (!walkHog(corvane::formats::ByteReader(archive), entries).ok())
        return 0;
    for (const HogEntry& e : entries) {
        // A walk that succeeds hands out only entries that lie inside the archive.
        if (e.Size < 0 || e.DataOffset < HogHeadSize + HogEntryHeaderSize ||
            static_cast<std::size_t>(e.DataOffset) + static_cast<std::size_t>(e.Size) > size)
            std::abort();
        MatchFileSpec("*.hxm", e.Name);
        MatchFileSpec("*.ham", e.Name);
        MatchWildcard(e.Name, "DESCENT2.HAM");
        corvane::preview::hogEntry(archive, e.Name);
    }
    return 0;
}
