/*
 * Lists the resource files of a HOG archive in the editor's file table and finds single entries by
 * pattern. ListFile enters a plain file as one record without reading it; an archive is read and
 * passed to listArchive, which walks it with walkHog, picks the HXM and HAM entries through
 * resourceEntries and fills the table. Entry offsets are kept as Int32s, so the archive's size is
 * checked before a walk. A refused archive leaves the previous table as it was.
 */
#include "corvane/rasq/Hog.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/TextCase.h"
#include "corvane/support/Procedures.h"

#include "FileAccess.h"

#include <limits>

namespace corvane::rasq {

using platform::checkedAt;

using formats::ByteReader;

HogEntry editorEntry(const formats::HogEntryHeader& header)
{
    // Callers refuse archives past the Int32 reach before they walk them.
    return {support::UpperLetters(header.name), static_cast<std::int32_t>(header.dataOffset),
            header.size};
}

// DataOffset is where the entry's data starts, and the header lies directly before it. A 13-byte
// name and a 4-byte size make 17 bytes, which must equal HogEntryHeaderSize: otherwise replace
// would shift all data behind the header. The offset must be at least the header's size, or the
// position wraps and replace throws.
void WriteHogEntry(std::string& archive, const HogEntry& entry)
{
    std::string header;
    formats::putFixed(header, support::UpperLetters(entry.Name), 13);
    formats::putI32(header, entry.Size);
    archive.replace(static_cast<std::size_t>(entry.DataOffset - HogEntryHeaderSize),
                    static_cast<std::size_t>(HogEntryHeaderSize), header);
}

// Compares without regard to case, character by character, up to the first '*'. The star accepts
// the rest of the name, even an empty one, and what follows it in the pattern is not looked at:
// "ab*" matches "ab" and "abc". A '?' needs a character to stand for, so "ab?" does not match
// "ab".
bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    using platform::asciiLower;
    bool result = true;
    std::size_t i = 0;
    while (i < pattern.size() && result) {
        const char p = asciiLower(pattern[i]);
        if (p == '*')
            break;
        if (i >= name.size() || (p != '?' && p != asciiLower(name[i])))
            result = false;
        ++i;
    }
    if (pattern.empty())
        result = false; // an empty pattern matches no name
    // The loop ends with the pattern, so it finds nothing wrong with "ab" against "abc"; without a
    // star the lengths must agree too.
    if (pattern.size() != name.size() && pattern.find('*') == std::string_view::npos)
        result = false;
    return result;
}

namespace {

void splitExtension(const std::string& path, std::string& base, std::string& ext)
{
    // The last dot counts: "a.b.ham" gives "a.b" and "ham". The dot goes to neither part, so "a."
    // and "a" split alike.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        base = path;
        ext.clear();
        return;
    }
    base = path.substr(0, dot);
    ext = path.substr(dot + 1);
}

} // namespace

bool MatchFileSpec(std::string_view pattern, std::string_view name)
{
    const auto p = support::LowerLetters(pattern);
    const auto n = support::LowerLetters(name);
    // Equality is tested first because a pattern without an extension matches nothing further
    // down: its extension is an empty pattern, which MatchWildcard refuses. "readme" finds
    // "README" only through this test.
    if (p == n || p == "*.*")
        return true;
    std::string pb, pe, nb, ne;
    splitExtension(p, pb, pe);
    splitExtension(n, nb, ne);
    return MatchWildcard(pb, nb) && MatchWildcard(pe, ne);
}

