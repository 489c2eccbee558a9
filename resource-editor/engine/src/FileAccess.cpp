/*
 * Reads a resource file whole into memory, compares it with the stamp taken when it was parsed,
 * and builds its replacement as a list of pieces. A CheckedFile does the first two in its
 * constructor, taking the lock first when it is to write, and the caller then acts on its state.
 * The two say... methods drop the lock before they show a box, then parse the file again or close
 * it. A Plan holds views into the old bytes, so those bytes must stay alive and in place until
 * writeTo or materialize is done.
 */
#include "FileAccess.h"

#include "corvane/platform/Files.h"
#include "corvane/rasq/Parser.h"

#include <cstring>
#include <filesystem>
#include <limits>

namespace corvane::rasq::detail {

namespace {
// Offsets in resource files and archives are Int32: a larger file is refused from its size.
constexpr auto Int32Reach = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
} // namespace

bool FileBytes::open(const std::string& hostPath)
{
    result_ = platform::readWholeHostFile(hostPath, Int32Reach, bytes_);
    // A failed read may not leave part of a file behind: the buffer is replaced, so bytes() is
    // empty whenever open returned false.
    if (result_ != platform::FileRead::Ok)
        bytes_ = platform::ByteBuffer();
    return result_ == platform::FileRead::Ok;
}

bool FileBytes::open(const std::string& hostPath, platform::FileStamp& stamp)
{
    result_ = platform::readWholeHostFile(hostPath, Int32Reach, bytes_, stamp);
    if (result_ != platform::FileRead::Ok)
        bytes_ = platform::ByteBuffer();
    return result_ == platform::FileRead::Ok;
}

bool FileBytes::open(const std::string& hostPath, platform::FileStamp& stamp,
                     const platform::HeadCheck& head)
{
    result_ = platform::readWholeHostFile(hostPath, Int32Reach, bytes_, stamp, head);
    if (result_ != platform::FileRead::Ok)
        bytes_ = platform::ByteBuffer();
    return result_ == platform::FileRead::Ok;
}

std::string changedByAnotherProgram(const std::string& path, Intent intent)
{
    // The preview asked for no write: "Nothing was written" would tell of one.
    return path + " was changed by another program since it was opened." +
           (intent == Intent::Write ? " Nothing was written; it is read again."
                                    : " It is read again.");
}

std::string writeFailureReason(platform::WriteFailure why)
{
    switch (why) {
    case platform::WriteFailure::ReadOnly:
        return "the file or its folder is read-only";
    case platform::WriteFailure::NoRoom:
        return "there is no room for it on the disk";
    case platform::WriteFailure::Locked:
        return "another program holds it busy";
    // Both give an empty reason, and couldNotWrite then leaves out the colon: "Could not write
    // a.ham." instead of "Could not write a.ham: ...".
    case platform::WriteFailure::None:
    case platform::WriteFailure::Other:
        break;
    }
    return {};
}

std::string couldNotWrite(const std::string& path, platform::WriteFailure why)
{
    const auto reason = writeFailureReason(why);
    return "Could not write " + path + (reason.empty() ? "" : ": " + reason) + ".";
}

void sayRefused(RasqState& state, const std::string& reason)
{
    // The note is added to the text but not cleared here.
    ShowEditorError(state, state.RefusalNote.empty() ? reason : reason + " " + state.RefusalNote,
                    -1);
}

namespace {

bool noFileAt(const std::string& host)
{
    std::error_code ec;
    // The link itself is looked at, so a link whose target is gone still counts as there. Other
    // errors, such as a folder that may not be searched, give another type than not_found and do
    // not pass for a deleted file; ec keeps them from throwing.
    return std::filesystem::symlink_status(host, ec).type() ==
           std::filesystem::file_type::not_found;
}

} // namespace

CheckedFile::CheckedFile(RasqState& state, const FileRecord& file, Use use)
{
    const auto host = state.hostPath(file.Path);
    // A file never parsed here (none is, in the suite's own flows) has nothing to compare with.
    const bool parsed = state.ParsedStamp && state.ParsedPath == file.Path;
    if (use == Use::Write) {
        // The lock comes before the read: taken after it, another program could write in between,
        // and the stamp compared below would be out of date at the rename.
        lock_.emplace(host);
        if (!lock_->held()) {
            if (lock_->busy())
                state_ = State::Busy;
            else if (parsed && noFileAt(host))
                state_ = State::Gone;
            // With neither case met, state_ stays Unreadable, its initial value.
            return;
        }
    }
    if (!contents_.open(host, stamp_)) {
        if (parsed && contents_.missing())
            state_ = State::Gone;
        return;
    }
    // A file that was never parsed is Ok as soon as it can be read; only a parsed one can be
    // Changed.
    state_ = parsed && *state.ParsedStamp != stamp_ ? State::Changed : State::Ok;
}

void CheckedFile::sayChangedAndParse(RasqState& state, FileRecord& file, Intent intent)
{
    release();
    sayRefused(state, changedByAnotherProgram(file.Path, intent));
    state.ParsedPath = file.Path;
    // The stamp and the bytes kept below come from the same read, so they describe the same file.
    // After share() this object holds no bytes, and bytes() is of no more use.
    state.ParsedStamp = stamp_;
    // Held here too: a parse that fails closes the file and lets the state's copy go.
    const auto kept = contents_.share();
    state.ParsedBytes = kept;
    parseChanged(state, file, formats::ByteReader(kept->data(), kept->size()));
}

void CheckedFile::sayGoneAndClose(RasqState& state, const FileRecord& file, Intent intent)
{
    release();
    // The qualifier is needed: inside the class the plain name finds the member, not the free
    // function.
    detail::sayGoneAndClose(state, file.Path, intent);
}

void sayGoneAndClose(RasqState& state, const std::string& path, Intent intent)
{
    sayRefused(state, path + " was deleted or moved by another program since it was opened." +
                          (intent == Intent::Write ? " Nothing was written; it is closed."
                                                   : " It is closed."));
    // As for a file cut short: the window shows the change, and nothing is left open.
    ++state.ReadAgain;
    state.ErrorCount = 0;
    closeFiles(state);
}

// Patches take effect only here, so patch32 must be called before the range holding its offset is
// copied. For copy(100, 120) with a patch at 108, the pieces are a view of 100 to 108, four new
// bytes, and a view of 112 to 120: 8 + 4 + 8 = 20, the length of the range.
void Plan::copy(std::int64_t from, std::int64_t to)
{
    const formats::ByteReader check(source_);
    if (to < from || !check.contains(from, to - from))
        throw formats::ReadError("copy outside the file");
    auto at = from;
    for (auto it = patches_.lower_bound(from); it != patches_.end() && it->first < to; ++it) {
        // A patch has to lie whole in one copied range: with one at 108, copy(100, 110) throws,
        // since 112 is past 110.
        if (it->first + 4 > to)
            throw formats::ReadError("patch across a piece");
        pieces_.push_back(source_.subspan(static_cast<std::size_t>(at),
                                          static_cast<std::size_t>(it->first - at)));
        std::string bytes;
        formats::putU32(bytes, it->second);
        addOwned(std::move(bytes));
        // Only the view is counted here; addOwned has already added the four patch bytes.
        size_ += it->first - at;
        at = it->first + 4;
    }
    pieces_.push_back(
        source_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(to - at)));
    size_ += to - at;
}

