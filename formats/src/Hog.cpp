/*
 * Finds entries in a HOG archive held in memory: a signature, then records made of a 13-byte name,
 * a 32-bit size and that many data bytes. HogWalker steps from header to header, and hogEntry runs
 * it until a name matches. A header that does not fit sets fault_, which ends the walk for good.
 */
#include "corvane/formats/Hog.h"

#include "corvane/platform/TextCase.h"

namespace corvane::formats {

bool hasHogSignature(std::span<const std::uint8_t> archive)
{
    return archive.size() >= static_cast<std::size_t>(HogHeadSize) && archive[0] == 'D' &&
           archive[1] == 'H' && archive[2] == 'F';
}

HogWalker::HogWalker(std::span<const std::uint8_t> archive, std::int64_t from)
    : in_(archive), at_(from)
{
    if (from < 0 || static_cast<std::uint64_t>(from) > archive.size())
        fault_ = HogFault::CutHeader;
}

std::optional<HogEntryHeader> HogWalker::next()
{
    // Landing exactly on the end finishes the walk with fault_ still None, which tells a complete
    // archive from a damaged one.
    if (fault_ != HogFault::None || static_cast<std::size_t>(at_) == in_.size())
        return std::nullopt;
    if (!in_.contains(at_, HogEntryHeaderSize)) {
        fault_ = HogFault::CutHeader;
        return std::nullopt;
    }
    in_.seek(at_);
    HogEntryHeader entry;
    entry.name = in_.fixedText(13);
    entry.size = in_.i32();
    entry.dataOffset = static_cast<std::int64_t>(in_.pos());
    if (entry.size < 0 || !in_.contains(entry.dataOffset, entry.size)) {
        fault_ = entry.size < 0 ? HogFault::NegativeSize : HogFault::PastEnd;
        // The rejected header is kept for reporting, while at_ stays on it.
        faulty_ = std::move(entry);
        return std::nullopt;
    }
    at_ = entry.dataOffset + entry.size;
    return entry;
}

std::optional<std::span<const std::uint8_t>> hogEntry(std::span<const std::uint8_t> hog,
                                                      const std::string& name)
{
    if (!hasHogSignature(hog))
        return std::nullopt;
    HogWalker walk(hog);
    // The first match wins, ignoring case.
    while (const auto entry = walk.next())
        if (platform::equalsNoCase(entry->name, name))
            return hog.subspan(static_cast<std::size_t>(entry->dataOffset),
                               static_cast<std::size_t>(entry->size));
    return std::nullopt;
}

} // namespace corvane::formats
