#pragma once
// HOG archives: "DHF", then for each file a 13-byte name, an Int32 length and the data. The one
// walk over their entry headers, so that every reader of archives checks the same bounds; each
// caller says in its own words what a fault means to its user.
#include "corvane/formats/ByteReader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane::formats {

inline constexpr std::int64_t HogHeadSize = 3;
inline constexpr std::int64_t HogEntryHeaderSize = 17;

// True when the archive starts with "DHF".
bool hasHogSignature(std::span<const std::uint8_t> archive);

struct HogEntryHeader
{
    std::string name; // as stored: the bytes before the first zero of the 13
    std::int32_t size = 0;
    std::int64_t dataOffset = 0;
};

enum class HogFault
{
    None,
    CutHeader,    // fewer than 17 bytes left where a header should start
    NegativeSize, // faultyEntry() holds the header
    PastEnd,      // the data runs past the end; faultyEntry() holds the header
};

class HogWalker
{
public:
    // Walks from an entry header at offset from (HogHeadSize for a whole archive) to the end.
    // An offset outside the archive is a cut header.
    explicit HogWalker(std::span<const std::uint8_t> archive, std::int64_t from = HogHeadSize);

    // The next entry, its data inside the archive; nullopt at the exact end or at a fault.
    std::optional<HogEntryHeader> next();

    HogFault fault() const { return fault_; }
    const HogEntryHeader& faultyEntry() const { return faulty_; }

private:
    ByteReader in_;
    std::int64_t at_ = 0;
    HogFault fault_ = HogFault::None;
    HogEntryHeader faulty_;
};

// The bytes of a named entry of an archive with its signature, the name compared without case;
// nullopt when the archive has no such entry or is malformed before it.
std::optional<std::span<const std::uint8_t>> hogEntry(std::span<const std::uint8_t> hog,
                                                      const std::string& name);

} // namespace corvane::formats
