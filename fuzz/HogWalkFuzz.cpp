// The walk of a HOG archive's entries, and the name matching run on every name it finds.
#include "FuzzSupport.h"

#include "corvane/rasq/Hog.h"

#include <vector>

using namespace corvane::rasq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<HogEntry> entries;
    const std::string problem = walkHog(corvane::formats::ByteReader(corvane::fuzz::bytes(data, size)), entries);
    if (!problem.empty())
        return 0;
    for (const HogEntry& e : entries) {
        // A walk that succeeds hands out only entries that lie inside the archive.
        if (e.Size < 0 || e.DataOffset < HogHeadSize + HogEntryHeaderSize ||
            static_cast<std::size_t>(e.DataOffset) + static_cast<std::size_t>(e.Size) > size)
            std::abort();
        MatchFileSpec("*.hxm", e.Name);
        MatchFileSpec("*.ham", e.Name);
        MatchWildcard(e.Name, "DESCENT2.HAM");
    }
    return 0;
}
