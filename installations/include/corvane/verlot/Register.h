#pragma once
// The register of the user's game installations in descent.ini and the detection table
// descent.det that recognises an installation by a file of exact size. No widgets here: the
// windows fill their lists from what these procedures return.
#include "corvane/support/GameTextures.h"
#include "corvane/support/SupportContext.h"
#include "corvane/verlot/VerlotState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::verlot {

// The register file in KobalDir and the detection table in DDataDir.
inline constexpr const char* RegisterFile = "descent.ini";
inline constexpr const char* DetectionFile = "descent.det";

// The demo game installation that set-up generates is recognised by this marker file, which
// holds exactly DemoMarkerText (so its size is DemoMarkerText's length).
inline constexpr const char* DemoMarkerName = support::DemoMarkerName;
inline constexpr std::string_view DemoMarkerText = "Corvane demo game installation\r\n";

// One entry of a directory listing as detection needs it.
struct ListedFile
{
    std::string name;
    std::uint64_t size = 0;
};

// The item a detection shows for each found version, and the record numbers behind them.
struct Detection
{
    std::vector<std::string> items; // "type text" + " " + "version text"
    std::vector<int> recordNumbers; // 1-based record numbers, same order
};

// Loads the detection table from DDataDir (KobalDir + "DDATA\") of the state's context. The
// program's start runs InitKobal just before, which sets KobalDir.
void LoadDetectionTable(VerlotState& state);

// The versions found in directory, in table order; also fills state.FoundIndex. Errors are
// ignored: an unreadable directory finds nothing.
Detection detectVersions(VerlotState& state, const std::string& directory);

// The same over plain files already listed (AutoSearch lists each directory once).
Detection detectInListing(VerlotState& state, const std::vector<ListedFile>& plainFiles);

// Adds the directory to the register with record k's data, or overwrites the entry that already
// holds that directory. Returns the entry number written, or 0 when nothing was written.
int RegisterVersion(const VerlotState& state, const std::string& directory, int k);

// Recomputes Installed DescVersions / Number from the entries with a filled Type.
void RecountVersions(const support::LibraryValues& lib);

// Makes Desc<n> the current installation.
void SelectCurrentVersion(const support::LibraryValues& lib, int n);

// Empties every key of Desc<n> (the entry then counts as deleted) and recounts. Last stays, so
// the number is never given out again.
void deleteEntry(const support::LibraryValues& lib, int n);

// For set-up: registers the installation in directory with the first version the detection table
// (in KobalDir's DDATA) recognises there, and makes it current unless a registered installation
// is current already (a user's choice is kept). Only lib.KobalDir is used. Returns the entry
// number, or 0 when no version was recognised.
int registerInstallation(const support::LibraryValues& lib, const std::string& directory);

// The highest entry number in use: Last, or a higher Desc<n> section found in the file (a
// register edited by hand must not have an entry overwritten because Last was lost).
int lastEntryNumber(const support::LibraryValues& lib);

// One line of the main list.
struct RegisterEntry
{
    int number = 0;   // n of Desc<n>
    std::string text; // Type, " ", VersionShort, " in ", Dir
};

// The registered entries (filled Type) in number order, and the list position (0-based) of the
// current one, if it is listed.
struct RegisterListing
{
    std::vector<RegisterEntry> entries;
    std::optional<int> currentPosition;
};
RegisterListing listRegister(const support::LibraryValues& lib);

// descent.ini in KobalDir, as a Windows path.
std::string registerPath(const support::LibraryValues& lib);

// Reads and writes one key of descent.ini in KobalDir.
std::string readRegister(const support::LibraryValues& lib, const std::string& section,
                         const std::string& key);
// False when the file could not be written (it is then unchanged).
bool writeRegister(const support::LibraryValues& lib, const std::string& section,
                   const std::string& key, const std::string& value);

} // namespace corvane::verlot