// On failure entries holds what was read before the fault, so a caller must look at the status
// before using it.
platform::Status walkHog(ByteReader archive, std::vector<HogEntry>& entries)
{
    entries.clear();
    if (archive.size() < HogHeadSize)
        return platform::Status::failure("it is shorter than an archive head");
    // Entry offsets are Int32s everywhere (file table, element operations): an archive past
    // that reach would be read at wrapped offsets.
    if (archive.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return platform::Status::failure("it is larger than 2 GB");
    // The editor reads archives by their entries alone: the signature is not checked.
    formats::HogWalker walk(archive.data());
    // The walk stops both at the end of the archive and at a fault; only fault() below tells the
    // two apart.
    while (const auto header = walk.next())
        entries.push_back(editorEntry(*header));
    switch (walk.fault()) {
    case formats::HogFault::None:
        return {};
    case formats::HogFault::CutHeader:
        return platform::Status::failure("the last entry header is cut off");
    case formats::HogFault::NegativeSize:
        return platform::Status::failure("the entry " + editorEntry(walk.faultyEntry()).Name +
                                         " has a negative size");
    case formats::HogFault::PastEnd:
        return platform::Status::failure("the entry " + editorEntry(walk.faultyEntry()).Name +
                                         " runs past the end of the archive");
    }
    return {};
}

bool FindHogEntry(const RasqState& state, const std::string& hogPath, std::string_view pattern,
                  std::int32_t offset, HogEntry& entry)
{
    detail::FileBytes contents;
    if (!contents.open(state.hostPath(hogPath)))
        return false;
    const auto archive = contents.bytes();
    if (offset < 0 || static_cast<std::size_t>(offset) >= archive.size() ||
        archive.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    // The fault is not asked for here: a match that lies before damage is still found, while a
    // walk cut short by damage gives false like any search without a match. entry is written only
    // on a match.
    formats::HogWalker walk(archive, offset);
    while (const auto header = walk.next()) {
        auto e = editorEntry(*header);
        if (MatchFileSpec(pattern, e.Name)) {
            entry = std::move(e);
            return true;
        }
    }
    return false;
}

std::vector<HogEntry> resourceEntries(const std::vector<HogEntry>& entries)
{
    std::vector<HogEntry> listed;
    // All HXM files come before all HAM files, each group in archive order: A.HAM, B.HXM, C.HAM
    // are listed as B, A, C.
    for (const char* pattern : {"*.hxm", "*.ham"})
        for (const auto& e : entries)
            if (MatchFileSpec(pattern, e.Name))
                listed.push_back(e);
    return listed;
}

bool IsArchiveName(std::string_view path)
{
    std::string base, ext;
    // The folders are cut off first, so that a dot in a folder's name is not taken for the
    // extension: "a.hog/readme" is no archive. Without a separator find_last_of gives npos, and
    // npos + 1 wraps to 0, which keeps the whole path.
    support::SplitExtension(path.substr(path.find_last_of("/\\") + 1), base, ext);
    return support::LowerLetters(ext) == "hog";
}

bool LoadFile(RasqState& state, const std::string& dir, const std::string& name)
{
    // False also covers NoResourceFile, where the table has already been emptied, and not just a
    // refusal, where the old one stands.
    return ListFile(state, dir, name) == Listing::Listed;
}

Listing ListFile(RasqState& state, const std::string& dir, const std::string& name)
{
    // A file listed anew is read anew.
    state.JustWritten.reset();
    const auto full = support::AddBackslash(dir) + name;
    if (!IsArchiveName(name)) {
        state.FileCount = 1;
        state.CurrentFile = 1;
        // Offset 0 and size -1 mark a file of its own; a record from an archive carries its
        // entry's offset and size instead.
        state.Files[0] = FileRecord{full, name, 0, {}, support::AddBackslash(dir), 0, -1};
        state.FileListChanged = true;
        return Listing::Listed;
    }

    detail::FileBytes contents;
    if (!contents.open(state.hostPath(full))) {
        state.reporter.showError({"", "Damaged archive",
                                  "The HOG archive " + full +
                                      (contents.tooLarge() ? " is damaged: it is larger than 2 GB."
                                                           : " cannot be read.")});
        return Listing::Refused;
    }
    return listArchive(state, dir, name, contents.bytes());
}

Listing listArchive(RasqState& state, const std::string& dir, const std::string& name,
                    std::span<const std::uint8_t> bytes)
{
    const auto full = support::AddBackslash(dir) + name;
    std::vector<HogEntry> entries;
    const auto walked = walkHog(ByteReader(bytes), entries);
    if (!walked.ok()) {
        state.reporter.showError(
            {"", "Damaged archive",
             "The HOG archive " + full + " is damaged: " + walked.error() + "."});
        return Listing::Refused;
    }
    const auto listed = resourceEntries(entries);
    // Checked before the table is touched, so that a refusal keeps the old list and the loop below
    // stores at most MaxFiles records.
    if (listed.size() > static_cast<std::size_t>(MaxFiles)) {
        state.reporter.showError({"", "Damaged archive",
                                  "The HOG archive " + full + " holds more than " +
                                      std::to_string(MaxFiles) + " HAM and HXM files."});
        return Listing::Refused;
    }
    state.FileCount = 0;
    state.CurrentFile = 0;
    for (const auto& e : listed) {
        checkedAt(state.Files, state.FileCount) =
            FileRecord{full, e.Name, 0, {}, support::AddBackslash(dir), e.DataOffset, e.Size};
        ++state.FileCount;
        // The table is indexed from 0 but CurrentFile counts from 1, so the last file listed ends
        // up current. For B.HXM, A.HAM, C.HAM that is 3, C.HAM at index 2; with no files it stays
        // 0.
        state.CurrentFile = state.FileCount;
    }
    state.FileListChanged = true;
    return state.FileCount >= 1 ? Listing::Listed : Listing::NoResourceFile;
}

} // namespace corvane::rasq