void Plan::add(std::span<const std::uint8_t> bytes)
{
    // Only the view is kept, so the caller's bytes must outlive the plan's last use.
    pieces_.push_back(bytes);
    size_ += static_cast<std::int64_t>(bytes.size());
}

void Plan::addOwned(std::string bytes)
{
    // A deque does not move its elements when it grows at the end. In a vector they would move,
    // and views of short strings, whose characters may lie inside the string object, would dangle.
    // For the same reason the view is taken from the stored string, not from the argument.
    owned_.push_back(std::move(bytes));
    const auto& b = owned_.back();
    add({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()});
}

platform::WriteResult Plan::writeTo(const std::string& hostPath, platform::Replaced& replaced) const
{
    std::vector<std::string_view> pieces;
    pieces.reserve(pieces_.size());
    for (const auto& p : pieces_)
        pieces.emplace_back(reinterpret_cast<const char*>(p.data()), p.size());
    return platform::replaceHostFileAtomically(hostPath, pieces, replaced);
}

bool readSmallFile(const std::string& hostPath, std::string& out, std::size_t maxSize)
{
    auto bytes = platform::readWholeHostFile(hostPath, maxSize);
    if (!bytes)
        return false;
    // Reached only on success: after a failed read out keeps what it held.
    out = std::move(*bytes);
    return true;
}

} // namespace corvane::rasq::detail
