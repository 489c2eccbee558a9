/*
 * Finds the tests' folders through environment variables, writes and reads their files, and
 * classifies real game data. Each lookup asks the environment again, and an unset variable gives
 * an empty path. writeOnDriveC builds on driveC and writeFile, while realDataFiles starts from
 * realDataDir. The two folder walks take error codes, so a folder that cannot be opened yields an
 * empty list or Unknown.
 */
#include "corvane/testing/Sandbox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace corvane::testing {

std::filesystem::path sandboxRoot()
{
    const char* root = std::getenv("CORVANE_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::path();
}

std::filesystem::path driveC()
{
    auto c = sandboxRoot() / "drive_c";
    std::filesystem::create_directories(c);
    return c;
}

std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes exact, and truncation leaves nothing of a longer earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string writeOnDriveC(const std::string& relative, const std::string& bytes)
{
    // The relative path must not start with a slash: joining an absolute path would drop the drive
    // folder.
    writeFile(driveC() / relative, bytes);
    std::string p = "C:\\" + relative;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path buildBinDir()
{
    const char* d = std::getenv("CORVANE_BUILD_BIN");
    return d ? std::filesystem::path(d) : std::filesystem::path();
}

std::filesystem::path sourceDir()
{
    const char* d = std::getenv("CORVANE_SOURCE_DIR");
    return d ? std::filesystem::path(d) : std::filesystem::path();
}

std::filesystem::path realDataDir()
{
    const char* d = std::getenv("CORVANE_REAL_DATA");
    // A variable set to nothing counts as unset, because realDataFiles takes the empty path to
    // mean no data.
    return d && *d ? std::filesystem::path(d) : std::filesystem::path();
}

std::vector<std::filesystem::path> realDataFiles(std::initializer_list<const char*> extensions)
{
    std::vector<std::filesystem::path> out;
    const auto dir = realDataDir();
    if (dir.empty())
        return out;
    // An unreadable folder ends the walk instead of throwing out of the test.
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; it != end;
         it.increment(ec)) {
        if (ec)
            break;
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto* want : extensions)
            if (ext == want)
                out.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same list each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string refusedByDesign(const std::string& bytes, std::int64_t offset, std::int32_t* hamVersion)
{
    // Cleared first, so it stays 0 on every path except a HAM of version 1 or 2.
    if (hamVersion)
        *hamVersion = 0;
    // The negative test must come first: cast to unsigned, -1 plus 8 would wrap round to 7 and
    // pass the size test.
    if (offset < 0 || static_cast<std::uint64_t>(offset) + 8 > bytes.size())
        return "shorter than a signature and a version";
    const auto at = static_cast<std::size_t>(offset);
    const auto head = bytes.substr(at, 4);
    if (head != "HAM!" && head != "MAHX" && head != "HMX!")
        return "no signature (an unsigned V-HAM)";
    // The version is little-endian, so the loop starts at the highest byte: 03 00 00 00 gives 3.
    // Only HAM! files are judged by it; the other two signatures pass with any version.
    std::int32_t version = 0;
    for (int i = 3; i >= 0; --i)
        version = static_cast<std::int32_t>(static_cast<std::uint32_t>(version) << 8 |
                                            static_cast<unsigned char>(bytes[at + 4 + i]));
    if (head == "HAM!" && version != 3) {
        // An earlier release's HAM is refused as such; any other number as a damaged file.
        if (hamVersion && version >= 1 && version < 3)
            *hamVersion = version;
        return "a HAM of version " + std::to_string(version);
    }
    return {};
}

RealEdition realEditionOf(const std::filesystem::path& folder)
{
    struct Known
    {
        const char* upperName;
        std::uintmax_t size;
        RealEdition edition;
    };
    static const Known known[] = {
        {"DESCENT2.HAM", 1307598, RealEdition::Registered},
        {"D2DEMO.HAM", 1961015, RealEdition::Demo},
    };
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
        if (ec)
            break;
        if (!it->is_regular_file(ec))
            continue;
        std::string name = it->path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Name and exact size must both match, so a renamed or altered file is passed over. The
        // first match in directory order decides.
        for (const Known& k : known)
            if (name == k.upperName && it->file_size(ec) == k.size && !ec)
                return k.edition;
    }
    return RealEdition::Unknown;
}

} // namespace corvane::testing
