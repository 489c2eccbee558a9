/*
 * Keeps game installations as numbered Desc<n> sections of an ini file and recognises them by
 * comparing file names and exact sizes with a table. LoadDetectionTable has to run before
 * detection or registration, because it sets DDataDir and fills the records both look up. A
 * detection yields 1-based record numbers, and RegisterVersion turns one of them into a section
 * and updates the counters. Register entries are not kept in memory between calls; the procedures
 * read them from the file again.
 */
#include "corvane/verlot/Register.h"

#include "corvane/support/Numbers.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/VersionRegister.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Ini.h"
#include "corvane/platform/TextCase.h"

#include <algorithm>
#include <climits>

namespace corvane::verlot {

using platform::checkedAt;

std::string registerPath(const support::LibraryValues& lib)
{
    return support::AddBackslash(lib.KobalDir) + RegisterFile;
}

namespace {

std::string descSection(int n)
{
    return "Desc" + std::to_string(n);
}

// The keys of an entry, in the order RegisterVersion writes them.
constexpr const char* EntryKeys[] = {"Dir",      "Type",         "TypeShort",
                                     "Version",  "VersionShort", "SwitchesLink",
                                     "DataFile", "LevelDir",     "DescentEXE"};

} // namespace

std::string readRegister(const support::LibraryValues& lib, const std::string& section,
                         const std::string& key)
{
    return support::ReadIni(lib.KobalDir, RegisterFile, section, key);
}

bool writeRegister(const support::LibraryValues& lib, const std::string& section,
                   const std::string& key, const std::string& value)
{
    return platform::writePrivateProfileString(section, key, value, registerPath(lib));
}

void LoadDetectionTable(VerlotState& state)
{
    // The count stays 0 until the loop has finished, so record() gives nullptr while the table is
    // only partly filled.
    state.VersionCount = 0;
    auto& lib = state.support.lib;
    lib.DDataDir = support::AddBackslash(lib.KobalDir) + "DDATA\\";

    // The clamp keeps i - 1 inside the table: of 70 lines only the first 64 are loaded.
    const int count = std::clamp(
        support::CountSectionEntries(lib.DDataDir, DetectionFile, "Versions"), 0, MaxVersions);
    for (int i = 1; i <= count; ++i) {
        support::FieldList fields;
        support::SplitList(support::GetSectionEntry(lib.DDataDir, DetectionFile, "Versions", i),
                           fields);
        DetectionRecord& r = checkedAt(state.DetectionTable, i - 1);
        // Clears what an earlier load left here, above all sizeValid, which is set below only when
        // the size is a number.
        r = DetectionRecord{};
        r.key = fields[1];
        r.exe = fields[2];
        // A size that is no number would read as 0 and match any empty file of that name: such
        // a record is kept (the numbering stays) but never matches.
        if (const auto size = support::wholeNumber(fields[3])) {
            r.size = *size;
            // The file name is what the listing is compared with, and the key selects the Types
            // line and names the data file, so a record lacking either never matches.
            r.sizeValid = !r.exe.empty() && !r.key.empty();
        }
        r.switchesLink = fields[4];
        r.shortVersion = fields[5];
        r.version = fields[6];
    }
    state.VersionCount = static_cast<std::int16_t>(count);
}

// Walks the table rather than the files, so a record is reported at most once however many files
// match it. If records 2 and 5 match, recordNumbers is {2, 5}, FoundIndex begins with 2, 5 and
// FoundCount is 2.
Detection detectInListing(VerlotState& state, const std::vector<ListedFile>& plainFiles)
{
    Detection found;
    // Only the count is reset; FoundIndex entries from FoundCount upwards may be left from an
    // earlier detection.
    state.FoundCount = 0;
    const auto& lib = state.support.lib;
    for (int i = 1; i <= state.VersionCount; ++i) {
        const DetectionRecord& r = checkedAt(state.DetectionTable, i - 1);
        if (!r.sizeValid)
            continue;
        const bool matches = std::any_of(plainFiles.begin(), plainFiles.end(), [&](const auto& f) {
            return f.size == static_cast<std::uint64_t>(r.size) &&
                   platform::equalsNoCase(f.name, r.exe);
        });
        if (!matches)
            continue;
        support::FieldList types;
        support::SplitList(support::ReadIni(lib.DDataDir, DetectionFile, "Types", r.key), types);
        found.items.push_back(types[2] + " " + r.version);
        found.recordNumbers.push_back(i);
        // This cannot run past the array: each record adds at most one entry and VersionCount is
        // at most MaxVersions.
        checkedAt(state.FoundIndex, state.FoundCount) = static_cast<std::int16_t>(i);
        ++state.FoundCount;
    }
    return found;
}

Detection detectVersions(VerlotState& state, const std::string& directory)
{
    // One listing of the directory stands for a plain-file listing per record; hidden and
    // system files do not count, as for FileExists.
    std::vector<ListedFile> files;
    for (const auto& e : platform::listDirectory(directory)) {
        if (!e.attributes.directory && !e.attributes.hidden && !e.attributes.system)
            files.push_back({e.name, e.size});
    }
    return detectInListing(state, files);
}

namespace {
// The numbers n of the Desc<n> sections present in the file, ascending. A number without a
// section reads as an empty entry, so the loops over 1..Last need only these; that keeps a
// hand-edited Last of many thousands from costing a file read per number.
std::vector<int> presentEntries(const support::LibraryValues& lib)
{
    std::vector<int> numbers;
    for (const auto& name : platform::getPrivateProfileSectionNames(registerPath(lib))) {
        if (name.size() > 4 && platform::equalsNoCase(name.substr(0, 4), "Desc")) {
            // "Desc12" gives 12. INT_MAX itself is left out, so an entry stored under it would not
            // be found again.
            if (const auto n = support::wholeNumber(name.substr(4)); n && *n >= 1 && *n < INT_MAX)
                numbers.push_back(static_cast<int>(*n));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    // The prefix is compared without regard to case, so [Desc3] and [DESC3] both give 3. unique
    // drops only neighbours and therefore needs the sort first.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
} // namespace

int lastEntryNumber(const support::LibraryValues& lib)
{
    // The floor of 0 discards a negative Last. With Last=3 and a section Desc7 in the file, the
    // result is 7.
    long long last = std::max<long long>(
        0, support::leadingInteger(readRegister(lib, "Installed DescVersions", "Last")));
    if (const auto present = presentEntries(lib); !present.empty())
        last = std::max<long long>(last, present.back());
    // One below the largest int, so that the next number still fits.
    return static_cast<int>(std::min<long long>(last, INT_MAX - 1));
}

int RegisterVersion(const VerlotState& state, const std::string& directory, int k)
{
    const support::LibraryValues& lib = state.support.lib;
    const DetectionRecord* r = state.record(k);
    if (k <= 0 || !r)
        return 0;
    const int last = lastEntryNumber(lib);
    // Upper case without the final separator is the form both compared and stored, so "c:\Games\"
    // finds the entry holding "C:\GAMES".
    const std::string d = support::UpperLetters(support::RemoveBackslash(directory));

    int slot = last + 1;
    // There is no early exit: if several entries hold the directory, the one with the highest
    // number is overwritten.
    for (const int i : presentEntries(lib)) {
        const std::string dir = readRegister(lib, descSection(i), "Dir");
        if (support::UpperLetters(support::RemoveBackslash(dir)) == d)
            slot = i;
    }
    // Checked after the search, so a directory that already has an entry can still be updated when
    // the numbers are used up.
    if (slot >= INT_MAX)
        return 0; // no number left to give out

    support::FieldList types;
    support::SplitList(support::ReadIni(lib.DDataDir, DetectionFile, "Types", r->key), types);
    const std::string section = descSection(slot);
    // Each write stands to the left of "&& written", so the remaining keys are still attempted
    // after a failure, while one failure is enough to make the result 0.
    bool written = writeRegister(lib, section, "Dir", d);
    written = writeRegister(lib, section, "Type", types[2]) && written;
    written = writeRegister(lib, section, "TypeShort", types[1]) && written;
    written = writeRegister(lib, section, "Version", r->version) && written;
    written = writeRegister(lib, section, "VersionShort", r->shortVersion) && written;
    written = writeRegister(lib, section, "SwitchesLink", r->switchesLink) && written;
    written = writeRegister(lib, section, "DataFile", "descent." + r->key) && written;
    written = writeRegister(lib, section, "LevelDir", d) && written;
    written = writeRegister(lib, section, "DescentEXE", r->exe) && written;
    // Overwriting entry 2 while Last is 5 leaves Last alone. It is written for a new number, or
    // when the stored value is no number, and then takes the higher of slot and last.
    if (slot > last || !support::wholeNumber(readRegister(lib, "Installed DescVersions", "Last")))
        written = writeRegister(lib, "Installed DescVersions", "Last",
                                std::to_string(std::max(slot, last))) &&
                  written;
    RecountVersions(lib);
    return written ? slot : 0;
}

void RecountVersions(const support::LibraryValues& lib)
{
    int n = 0;
    // Counting afresh instead of adjusting the stored Number also corrects a value that was wrong
    // before.
    for (const int i : presentEntries(lib)) {
        if (support::IsFilled(readRegister(lib, descSection(i), "Type")))
            ++n;
    }
    writeRegister(lib, "Installed DescVersions", "Number", std::to_string(n));
}

// Copies the entry's values into Current, so a later change to Desc<n> shows there only after
// another call. DescVers holds the section name, for example "Desc3", which listRegister compares
// with.
void SelectCurrentVersion(const support::LibraryValues& lib, int n)
{
    const std::string section = descSection(n);
    writeRegister(lib, "Current", "DescVers", section);
    writeRegister(lib, "Current", "DescDir", readRegister(lib, section, "Dir"));
    writeRegister(lib, "Current", "DescData", readRegister(lib, section, "DataFile"));
    writeRegister(lib, "Current", "DescentEXE", readRegister(lib, section, "DescentEXE"));
}

void deleteEntry(const support::LibraryValues& lib, int n)
{
    const std::string section = descSection(n);
    // The emptied Type is what takes the entry out of the count and the list, so the recount has
    // to follow this loop.
    for (const char* key : EntryKeys)
        writeRegister(lib, section, key, "");
    RecountVersions(lib);
}

int registerInstallation(const support::LibraryValues& lib, const std::string& directory)
{
    VerlotState state;
    // LoadDetectionTable sets DDataDir in this copy only; the caller's values stay as they were.
    state.support.lib = lib;
    LoadDetectionTable(state);
    const Detection found = detectVersions(state, directory);
    if (found.recordNumbers.empty())
        return 0;
    const int n = RegisterVersion(state, directory, found.recordNumbers.front());
    // The test for n > 0 keeps a failed registration from making "Desc0" current.
    if (n > 0 && !support::IsVersionRegistered(state.support))
        SelectCurrentVersion(lib, n);
    return n;
}

RegisterListing listRegister(const support::LibraryValues& lib)
{
    RegisterListing listing;
    const std::string current = readRegister(lib, "Current", "DescVers");
    for (const int n : presentEntries(lib)) {
        const std::string section = descSection(n);
        const std::string type = readRegister(lib, section, "Type");
        if (!support::IsFilled(type))
            continue;
        listing.entries.push_back({n, type + " " + readRegister(lib, section, "VersionShort") +
                                          " in " + readRegister(lib, section, "Dir")});
        // The position counts listed entries, not entry numbers: with Desc1 and Desc3 filled,
        // Desc2 emptied and Desc3 current, it is 1.
        if (section == current)
            listing.currentPosition = static_cast<int>(listing.entries.size()) - 1;
    }
    return listing;
}

} // namespace corvane::verlot
