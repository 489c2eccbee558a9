#pragma once
// File-system services in Windows terms: listings with attributes, wildcards without case,
// length, copy, rename, delete. Every path argument is a Windows path (see Paths.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::platform {

struct FileAttributes
{
    bool directory = false;
    bool hidden = false;   // a dot name, as Linux hides it
    bool system = false;   // never set on Linux
    bool readOnly = false; // see isReadOnlyMode: no write permission for the user or its owner
};

struct DirEntry
{
    std::string name; // as on disk
    FileAttributes attributes;
    std::uint64_t size = 0;
    bool symlink = false;
};

// Why a write failed.
enum class WriteFailure
{
    None,
    ReadOnly, // the target is read-only (isReadOnlyMode), or its folder or file system refuses us
    Locked,   // another program holds the file or its folder busy
    NoRoom,   // the disk or the user's quota is full, or the file exceeds a size limit
    Other,
};

// What a writer answers: written (true), or why not.
class WriteResult
{
public:
    WriteResult() = default;
    WriteResult(WriteFailure failure) : failure_(failure) {}
    bool ok() const { return failure_ == WriteFailure::None; }
    explicit operator bool() const { return ok(); }
    WriteFailure failure() const { return failure_; }

private:
    WriteFailure failure_ = WriteFailure::None;
};

// Windows wildcard match without case: "*" any run, "?" one character; "*.*" matches every
// name, also names without a dot.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// The entries of a directory whose names match pattern ("." and ".." never listed), in name
// order without case as Windows file systems list them. An unreadable or missing directory gives
// an empty list.
std::vector<DirEntry> listDirectory(std::string_view windowsDir, std::string_view pattern = "*");

// Splits "C:\DIR\*.HAM" into a listing of C:\DIR with pattern *.HAM; a path without wildcards
// lists just that entry when it exists.
std::vector<DirEntry> listMatching(std::string_view windowsPathWithPattern);

std::optional<FileAttributes> fileAttributes(std::string_view windowsPath);
std::optional<std::uint64_t> fileLength(std::string_view windowsPath);
bool fileExists(std::string_view windowsPath); // a plain file
bool directoryExists(std::string_view windowsPath);

// Copies through replaceFileAtomically. An existing target is Other when overwrite is false; a
// missing or unreadable source is Other too.
WriteResult copyFile(std::string_view from, std::string_view to, bool overwrite = true);
bool renameFile(std::string_view from, std::string_view to); // replaces an existing target
bool deleteFile(std::string_view windowsPath);
bool createDirectory(std::string_view windowsPath); // one level; an existing one is success
bool createDirectories(std::string_view windowsPath);
bool removeDirectory(std::string_view windowsPath);

// Reads a whole plain file of at most maxBytes; nullopt when it cannot be read, is no plain file
// (a pipe or device could block or never end) or is larger.
std::optional<std::string> readWholeFile(std::string_view windowsPath,
                                         std::size_t maxBytes = std::string::npos);
// The same for a host path.
std::optional<std::string> readWholeHostFile(const std::string& hostPath,
                                             std::size_t maxBytes = std::string::npos);

enum class FileRead
{
    Ok,
    Missing,  // no such file
    TooLarge, // larger than the caller allows, found from its size before a byte is read
    Failed,   // not a plain file, or unreadable
    Refused,  // its head was not what the caller reads; nothing behind the head was read
};
// The same into out, telling why nothing was read.
FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, std::string& out);

// Bytes whose room is not cleared when it is made: a file read into it is written once, by the
// read, not first with zeros.
template <class T> struct UnclearedAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U> UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using ByteBuffer = std::vector<std::uint8_t, UnclearedAllocator<std::uint8_t>>;
FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, ByteBuffer& out);
// Up to count bytes from offset of a plain host file (fewer at its end, none past it): its head,
// looked at before the whole is read.
FileRead readHostFilePart(const std::string& hostPath, std::uint64_t offset, std::size_t count,
                          std::string& out);
FileRead readHostFilePart(const std::string& hostPath, std::uint64_t offset, std::size_t count,
                          ByteBuffer& out);
// The same for a Windows path, from the file's start.
FileRead readFileHead(std::string_view windowsPath, std::size_t count, std::string& out);

// What a file held when it was read: enough to tell later that another program changed its bytes
// since (in place, keeping even its length and modification time, or by putting another file in
// its place), without keeping a copy of them. A file put back with the very same bytes has the
// same stamp: whatever was worked out from the bytes still holds for it.
struct FileStamp
{
    std::uint64_t size = 0;
    std::uint64_t hash = 0; // of the bytes read
    bool operator==(const FileStamp&) const = default;
};

// readWholeHostFile that also gives the stamp of the bytes read (taken from the open file, so
// the stamp and the bytes belong together).
std::optional<std::string> readWholeHostFile(const std::string& hostPath, std::size_t maxBytes,
                                             FileStamp& stamp);
// The same into a byte buffer, telling why nothing was read.
FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, ByteBuffer& out,
                           FileStamp& stamp);
