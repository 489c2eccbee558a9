#include "FileAccess.h"

#include "corvane/platform/Files.h"

#include <cstring>

namespace corvane::rasq::detail {

bool FileBytes::open(const std::string& hostPath)
{
    auto bytes = platform::readWholeHostFile(hostPath);
    bytes_ = bytes ? std::move(*bytes) : std::string();
    return bytes.has_value();
}

void Plan::copy(std::int64_t from, std::int64_t to)
{
    const formats::ByteReader check(source_);
    if (to < from || !check.contains(from, to - from))
        throw formats::ReadError("copy outside the file");
    auto at = from;
    for (auto it = patches_.lower_bound(from); it != patches_.end() && it->first < to; ++it) {
        if (it->first + 4 > to)
            throw formats::ReadError("patch across a piece");
        pieces_.push_back(source_.subspan(static_cast<std::size_t>(at),
                                          static_cast<std::size_t>(it->first - at)));
        std::string bytes;
        formats::putU32(bytes, it->second);
        addOwned(std::move(bytes));
        size_ += it->first - at;
        at = it->first + 4;
    }
    pieces_.push_back(
        source_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(to - at)));
    size_ += to - at;
}

void Plan::add(std::span<const std::uint8_t> bytes)
{
    pieces_.push_back(bytes);
    size_ += static_cast<std::int64_t>(bytes.size());
}

void Plan::addOwned(std::string bytes)
{
    owned_.push_back(std::move(bytes));
    const auto& b = owned_.back();
    add({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()});
}

void Plan::materialize(std::string& out) const
{
    out.resize(static_cast<std::size_t>(size_));
    std::size_t at = 0;
    for (const auto& p : pieces_) {
        if (!p.empty())
            std::memcpy(out.data() + at, p.data(), p.size());
        at += p.size();
    }
}

bool Plan::writeTo(const std::string& hostPath) const
{
    std::string out;
    materialize(out);
    return platform::replaceHostFileAtomically(hostPath, out);
}

bool readSmallFile(const std::string& hostPath, std::string& out, std::size_t maxSize)
{
    auto bytes = platform::readWholeHostFile(hostPath, maxSize);
    if (!bytes)
        return false;
    out = std::move(*bytes);
    return true;
}

} // namespace corvane::rasq::detail
