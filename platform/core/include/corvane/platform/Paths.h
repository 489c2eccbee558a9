#pragma once
// Drive letters and Windows paths on Linux. The suite keeps Windows paths (C:\KOBAL.CFG,
// drive letters, "\"); a drive map inside the sandbox root names a host folder and a type for
// each letter. Lookups ignore case as Windows does: each existing component is matched ignoring
// case, new names are created as given. Host paths beginning with "/" pass through unchanged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

enum class DriveType
{
    NoRootDir, // the letter is not mapped
    Removable,
    Fixed,
    Remote,
    CdRom,
    RamDisk,
};

struct Drive
{
    char letter = 'C';              // upper case
    std::filesystem::path hostRoot; // host folder the drive's root stands for
    DriveType type = DriveType::Fixed;
};

// The sandbox root: CORVANE_ROOT, else $XDG_DATA_HOME/corvane, else ~/.local/share/corvane.
std::filesystem::path sandboxRoot();

// The drive map file inside the sandbox root ("drives.ini": section [Drives], one key per
// letter, value "<type>,<host folder>", type one of fixed, remote, removable, cdrom, ramdisk).
std::filesystem::path driveMapFile();

// The drives of the map, sorted by letter; the defaults (C: = <root>/drive_c fixed, H: = home
// fixed, Z: = / remote) when the map file is missing or unreadable. Lines naming no valid
// letter, type or folder are skipped.
std::vector<Drive> drives();
std::optional<Drive> drive(char letter);
DriveType driveType(char letter);

// Writes the default drive map when none exists (set-up and tests).
bool ensureDriveMap();

// A Windows path ("C:\DATA\x.ini", "c:/data", "/host/path") as a host path. Relative paths and
// paths without a drive are taken relative to the current directory of drive C (its root).
// "." and ".." are resolved; a path that would leave its drive's root, or a letter that the map
// does not know, gives nullopt. Each existing component is matched without case.
std::optional<std::filesystem::path> toHostPath(std::string_view windowsPath);

// The Windows form of a host path: the drive whose root holds it (longest match), else the host
// path itself with "/" separators kept (the suite's path helpers understand both).
std::string toWindowsPath(const std::filesystem::path& hostPath);

// The Windows, System and Fonts folders as Windows paths without a final separator:
// C:\WINDOWS, C:\WINDOWS\SYSTEM, C:\WINDOWS\FONTS.
std::string windowsDir();
std::string systemDir();
std::string fontsDir();

// Shell special folders by their Windows number; 20 is the Fonts folder. Empty for an unknown
// number.
std::string specialFolder(int folder);

// The drive letter of a Windows path ("C:\x" -> 'C'), or 0 when it has none.
char driveLetterOf(std::string_view windowsPath);

} // namespace corvane::platform
