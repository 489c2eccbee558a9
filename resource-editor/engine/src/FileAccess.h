#pragma once
// Reading a resource file for one operation and writing its
// replacement as a list of pieces through a temporary file that is renamed over the target.
#include "corvane/formats/ByteReader.h"

#include <QFile>

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace corvane::rasq::detail {

// A file mapped for reading: a parse touches only the pages it reads (counts, headers), so an
// entry of a large archive costs no more than the entry.
class MappedFile
{
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    bool open(const std::string& hostPath);
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    // The open file's descriptor, for plain reads of large ranges.
    int handle() const { return file_.handle(); }

private:
    QFile file_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    uchar* mapped_ = nullptr;
};

// The whole file, read once for a rewrite.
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
    // The new file in one buffer. Pieces of the old file are read from sourceFd when it is given
    // (the descriptor of the file source maps): a plain read costs less than faulting in the
    // mapping page by page. False when a read fails.
    bool materialize(std::string& out, int sourceFd = -1) const;
    // Replaces hostPath with the new file through the platform's checked temporary file and
    // rename. False (and hostPath untouched) on any failure.
    bool writeTo(const std::string& hostPath, int sourceFd = -1) const;

private:
    std::span<const std::uint8_t> source_;
    std::map<std::int64_t, std::uint32_t> patches_;
    std::vector<std::span<const std::uint8_t>> pieces_;
    std::deque<std::string> owned_;
    std::int64_t size_ = 0;
};

// Reads a small whole file (element files); false when it cannot be read or exceeds maxSize.
bool readSmallFile(const std::string& hostPath, std::string& out, qint64 maxSize);
bool writeWholeFile(const std::string& hostPath, std::string_view bytes);

} // namespace corvane::rasq::detail
