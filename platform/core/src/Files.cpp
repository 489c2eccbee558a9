#include "corvane/platform/Files.h"

#include "corvane/platform/Paths.h"

#include "PlainFileRead.h"
#include "TextCase.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvane::platform {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> readAll(const fs::path& path, std::size_t maxBytes = std::string::npos)
{
    std::string text;
    if (detail::readPlainFile(path, maxBytes, text) != detail::PlainRead::Ok)
        return std::nullopt;
    return text;
}

FileAttributes attributesOf(const fs::path& path, const fs::file_status& status)
{
    FileAttributes a;
    a.directory = fs::is_directory(status);
    const std::string name = path.filename().string();
    a.hidden = !name.empty() && name.front() == '.';
    a.readOnly = ::access(path.c_str(), W_OK) != 0;
    return a;
}

std::optional<DirEntry> entryFor(const fs::path& path)
{
    std::error_code ec;
    const auto linkStatus = fs::symlink_status(path, ec);
    if (ec || linkStatus.type() == fs::file_type::not_found)
        return std::nullopt;
    DirEntry e;
    e.name = path.filename().string();
    e.symlink = fs::is_symlink(linkStatus);
    auto status = fs::status(path, ec);
    if (ec)
        status = linkStatus; // a dangling link is listed as what it is
    e.attributes = attributesOf(path, status);
    if (fs::is_regular_file(status)) {
        const auto size = fs::file_size(path, ec);
        e.size = ec ? 0 : size;
    }
    return e;
}

bool hasWildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

} // namespace

namespace {

// Into a std::string or a ByteBuffer: the bytes of a plain file of at most maxBytes.
template <class Buffer> FileRead readPlain(const fs::path& path, std::size_t maxBytes, Buffer& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::Failed;
    }
    // Refused from its size alone: nothing of a file too large is read.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileRead::TooLarge;
    }
    // Read straight into a buffer of the file's size: appending chunks to a growing string
    // copied the file several times over and left the heap holding a multiple of it.
    out.clear();
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return FileRead::Failed;
        }
        if (n == 0)
            break; // cut short while we read
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    // It may also have grown; what we take still keeps the limit.
    char buffer[65536];
    while (got == static_cast<std::size_t>(st.st_size)) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || static_cast<std::size_t>(n) > maxBytes - out.size()) {
            ::close(fd);
            return n < 0 ? FileRead::Failed : FileRead::TooLarge;
        }
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return FileRead::Ok;
}

} // namespace

namespace detail {

PlainRead readPlainFile(const fs::path& path, std::size_t maxBytes, std::string& text)
{
    return readPlain(path, maxBytes, text);
}

} // namespace detail

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // "*.*" is every name on Windows, also one without a dot; likewise a trailing ".*".
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        wildcardMatch(pattern.substr(0, pattern.size() - 2), name))
        return true;
    // Iterative match with one back-tracking point: linear in practice, never recursive on the
    // length of the name.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<DirEntry> listDirectory(std::string_view windowsDir, std::string_view pattern)
{
    std::vector<DirEntry> result;
    const auto host = toHostPath(windowsDir);
    if (!host)
        return result;
    std::error_code ec;
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!wildcardMatch(pattern, name))
            continue;
        if (auto e = entryFor(it->path()))
            result.push_back(std::move(*e));
    }
    // Directory order on Linux is hash order; Windows file systems list names in order without
    // case, which is what searches and lists of the suite were used to.
    std::sort(result.begin(), result.end(), [](const DirEntry& a, const DirEntry& b) {
        const auto n = std::min(a.name.size(), b.name.size());
        for (std::size_t i = 0; i < n; ++i) {
            const char x = asciiLower(a.name[i]), y = asciiLower(b.name[i]);
            if (x != y)
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
        if (a.name.size() != b.name.size())
            return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return result;
}

std::vector<DirEntry> listMatching(std::string_view windowsPathWithPattern)
{
    const auto cut = windowsPathWithPattern.find_last_of("\\/");
    std::string dir;
    std::string_view last = windowsPathWithPattern;
    if (cut != std::string_view::npos) {
        dir = std::string(windowsPathWithPattern.substr(0, cut + 1));
        last = windowsPathWithPattern.substr(cut + 1);
    } else if (driveLetterOf(windowsPathWithPattern)) {
        dir = std::string(windowsPathWithPattern.substr(0, 2));
        last = windowsPathWithPattern.substr(2);
    }
    if (hasWildcard(last))
        return listDirectory(dir, last);
    std::vector<DirEntry> result;
    if (last.empty())
        return result;
    if (const auto host = toHostPath(windowsPathWithPattern))
        if (auto e = entryFor(*host))
            result.push_back(std::move(*e));
    return result;
}

std::optional<FileAttributes> fileAttributes(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return std::nullopt;
    const auto e = entryFor(*host);
    if (!e)
        return std::nullopt;
    return e->attributes;
}

std::optional<std::uint64_t> fileLength(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*host, ec))
        return std::nullopt;
    const auto size = fs::file_size(*host, ec);
    if (ec)
        return std::nullopt;
    return size;
}

