#pragma once
// HOG archives as the resource editor walks them, and the listing of the resource files of a
// plain file or an archive into the file table.
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/Hog.h"
#include "corvane/platform/Status.h"
#include "corvane/rasq/RasqState.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane::rasq {

using formats::HogEntryHeaderSize;
using formats::HogHeadSize;

struct HogEntry
{
    std::string Name;
    std::int32_t DataOffset = 0;
    std::int32_t Size = 0;
};

// An entry as the editor keeps it: the name in capitals, offsets in the Int32 of its tables.
HogEntry editorEntry(const formats::HogEntryHeader& header);
// Writes the header of entry back in place (offset DataOffset - 17) into the archive bytes.
void WriteHogEntry(std::string& archive, const HogEntry& entry);

bool MatchWildcard(std::string_view pattern, std::string_view name);
bool MatchFileSpec(std::string_view pattern, std::string_view name);

// Every entry of an archive from offset 3 to its exact end. On failure, what is wrong (a negative
// size, data past the end, a cut header).
platform::Status walkHog(formats::ByteReader archive, std::vector<HogEntry>& entries);

bool FindHogEntry(const RasqState& state, const std::string& hogPath, std::string_view pattern,
                  std::int32_t offset, HogEntry& entry);

// The HXM entries, then the HAM entries, of an archive's entries: the file table's order.
std::vector<HogEntry> resourceEntries(const std::vector<HogEntry>& entries);

// True when the file's name (a path's last part) ends in the extension HOG, in any case: an
// archive. "level.hog.hxm" is a resource file.
bool IsArchiveName(std::string_view path);

// How a file went into the file table.
enum class Listing
{
    Listed,
    NoResourceFile, // an archive without HXM or HAM entries: nothing was said
    Refused,        // an archive that cannot be read or is damaged: a box said why
};

// Fills the file table with the file, or with the HXM and HAM entries of an archive.
Listing ListFile(RasqState& state, const std::string& dir, const std::string& name);
// The same; true when the table holds the file or at least one entry.
bool LoadFile(RasqState& state, const std::string& dir, const std::string& name);
// Fills the file table with the HXM and HAM entries of the archive dir\name whose bytes are
// given; the boxes and the outcome are ListFile's.
Listing listArchive(RasqState& state, const std::string& dir, const std::string& name,
                    std::span<const std::uint8_t> bytes);

} // namespace corvane::rasq