// What a reader looks at before it reads a whole file: count bytes from offset (fewer at the
// file's end, none past it), read from the same open file as the whole, which is read only when
// accept takes them.
struct HeadCheck
{
    std::uint64_t offset = 0;
    std::size_t count = 0;
    std::function<bool(std::string_view head)> accept;
};
FileRead readWholeHostFile(const std::string& hostPath, std::size_t maxBytes, ByteBuffer& out,
                           FileStamp& stamp, const HeadCheck& head);
// The stamp a file has now; nullopt when it cannot be read.
std::optional<FileStamp> currentStamp(const std::string& hostPath,
                                      std::size_t maxBytes = std::string::npos);
// Whether a file still has the stamp. Its length is looked at first: a file of another length,
// however large, is not read at all, and no more than stamp.size bytes ever are.
bool hasStamp(const std::string& hostPath, const FileStamp& stamp);

// The Windows read-only attribute: a file whose owner may not write it is read-only for every
// user, root included. Writers of the suite refuse such a file as Windows refuses a direct write.
bool isReadOnlyMode(unsigned mode);

// How long a writer waits for another program's lock on a file before it gives up and says so:
// a window must never hang on a box another window leaves open.
inline constexpr std::chrono::milliseconds LockWait{3000};

// What a writer says when another program still holds the file's lock after LockWait.
inline std::string busyFileText(std::string_view file)
{
    return std::string(file) + " is being changed by another program. Nothing was written.";
}

// An exclusive advisory lock (flock) on a file for one read-check-replace, so that two programs
// changing one file take turns and the second sees the first's change instead of overwriting it.
// Writers replace files by rename, so once the lock is granted it is checked that the name still
// leads to the locked file; when another writer replaced it meanwhile, the new one is locked.
// Some file systems (network mounts) offer no locks at all: there the file is held without one
// (lockless()) and the writer goes on, guarded by its check that the file is still the one it
// read. Every writer of the suite makes that check, locked or not.
// The hold ends with the object or release(). Not held (held() false) when the file cannot be
// opened, when another holds it longer than wait (busy() true), or when the lock fails otherwise.
class FileLock
{
public:
    enum class Missing
    {
        Fail,   // a missing file is not created: held() is false, missing() true
        Create, // a missing file is created empty (ini files come into being by their first write);
                // when nothing replaced it by the end of the hold, it is removed again
    };
    explicit FileLock(const std::string& hostPath, Missing missing = Missing::Fail,
                      std::chrono::milliseconds wait = LockWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // The writer may go on: the file is locked, or its file system has no locks.
    bool held() const { return fd_ >= 0; }
    bool lockless() const { return fd_ >= 0 && lockless_; }
    bool busy() const { return busy_; }
    bool missing() const { return missing_; }
    void release();

private:
    std::string path_;
    int fd_ = -1;
    bool lockless_ = false;
    bool busy_ = false;
    bool missing_ = false;
    bool made_ = false; // held() on a file this lock created
};

// A host folder only this user may enter: made with mode 0700, or taken when it is already ours
// (its permissions put back to 0700). False for a link, another user's folder or a failure.
bool makePrivateHostFolder(const std::string& hostPath);

// How far a replacement waits for the disk. Durable: the new file and its name survive a crash.
// Rebuildable: for cache files that are built again when found incomplete (hundreds of pictures
// at a time, where a wait for the disk each would cost seconds); readers still never see half a
// file, but a crash may leave an old or empty one.
enum class WriteSync
{
    Durable,
    Rebuildable,
};

// Writes bytes to an unnamed temporary file in the target's folder, checks every write and
// flushes, then links it in beside the target and renames it over the target in one step. On any
// failure the target is unchanged and the reason is returned; a read-only target (isReadOnlyMode)
// is refused. The new file keeps the old one's mode, and its owner and group where the user may
// set them. A write that is killed leaves no file behind; a temporary named beside the target
// (".<name>." six letters or digits and TemporarySuffix) that no living writer holds (one killed
// between link and rename, or on a file system without unnamed temporaries) is removed by the
// next durable write of that target. No other file is ever removed: a user's ".<name>.backup" or
// another program's temporary stays.
WriteResult replaceFileAtomically(std::string_view windowsPath, std::string_view bytes);

// The end of every temporary name the suite's writers give.
inline constexpr std::string_view TemporarySuffix = ".corvane-part";

// The same for a host path.
WriteResult replaceHostFileAtomically(const std::string& hostPath, std::string_view bytes,
                                      WriteSync sync = WriteSync::Durable);

// Which file a name leads to and when it was last written, as the file system keeps it: a write in
// place or another file put in its place changes it (short of a write of the same length within
// the clock tick of the last change).
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0; // the status change, which no program can set back
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the plain file a host path leads to now; nullopt when there is none.
std::optional<FileIdentity> fileIdentity(const std::string& hostPath);

// A durable replacement (as above) of a file given as pieces, written one after another from where
// they lie, so that the whole is never built in memory. Gives the stamp of the bytes written and
// the identity of the new file as it stands after the rename.
struct Replaced
{
    FileStamp stamp;
    FileIdentity identity;
};
WriteResult replaceHostFileAtomically(const std::string& hostPath,
                                      std::span<const std::string_view> pieces, Replaced& replaced);

} // namespace corvane::platform