bool fileExists(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    std::error_code ec;
    return host && fs::is_regular_file(*host, ec);
}

bool directoryExists(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

bool copyFile(std::string_view from, std::string_view to, bool overwrite)
{
    const auto source = toHostPath(from);
    const auto target = toHostPath(to);
    if (!source || !target)
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(*source, ec))
        return false;
    if (!overwrite && fs::exists(*target, ec))
        return false;
    if (fs::exists(*target, ec) && fs::equivalent(*source, *target, ec))
        return true;
    const auto bytes = readAll(*source);
    if (!bytes)
        return false;
    return replaceHostFileAtomically(target->string(), *bytes);
}

bool renameFile(std::string_view from, std::string_view to)
{
    const auto source = toHostPath(from);
    const auto target = toHostPath(to);
    if (!source || !target)
        return false;
    return ::rename(source->c_str(), target->c_str()) == 0;
}

bool deleteFile(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    std::error_code ec;
    if (!host || fs::is_directory(fs::symlink_status(*host, ec)))
        return false;
    return ::unlink(host->c_str()) == 0;
}

bool createDirectory(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return false;
    std::error_code ec;
    fs::create_directory(*host, ec);
    return !ec && fs::is_directory(*host, ec);
}

bool createDirectories(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return false;
    std::error_code ec;
    fs::create_directories(*host, ec);
    return fs::is_directory(*host, ec);
}

bool removeDirectory(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    return host && ::rmdir(host->c_str()) == 0;
}

std::optional<std::string> readWholeFile(std::string_view windowsPath, std::size_t maxBytes)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return std::nullopt;
    return readAll(*host, maxBytes);
}

std::optional<std::string> readWholeHostFile(const std::string& hostPath, std::size_t maxBytes)
{
    if (hostPath.empty())
        return std::nullopt;
    return readAll(hostPath, maxBytes);
}

FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, std::string& out)
{
    if (hostPath.empty())
        return FileRead::Failed;
    return readPlain(hostPath, maxBytes, out);
}

FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, ByteBuffer& out)
{
    if (hostPath.empty())
        return FileRead::Failed;
    return readPlain(hostPath, maxBytes, out);
}

namespace {

template <class Buffer>
FileRead readPart(const std::string& hostPath, std::uint64_t offset, std::size_t count, Buffer& out)
{
    out.clear();
    if (hostPath.empty())
        return FileRead::Failed;
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::Failed;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    out.resize(offset >= size
                   ? 0
                   : static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return FileRead::Failed;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return FileRead::Ok;
}

} // namespace

FileRead readHostFilePart(const std::string& hostPath, std::uint64_t offset, std::size_t count,
                          std::string& out)
{
    return readPart(hostPath, offset, count, out);
}

FileRead readHostFilePart(const std::string& hostPath, std::uint64_t offset, std::size_t count,
                          ByteBuffer& out)
{
    return readPart(hostPath, offset, count, out);
}

FileRead readFileHead(std::string_view windowsPath, std::size_t count, std::string& out)
{
    const auto host = toHostPath(windowsPath);
    if (!host) {
        out.clear();
        return FileRead::Failed;
    }
    return readHostFilePart(host->string(), 0, count, out);
}

bool replaceFileAtomically(std::string_view windowsPath, std::string_view bytes)
{
    const auto host = toHostPath(windowsPath);
    return host && replaceHostFileAtomically(host->string(), bytes);
}

bool replaceHostFileAtomically(const std::string& hostPath, std::string_view bytes, WriteSync sync)
{
    if (hostPath.empty())
        return false;
    fs::path target(hostPath);
    std::error_code ec;
    // Replacing a link would cut it; the file it leads to is replaced instead.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const auto resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
        target = resolved;
    }
    // Only a plain file (or a new name) is replaced: a folder, device or pipe stays what it is.
    const auto existing = fs::status(target, ec);
    if (!ec && existing.type() != fs::file_type::regular)
        return false;
    if (ec && existing.type() != fs::file_type::not_found)
        return false;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tempName = ".";
    tempName += target.filename().string();
    tempName += ".XXXXXX";
    std::string temp = (dir / tempName).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat old
    {
    };
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 &&
              (sync == WriteSync::Rebuildable || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (sync == WriteSync::Rebuildable)
        return true;
    // The new name itself must survive a crash too.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool makePrivateHostFolder(const std::string& hostPath)
{
    if (::mkdir(hostPath.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(hostPath.c_str(), 0700) == 0;
}

} // namespace corvane::platform
