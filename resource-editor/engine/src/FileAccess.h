#pragma once
// Reading a resource file for one operation and writing its
// replacement as a list of pieces through a temporary file that is renamed over the target.
#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Files.h"
#include "corvane/rasq/RasqState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane::rasq::detail {

// The whole plain file, read into memory by the platform's reader. Never mapped: another program
// that cuts the file short while we hold it would end us with SIGBUS at the first page past its new
// end; a copy in memory is the file as it was, and what changed is found by the checked reads.
class FileBytes
{
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // False when the file cannot be read or lies beyond the Int32 offsets of resource files and
    // archives; a file that large is refused from its size, before a byte of it is read.
    bool open(const std::string& hostPath);
    // The whole file, with the stamp of the bytes read.
    bool open(const std::string& hostPath, platform::FileStamp& stamp);
    // The same, read only when its head is taken (see platform::HeadCheck).
    bool open(const std::string& hostPath, platform::FileStamp& stamp,
              const platform::HeadCheck& head);
    bool tooLarge() const { return result_ == platform::FileRead::TooLarge; }
    bool missing() const { return result_ == platform::FileRead::Missing; }
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), bytes_.size()}; }
    // The bytes read, handed over to be kept (the parse keeps what it read); none stay here.
    std::shared_ptr<const platform::ByteBuffer> share()
    {
        return std::make_shared<const platform::ByteBuffer>(std::move(bytes_));
    }

private:
    platform::ByteBuffer bytes_;
    platform::FileRead result_ = platform::FileRead::Failed;
};

// The new file as pieces of the old one and new bytes. Four-byte patches (counts, archive entry
// sizes) are given as offsets in the old file; they always lie before the first change.
class Plan
{
public:
    explicit Plan(std::span<const std::uint8_t> source) : source_(source) {}

    void patch32(std::int64_t sourceOffset, std::uint32_t value) { patches_[sourceOffset] = value; }
    // Copies [from, to) of the old file; throws ReadError when that lies outside it.
    void copy(std::int64_t from, std::int64_t to);
    void add(std::span<const std::uint8_t> bytes);
    void addOwned(std::string bytes);

    std::int64_t size() const { return size_; }
    // The new file's first count bytes in one buffer (a std::string or a platform::ByteBuffer).
    template <class Buffer> void materialize(Buffer& out, std::int64_t count) const
    {
        out.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, size_)));
        std::size_t at = 0;
        for (const auto& p : pieces_) {
            if (at == out.size())
                break;
            const auto n = std::min(p.size(), out.size() - at);
            if (n > 0)
                std::memcpy(out.data() + at, p.data(), n);
            at += n;
        }
    }
    // The whole new file in one buffer.
    template <class Buffer> void materialize(Buffer& out) const { materialize(out, size_); }
    // Replaces hostPath with the new file through the platform's checked temporary file and
    // rename, written piece by piece from where the pieces lie. On any failure hostPath is
    // untouched and the result says why.
    platform::WriteResult writeTo(const std::string& hostPath, platform::Replaced& replaced) const;

private:
    std::span<const std::uint8_t> source_;
    std::map<std::int64_t, std::uint32_t> patches_;
    std::vector<std::span<const std::uint8_t>> pieces_;
    std::deque<std::string> owned_;
    std::int64_t size_ = 0;
};

// What the operation that finds the file changed or gone was to do, for its box: write a file (the
// user's or an element file), or only show an element, where no write was asked for.
enum class Intent
{
    Write,
    Show,
};

// The user's resource file for one element operation, checked to be the file that was parsed:
// the block table's offsets hold for those bytes only. A writer holds the file lock from the
// check to the rename, so that a second program's change is seen here instead of overwritten,
// and lets it go (release) before any box waits for the user: another window on the file would
// hang on it.
class CheckedFile
{
public:
    enum class Use
    {
        Read,
        Write,
    };
    enum class State
    {
        Ok,
        Unreadable,
        Changed, // another program changed or replaced the file since it was parsed
        Gone,    // the file that was parsed is no longer there (deleted or moved away)
        Busy,    // another program holds the file's lock longer than platform::LockWait
    };
    CheckedFile(RasqState& state, const FileRecord& file, Use use);
    State state() const { return state_; }
    std::span<const std::uint8_t> bytes() const { return contents_.bytes(); }
    // Lets the lock go; the bytes read stay.
    void release() { lock_.reset(); }
    // Lets the lock go, says in the box that the file changed (and, for a write, that nothing
    // was written), and parses it again.
    void sayChangedAndParse(RasqState& state, FileRecord& file, Intent intent = Intent::Write);
    // Lets the lock go, says in the box that the file is gone, and closes it: no table may
    // describe a file that is not there.
    void sayGoneAndClose(RasqState& state, const FileRecord& file, Intent intent = Intent::Write);

private:
    std::optional<platform::FileLock> lock_;
    FileBytes contents_;
    platform::FileStamp stamp_;
    State state_ = State::Unreadable;
};

// What an element operation wrote, kept for the parse that follows it, so that the file is not
// read and hashed again: the new file's bytes up to the end of the resource file (its archive
// entry), the stamp of the whole new file, and its identity on disk, by which the parse knows that
// the file is still the one written.
struct WrittenFile
{
    std::string path; // the FileRecord's Path, HogOffset and HogSize after the operation
    std::int32_t hogOffset = 0;
    std::int32_t hogSize = -1;
    platform::ByteBuffer bytes;
    platform::Replaced replaced;
};

// The box text for a file that changed behind the editor's back.
std::string changedByAnotherProgram(const std::string& path, Intent intent = Intent::Write);

// Why a write failed, as a box says it ("the file or its folder is read-only"); empty where the
// platform gives no reason worth telling.
std::string writeFailureReason(platform::WriteFailure why);
// "Could not write <path>." for a new file that could not be written over path, with the reason
// where the platform gives one.
std::string couldNotWrite(const std::string& path, platform::WriteFailure why);

// Says that the file parsed from path is gone (deleted or moved away) and closes it: no table may
// describe a file that is not there. Counts ReadAgain.
void sayGoneAndClose(RasqState& state, const std::string& path, Intent intent);

// The editor's error box for a refused change of the open file, followed by what the caller
// asked to add (RasqState::RefusalNote).
void sayRefused(RasqState& state, const std::string& reason);

// Reads a small whole plain file (element files); false when it cannot be read or exceeds maxSize.
bool readSmallFile(const std::string& hostPath, std::string& out, std::size_t maxSize);

} // namespace corvane::rasq::detail
