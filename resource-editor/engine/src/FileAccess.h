#pragma once
// Reading a resource file for one operation and writing its
// replacement as a list of pieces through a temporary file that is renamed over the target.
#include "corvane/formats/ByteReader.h"

#include <cstdint>
#include <deque>
#include <map>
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

    bool open(const std::string& hostPath);
    std::span<const std::uint8_t> bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
    }

private:
    std::string bytes_;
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
    // The new file in one buffer.
    void materialize(std::string& out) const;
    // Replaces hostPath with the new file through the platform's checked temporary file and
    // rename. False (and hostPath untouched) on any failure.
    bool writeTo(const std::string& hostPath) const;

private:
    std::span<const std::uint8_t> source_;
    std::map<std::int64_t, std::uint32_t> patches_;
    std::vector<std::span<const std::uint8_t>> pieces_;
    std::deque<std::string> owned_;
    std::int64_t size_ = 0;
};

// Reads a small whole plain file (element files); false when it cannot be read or exceeds maxSize.
bool readSmallFile(const std::string& hostPath, std::string& out, std::size_t maxSize);

} // namespace corvane::rasq::detail
