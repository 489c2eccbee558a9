#include "corvane/platform/Files.h"

#include "corvane/platform/Paths.h"

#include "PlainFileRead.h"
#include "TextCase.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>

#include <xxhash.h>
// The dispatching entry points pick the widest vector unit the processor has.
#include <xxh_x86dispatch.h>

namespace fs = std::filesystem;

namespace corvane::platform {

namespace {

// What every lock call answers instead of the file system: 0 asks the file system.
std::atomic<int> lockCallAnswer{0};

int lockCall(int fd, int operation)
{
    if (const int error = lockCallAnswer.load(); error != 0) {
        errno = error;
        return -1;
    }
    return ::flock(fd, operation);
}

} // namespace

namespace detail {

// The tests' stand-in for file systems this machine lacks (corvane/testing/LockCalls.h declares
// it; nothing else does).
void answerLockCallsWith(int error)
{
    lockCallAnswer.store(error);
}

} // namespace detail

namespace {

// Writes the pieces one after another, as many as the kernel takes in one call.
bool writeAll(int fd, std::span<const std::string_view> pieces)
{
    std::vector<struct iovec> rest;
    rest.reserve(pieces.size());
    for (const auto piece : pieces)
        if (!piece.empty())
            rest.push_back({const_cast<char*>(piece.data()), piece.size()});
    std::size_t first = 0;
    while (first < rest.size()) {
        const auto count = std::min<std::size_t>(rest.size() - first, IOV_MAX);
        const ssize_t n = ::writev(fd, rest.data() + first, static_cast<int>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // Past the pieces written whole, into the one written in part.
        auto done = static_cast<std::size_t>(n);
        while (first < rest.size() && done >= rest[first].iov_len)
            done -= rest[first++].iov_len;
        if (done > 0) {
            rest[first].iov_base = static_cast<char*>(rest[first].iov_base) + done;
            rest[first].iov_len -= done;
        }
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
    struct stat st
    {
    };
    a.readOnly = ::access(path.c_str(), W_OK) != 0 ||
                 (!a.directory && ::stat(path.c_str(), &st) == 0 && isReadOnlyMode(st.st_mode));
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

// A plain file opened for reading, with its size; a pipe or device in its place could block us at
// open or never end. Closed with the object.
struct PlainFile
{
    explicit PlainFile(const fs::path& path)
    {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            result = errno == ENOENT ? FileRead::Missing : FileRead::Failed;
            return;
        }
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return;
        size = static_cast<std::uint64_t>(st.st_size);
        result = FileRead::Ok;
    }
    ~PlainFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    int fd = -1;
    std::uint64_t size = 0;
    FileRead result = FileRead::Failed;
};

// Up to count bytes from offset of an open plain file of the given size into out.
template <class Buffer>
FileRead readAt(const PlainFile& file, std::uint64_t offset, std::size_t count, Buffer& out)
{
    out.resize(offset >= file.size
                   ? 0
                   : static_cast<std::size_t>(std::min<std::uint64_t>(count, file.size - offset)));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n =
            ::pread(file.fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::Failed;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return FileRead::Ok;
}

// Into a std::string or a ByteBuffer: the bytes of a plain file of at most maxBytes, when its
// head (if asked) is taken.
template <class Buffer>
FileRead readPlain(const fs::path& path, std::size_t maxBytes, Buffer& out,
                   const HeadCheck* head = nullptr)
{
    const PlainFile file(path);
    if (file.result != FileRead::Ok)
        return file.result;
    // Refused from its size alone: nothing of a file too large is read.
    if (file.size > maxBytes)
        return FileRead::TooLarge;
    // The head from the same open file: no second open, and no other file in its place between.
    if (head) {
        std::string bytes;
        if (readAt(file, head->offset, head->count, bytes) != FileRead::Ok)
            return FileRead::Failed;
        if (!head->accept(bytes))
            return FileRead::Refused;
    }
    // Read straight into a buffer of the file's size: appending chunks to a growing string
    // copied the file several times over and left the heap holding a multiple of it.
    out.clear();
    out.resize(static_cast<std::size_t>(file.size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(file.fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::Failed;
        if (n == 0)
            break; // cut short while we read
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    // It may also have grown; what we take still keeps the limit.
    char buffer[65536];
    while (got == file.size) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || static_cast<std::size_t>(n) > maxBytes - out.size())
            return n < 0 ? FileRead::Failed : FileRead::TooLarge;
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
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

WriteResult copyFile(std::string_view from, std::string_view to, bool overwrite)
{
    const auto source = toHostPath(from);
    const auto target = toHostPath(to);
    if (!source || !target)
        return WriteFailure::Other;
    std::error_code ec;
    if (!fs::is_regular_file(*source, ec))
        return WriteFailure::Other;
    if (!overwrite && fs::exists(*target, ec))
        return WriteFailure::Other;
    if (fs::exists(*target, ec) && fs::equivalent(*source, *target, ec))
        return {};
    const auto bytes = readAll(*source);
    if (!bytes)
        return WriteFailure::Other;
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
    const PlainFile file(hostPath);
    if (file.result != FileRead::Ok)
        return file.result;
    return readAt(file, offset, count, out);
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

WriteResult replaceFileAtomically(std::string_view windowsPath, std::string_view bytes)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return WriteFailure::Other;
    return replaceHostFileAtomically(host->string(), bytes);
}

namespace {

// XXH3 runs at several times the speed the kernel copies a file to us; std::hash took three times
// as long as the read itself, and every parse pays for the stamp.
FileStamp stampOf(std::string_view bytes)
{
    return {bytes.size(), XXH3_64bits(bytes.data(), bytes.size())};
}

// The stamp of the pieces' bytes one after another: the same as of those bytes in one buffer.
FileStamp stampOf(std::span<const std::string_view> pieces)
{
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(),
                                                                                XXH3_freeState);
    if (!state)
        throw std::bad_alloc();
    XXH3_64bits_reset(state.get());
    FileStamp stamp;
    for (const auto piece : pieces) {
        XXH3_64bits_update(state.get(), piece.data(), piece.size());
        stamp.size += piece.size();
    }
    stamp.hash = XXH3_64bits_digest(state.get());
    return stamp;
}

FileIdentity identityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Temporaries are named ".<target name>.", six letters or digits as mkostemps makes them, and the
// suite's own ending: a user's ".MIX.HOG.backup" or another tool's temporary is never taken for
// one of ours.
constexpr std::size_t TempRandomLength = 6;

std::string tempPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
}

bool isTempNameOf(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + TempRandomLength + TemporarySuffix.size() ||
        name.compare(0, prefix.size(), prefix) ||
        name.compare(prefix.size() + TempRandomLength, std::string::npos, TemporarySuffix))
        return false;
    const auto random = name.begin() + static_cast<std::ptrdiff_t>(prefix.size());
    return std::all_of(random, random + TempRandomLength,
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes temporaries of target that a killed writer left: a writer holds a lock on its temporary
// from before its first byte until after the rename, so one that is not empty and can be locked
// belongs to no living writer. Nothing but such a file is ever removed.
void removeStaleTemporaries(const fs::path& dir, const fs::path& target)
{
    const auto prefix = tempPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (!isTempNameOf(name, prefix))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held
        {
        }, named{};
        if (lockCall(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) && held.st_size > 0 && held.st_uid == ::geteuid() &&
            ::lstat(it->path().c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// A temporary in dir, locked; its name is empty while it is unnamed (O_TMPFILE).
struct Temporary
{
    int fd = -1;
    std::string name;
};

Temporary createTemporary(const fs::path& dir, const fs::path& target)
{
    Temporary t;
    t.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (t.fd < 0) {
        // A file system without unnamed temporaries: a named one, locked before its first byte.
        std::string temp =
            (dir / (tempPrefix(target) + "XXXXXX" + std::string(TemporarySuffix))).string();
        t.fd = ::mkostemps(temp.data(), static_cast<int>(TemporarySuffix.size()), O_CLOEXEC);
        if (t.fd < 0)
            return t;
        t.name = temp;
    }
    int r;
    do
        r = lockCall(t.fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return t;
}

// Gives an unnamed temporary a name beside the target, for the rename.
bool nameTemporary(Temporary& t, const fs::path& dir, const fs::path& target)
{
    if (!t.name.empty())
        return true;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string self = "/proc/self/fd/" + std::to_string(t.fd);
    auto seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&t));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = tempPrefix(target);
        struct timespec now
        {
        };
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        seed ^= static_cast<std::uint64_t>(now.tv_nsec) + static_cast<std::uint64_t>(attempt);
        auto bits = seed;
        for (std::size_t i = 0; i < TempRandomLength; ++i) {
            name += letters[bits % (sizeof letters - 1)];
            bits /= sizeof letters - 1;
        }
        name += TemporarySuffix;
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const std::string path = (dir / name).string();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            t.name = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

bool isReadOnlyMode(unsigned mode)
{
    return (mode & S_IWUSR) == 0;
}

std::optional<std::string> readWholeHostFile(const std::string& hostPath, std::size_t maxBytes,
                                             FileStamp& stamp)
{
    if (hostPath.empty())
        return std::nullopt;
    std::string text;
    if (detail::readPlainFile(hostPath, maxBytes, text) != detail::PlainRead::Ok)
        return std::nullopt;
    stamp = stampOf(text);
    return text;
}

FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, ByteBuffer& out,
                           FileStamp& stamp)
{
    const auto result = readPlain(hostPath, maxBytes, out);
    if (result == FileRead::Ok)
        stamp = stampOf({reinterpret_cast<const char*>(out.data()), out.size()});
    return result;
}

FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, ByteBuffer& out,
                           FileStamp& stamp, const HeadCheck& head)
{
    const auto result = readPlain(hostPath, maxBytes, out, &head);
    if (result == FileRead::Ok)
        stamp = stampOf({reinterpret_cast<const char*>(out.data()), out.size()});
    return result;
}

std::optional<FileStamp> currentStamp(const std::string& hostPath, std::size_t maxBytes)
{
    FileStamp stamp;
    if (!readWholeHostFile(hostPath, maxBytes, stamp))
        return std::nullopt;
    return stamp;
}

bool hasStamp(const std::string& hostPath, const FileStamp& stamp)
{
    // A file put in its place may be gigabytes: its length alone tells it apart.
    const auto identity = fileIdentity(hostPath);
    if (!identity || identity->size != stamp.size)
        return false;
    return currentStamp(hostPath, stamp.size) == stamp;
}

namespace {

// A blocking flock in a thread of its own, waited for at most a while. One that is given up keeps
// waiting in its thread and lets go of the file as soon as it gets it: the caller has left.
struct LockRequest
{
    std::mutex mutex;
    std::condition_variable granted;
    bool done = false;
    bool locked = false;
    bool abandoned = false;
};

enum class Locking
{
    Locked,
    Failed,
    Busy,
    Unsupported, // the file system keeps no locks
};

Locking lockWithin(int fd, std::chrono::milliseconds wait)
{
    int r;
    do
        r = lockCall(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return Locking::Locked;
    // Some network mounts answer so for every file: nobody can lock it, so nobody waits for us.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
        return Locking::Unsupported;
    if (errno != EWOULDBLOCK)
        return Locking::Failed;
    const int waiting = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (waiting < 0)
        return Locking::Failed;
    auto request = std::make_shared<LockRequest>();
    std::thread([request, waiting] {
        int got;
        do
            got = lockCall(waiting, LOCK_EX);
        while (got != 0 && errno == EINTR);
        const std::lock_guard hold(request->mutex);
        request->done = true;
        request->locked = got == 0;
        // The lock belongs to the open file, shared by both descriptors: this one closes, the
        // caller's keeps it, or lets it go at once when the caller has gone.
        if (request->abandoned && got == 0)
            lockCall(waiting, LOCK_UN);
        ::close(waiting);
        request->granted.notify_one();
    }).detach();
    std::unique_lock hold(request->mutex);
    if (!request->granted.wait_for(hold, wait, [&] { return request->done; })) {
        request->abandoned = true;
        return Locking::Busy;
    }
    return request->locked ? Locking::Locked : Locking::Failed;
}

} // namespace

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the empty file a lock created when the name still leads to it: a writer that replaced
// it has put another file there, and one that was refused or failed leaves nothing behind.
void removeIfStillMadeEmpty(int fd, const std::string& path)
{
    struct stat made
    {
    }, named{};
    if (::fstat(fd, &made) == 0 && made.st_size == 0 && ::stat(path.c_str(), &named) == 0 &&
        sameFile(made, named))
        ::unlink(path.c_str());
}

} // namespace

FileLock::FileLock(const std::string& hostPath, Missing missing, std::chrono::milliseconds wait)
    : path_(hostPath)
{
    const int create = missing == Missing::Create ? O_CREAT : 0;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        struct stat before
        {
        };
        const bool existed = ::stat(hostPath.c_str(), &before) == 0;
        const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | create, 0644);
        if (fd < 0) {
            missing_ = errno == ENOENT;
            return;
        }
        const bool made = create && !existed;
        struct stat kind
        {
        };
        if (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
            ::close(fd);
            return;
        }
        const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now()),
                                   std::chrono::milliseconds(0));
        const auto locking = lockWithin(fd, left);
        const bool granted = locking == Locking::Locked || locking == Locking::Unsupported;
        struct stat held
        {
        }, named{};
        if (granted && ::fstat(fd, &held) == 0 && ::stat(hostPath.c_str(), &named) == 0 &&
            sameFile(held, named)) {
            fd_ = fd;
            lockless_ = locking == Locking::Unsupported;
            made_ = made;
            return;
        }
        // Refused: a file made for this write goes again, unless another writer holds it now.
        if (made && locking != Locking::Busy)
            removeIfStillMadeEmpty(fd, hostPath);
        ::close(fd);
        busy_ = locking == Locking::Busy;
        if (!granted)
            return;
    }
}

FileLock::~FileLock()
{
    release();
}

void FileLock::release()
{
    if (fd_ >= 0) {
        // Still held, so no other writer of the suite is between the look and the removal.
        if (made_)
            removeIfStillMadeEmpty(fd_, path_);
        ::close(fd_); // closing releases the lock
    }
    fd_ = -1;
    made_ = false;
}

namespace {

WriteFailure failureOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::ReadOnly;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return WriteFailure::Locked;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::NoRoom;
    default:
        return WriteFailure::Other;
    }
}

// The one atomic replacement; identity (when given) is the new file's as it stands after the
// rename.
WriteFailure replaceWith(const std::string& hostPath, std::span<const std::string_view> pieces,
                         WriteSync sync, FileIdentity* identity)
{
    if (hostPath.empty())
        return WriteFailure::Other;
    fs::path target(hostPath);
    std::error_code ec;
    // Replacing a link would cut it; the file it leads to is replaced instead.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const auto resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return WriteFailure::Other;
        target = resolved;
    }
    // Only a plain file (or a new name) is replaced: a folder, device or pipe stays what it is.
    const auto existing = fs::status(target, ec);
    if (!ec && existing.type() != fs::file_type::regular)
        return WriteFailure::Other;
    if (ec && existing.type() != fs::file_type::not_found)
        return WriteFailure::Other;
    struct stat old
    {
    };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && isReadOnlyMode(old.st_mode))
        return WriteFailure::ReadOnly;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (sync == WriteSync::Durable)
        removeStaleTemporaries(dir, target);
    Temporary temp = createTemporary(dir, target);
    if (temp.fd < 0)
        return failureOf(errno);

    // Owner and group first: a change of owner clears set-id bits that the mode then puts back.
    if (exists && ::fchown(temp.fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(temp.fd, static_cast<uid_t>(-1), old.st_gid);
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;
    errno = 0;
    bool ok = writeAll(temp.fd, pieces) && ::fchmod(temp.fd, mode) == 0 &&
              (sync == WriteSync::Rebuildable || ::fsync(temp.fd) == 0);
    ok = ok && nameTemporary(temp, dir, target);
    if (ok)
        ok = ::rename(temp.name.c_str(), target.c_str()) == 0;
    const int error = errno;
    // Taken after the rename, which changes the file's status time; one that cannot be taken
    // (an identity of zeros) matches no file.
    struct stat written
    {
    };
    const bool identified = ok && identity && ::fstat(temp.fd, &written) == 0;
    if (!ok && !temp.name.empty())
        ::unlink(temp.name.c_str());
    // Closed only now: the lock on the temporary keeps others from taking it for a stale one.
    ::close(temp.fd);
    if (!ok)
        return failureOf(error);
    if (identity)
        *identity = identified ? identityOf(written) : FileIdentity{};
    if (sync == WriteSync::Rebuildable)
        return WriteFailure::None;
    // The new name itself must survive a crash too.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return WriteFailure::None;
}

} // namespace

WriteResult replaceHostFileAtomically(const std::string& hostPath, std::string_view bytes,
                                      WriteSync sync)
{
    return replaceWith(hostPath, std::span(&bytes, 1), sync, nullptr);
}

WriteResult replaceHostFileAtomically(const std::string& hostPath,
                                      std::span<const std::string_view> pieces, Replaced& replaced)
{
    const auto failure = replaceWith(hostPath, pieces, WriteSync::Durable, &replaced.identity);
    if (failure == WriteFailure::None)
        replaced.stamp = stampOf(pieces);
    return failure;
}

std::optional<FileIdentity> fileIdentity(const std::string& hostPath)
{
    struct stat st
    {
    };
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return identityOf(st);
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
