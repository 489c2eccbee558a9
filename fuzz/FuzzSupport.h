#pragma once
// What the fuzz targets share: the input as a span or a text, and a scratch folder of the
// process (also its sandbox root, so nothing reaches the user's own) that is removed at exit.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace corvane::fuzz {

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size)
{
    return {data, size};
}

inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

class ScratchFolder
{
public:
    ScratchFolder()
    {
        // Memory-backed where there is such a folder: the targets write a file per input and
        // the atomic replace syncs each one.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "corvane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        ::setenv("CORVANE_ROOT", path_.c_str(), 1);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The process's scratch folder, made on first use.
inline const std::filesystem::path& scratch()
{
    static ScratchFolder folder;
    return folder.path();
}

// Writes bytes to a file of the scratch folder and returns its path.
inline std::filesystem::path writeScratch(const std::string& name,
                                          std::span<const std::uint8_t> data)
{
    const auto path = scratch() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out)
        std::abort();
    return path;
}

} // namespace corvane::fuzz
