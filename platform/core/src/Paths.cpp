/*
 * Translates between Windows paths and host paths through a map of drive letters to host folders.
 * The map is read from an ini file below sandboxRoot, with built-in defaults when that file cannot
 * be read; drives() caches the parsed result behind a mutex and serves the lookups in both
 * directions. toHostPath first resolves the path as text, then matches its components on disk
 * without regard to case, while toWindowsPath picks the drive whose root matches deepest.
 * ensureDriveMap writes the default map and creates the Windows folders, which the translation
 * itself does not do.
 */
#include "corvane/platform/Paths.h"

#include "corvane/platform/Files.h"

#include "IniDocument.h"
#include "PlainFileRead.h"
#include "TextCase.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvane::platform {

namespace {

constexpr std::string_view DriveSection = "Drives";

struct TypeName
{
    DriveType type;
    std::string_view name;
};
constexpr TypeName TypeNames[] = {
    {DriveType::Fixed, "fixed"},         {DriveType::Remote, "remote"},
    {DriveType::Removable, "removable"}, {DriveType::CdRom, "cdrom"},
    {DriveType::RamDisk, "ramdisk"},
};

std::optional<DriveType> parseType(std::string_view name)
{
    for (const auto& t : TypeNames)
        if (equalsNoCase(t.name, name))
            return t.type;
    return std::nullopt;
}

std::string_view typeName(DriveType type)
{
    for (const auto& t : TypeNames)
        if (t.type == type)
            return t.name;
    // Reached for a type outside the table, such as NoRootDir; the word is one that parseType can
    // read back.
    return "fixed";
}

fs::path homeDir()
{
    const char* home = std::getenv("HOME");
    return (home && *home) ? fs::path(home) : fs::path("/");
}

// Z covers the whole host, so with these defaults an absolute host path has a drive even when it
// lies outside C and H.
std::vector<Drive> defaultDrives()
{
    return {
        {'C', sandboxRoot() / "drive_c", DriveType::Fixed},
        {'H', homeDir(), DriveType::Fixed},
        {'Z', fs::path("/"), DriveType::Remote},
    };
}

std::vector<Drive> parseDriveMap(std::string_view text)
{
    const auto doc = detail::IniDocument::parse(text);
    std::vector<Drive> result;
    for (const auto& key : doc.keys(DriveSection)) {
        // The colon lets driveLetterOf judge the key: "c" becomes "c:" and gives 'C', "AB" gives
        // 0. A key "C:" would pass as well, hence the size check. Unusable entries are skipped one
        // by one and the rest of the map still counts.
        const char letter = driveLetterOf(key + ":");
        if (key.size() != 1 || !letter)
            continue;
        const auto value = doc.value(DriveSection, key).value_or(std::string());
        // Only the first comma divides, so a folder may contain others: "fixed,/data/a,b" is the
        // folder "/data/a,b".
        const auto comma = value.find(',');
        if (comma == std::string::npos)
            continue;
        const auto type = parseType(detail::trimBlanks(std::string_view(value).substr(0, comma)));
        const fs::path folder(
            std::string(detail::trimBlanks(std::string_view(value).substr(comma + 1))));
        if (!type || folder.empty() || !folder.is_absolute())
            continue;
        if (std::any_of(result.begin(), result.end(),
                        [&](const Drive& d) { return d.letter == letter; }))
            continue;
        fs::path root = folder.lexically_normal();
        // "/" has no file name either, but also no relative path, and so stays whole.
        if (!root.has_filename() && root.has_relative_path())
            root = root.parent_path(); // "/data/games/" is "/data/games"
        result.push_back({letter, root, *type});
    }
    // The order matters to toWindowsPath too: of two drives with the same root, the lower letter
    // wins there.
    std::sort(result.begin(), result.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return result;
}

// The map is read on every path lookup (ini writes happen on every resize), so the parsed map is
// kept until the file changes.
struct DriveMapCache
{
    // Guards the other fields. drives() holds it while reading the file as well, and returns a
    // copy so that callers do not touch the shared vector unlocked.
    std::mutex mutex;
    // Part of what the cache is checked against, because sandboxRoot reads the environment on each
    // call and the path may differ.
    std::string file;
    fs::file_time_type stamp{};
    std::uintmax_t size = 0;
    bool valid = false;
    std::vector<Drive> drives;
};

DriveMapCache& cache()
{
    static DriveMapCache c;
    return c;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Each existing component is looked up without case; the first name that is the same but for
// case wins when the exact spelling is not there.
fs::path matchComponent(const fs::path& dir, const std::string& name, bool& dirExists)
{
    std::error_code ec;
    if (dirExists) {
        const fs::path exact = dir / name;
        // symlink_status does not follow links, so a link whose target is gone still counts as an
        // existing name.
        if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec)
            return exact;
        std::vector<std::string> matches;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string candidate = it->path().filename().string();
            if (equalsNoCase(candidate, name))
                matches.push_back(candidate);
        }
        if (!matches.empty()) {
            // Directory order is unspecified; sorting makes the choice repeatable. Asked for
            // "DATA" with "Data" and "data" present, it takes "Data".
            std::sort(matches.begin(), matches.end());
            return dir / matches.front();
        }
        // Nothing below a missing component can exist, so later ones are appended as written
        // without a lookup: with only "Data" there, "DATA\New\x" becomes "Data/New/x".
        dirExists = false;
    }
    return dir / name;
}

} // namespace

fs::path sandboxRoot()
{
    // The first variable that is set and not empty decides; an empty one counts as unset.
    if (const char* root = std::getenv("CORVANE_ROOT"); root && *root)
        return fs::path(root);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "corvane";
    return homeDir() / ".local" / "share" / "corvane";
}

fs::path driveMapFile()
{
    return sandboxRoot() / "drives.ini";
}

std::vector<Drive> drives()
{
    const fs::path file = driveMapFile();
    std::error_code ec;
    // Taken before the file is read: if it changes in between, the new text is cached under the
    // old stamp, and a later call sees the difference and reads again.
    const auto stamp = fs::last_write_time(file, ec);
    if (ec)
        return defaultDrives();
    const auto size = fs::file_size(file, ec);
    if (ec)
        return defaultDrives();

    auto& c = cache();
    std::lock_guard lock(c.mutex);
    if (c.valid && c.file == file.string() && c.stamp == stamp && c.size == size)
        return c.drives;

    // A drive map is a few lines; a larger file or one that is no plain file is not ours.
    std::string text;
    if (detail::readPlainFile(file, 1024 * 1024, text) != detail::PlainRead::Ok)
        return defaultDrives();
    // A readable map without one usable entry gives an empty list here, not the defaults. The
    // defaults returned above are not cached, so a map that appears later is picked up.
    c.drives = parseDriveMap(text);
    c.file = file.string();
    c.stamp = stamp;
    c.size = size;
    c.valid = true;
    return c.drives;
}

std::optional<Drive> drive(char letter)
{
    // Anything but a letter becomes 0, which no drive in the map carries, so the result is
    // nullopt.
    const char upper = driveLetterOf(std::string{letter, ':'});
    for (const auto& d : drives())
        if (d.letter == upper)
            return d;
    return std::nullopt;
}

DriveType driveType(char letter)
{
    const auto d = drive(letter);
    return d ? d->type : DriveType::NoRootDir;
}

bool ensureDriveMap()
{
    std::error_code ec;
    fs::create_directories(sandboxRoot(), ec);
    // An existing map is left alone. This step comes before the lookup of drive C, which reads the
    // map just written.
    if (!fs::exists(driveMapFile(), ec)) {
        detail::IniDocument doc;
        for (const auto& d : defaultDrives())
            doc.setValue(DriveSection, std::string(1, d.letter),
                         std::string(typeName(d.type)) + "," + d.hostRoot.string());
        if (!replaceHostFileAtomically(driveMapFile().string(), doc.serialize()))
            return false;
    }
    // The suite expects its Windows folders to be there, as on any Windows machine.
    if (const auto c = drive('C')) {
        // A drive C the user mapped to a folder of his own keeps the modes he gave it.
        if (c->hostRoot == sandboxRoot() / "drive_c" &&
            !makePrivateHostFolder(c->hostRoot.string()))
            return false;
        for (const auto& dir : {windowsDir(), systemDir(), fontsDir()}) {
            // Going through toHostPath reuses a folder that exists in another case, such as
            // "windows", instead of making a second one beside it.
            const auto host = toHostPath(dir);
            if (!host)
                return false;
            fs::create_directories(*host, ec);
            if (ec)
                return false;
        }
    }
    return true;
}

std::optional<fs::path> toHostPath(std::string_view windowsPath)
{
    // A host call taking a C string would stop at the NUL and act on a shorter path than the one
    // given.
    if (windowsPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    // A leading slash marks a host path already, returned unchanged and without a drive lookup.
    // Only names starting with a backslash can therefore reach the network check below.
    if (!windowsPath.empty() && windowsPath.front() == '/')
        return fs::path(std::string(windowsPath));

    // A path without a letter is taken from the root of C, and "C:foo" means the same as "C:\foo",
    // as no current folder is kept.
    char letter = driveLetterOf(windowsPath);
    std::string_view rest = windowsPath;
    if (letter)
        rest.remove_prefix(2);
    else {
        // Network names (\\server\share) have no drive here.
        if (rest.size() >= 2 && isSeparator(rest[0]) && isSeparator(rest[1]))
            return std::nullopt;
        letter = 'C';
    }
    const auto d = drive(letter);
    if (!d)
        return std::nullopt;

    std::vector<std::string> parts;
    std::size_t pos = 0;
    // The last round may see an empty part, after a trailing separator or for an empty rest; empty
    // parts are ignored below.
    while (pos <= rest.size()) {
        std::size_t end = pos;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        std::string_view part = rest.substr(pos, end - pos);
        // Windows drops dots and blanks at the end of a name: "FILE." is "FILE".
        if (part != "." && part != "..") {
            const auto keep = part.find_last_not_of(". ");
            if (keep != std::string_view::npos)
                part = part.substr(0, keep + 1);
        }
        if (part == "..") {
            // Climbing above the drive's root refuses the whole path: in "C:\a\..\..\b" the second
            // ".." finds parts empty.
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
        } else if (part.find(':') != std::string_view::npos) {
            return std::nullopt; // not a name on Windows; "1:\x" is no drive either
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        pos = end + 1;
    }

    fs::path host = d->hostRoot;
    std::error_code ec;
    bool dirExists = fs::is_directory(host, ec);
    // The file need not exist; names not found are kept as given, so the result also serves for
    // creating one.
    for (const auto& part : parts)
        host = matchComponent(host, part, dirExists);
    return host;
}

std::string toWindowsPath(const fs::path& hostPath)
{
    const fs::path normal = hostPath.lexically_normal();
    const Drive* best = nullptr;
    std::size_t bestDepth = 0;
    // Kept in a local because best points into it until the end of the function.
    const auto all = drives();
    for (const auto& d : all) {
        const fs::path root = d.hostRoot.lexically_normal();
        auto r = root.begin();
        auto h = normal.begin();
        std::size_t depth = 0;
        // Whole components are compared, so "/data/games2" is not below "/data/games". With C at
        // "/r/drive_c" and Z at "/", the path "/r/drive_c/A.INI" has depth 3 for C and 1 for Z and
        // becomes "C:\A.INI".
        for (; r != root.end() && h != normal.end() && *r == *h; ++r, ++h)
            ++depth;
        // "/a/b/" ends in an empty component; it matches any rest.
        if (r != root.end() && !(r->empty() && std::next(r) == root.end()))
            continue;
        if (!best || depth > bestDepth) {
            best = &d;
            bestDepth = depth;
        }
    }
    if (!best)
        return hostPath.string();

    const fs::path rel = normal.lexically_relative(best->hostRoot.lexically_normal());
    std::string result{best->letter, ':', '\\'};
    bool first = true;
    // For the root itself rel is ".", which is skipped and leaves just "C:\".
    for (const auto& part : rel) {
        const std::string s = part.string();
        if (s.empty() || s == ".")
            continue;
        if (!first)
            result += '\\';
        result += s;
        first = false;
    }
    return result;
}

std::string windowsDir()
{
    return "C:\\WINDOWS";
}
std::string systemDir()
{
    return "C:\\WINDOWS\\SYSTEM";
}
std::string fontsDir()
{
    return "C:\\WINDOWS\\FONTS";
}

std::string specialFolder(int folder)
{
    switch (folder) {
    case 20: // fonts
        return fontsDir();
    case 36: // windows
        return windowsDir();
    case 37: // system
        return systemDir();
    default:
        return {};
    }
}

// Returns the letter in upper case, or 0, which callers test as "no drive": "c:\x" gives 'C',
// "1:\x" gives 0.
char driveLetterOf(std::string_view windowsPath)
{
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return 0;
    const char c = asciiUpper(windowsPath[0]);
    return (c >= 'A' && c <= 'Z') ? c : 0;
}

} // namespace corvane::platform
