#include "FileAccess.h"

#include "corvane/platform/Files.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::rasq::detail {

namespace {

// Only a plain file is read: opening a pipe or a device could block for ever.
bool plainFile(const std::string& hostPath)
{
    struct stat st
    {
    };
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool FileBytes::open(const std::string& hostPath)
{
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes_.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (ok && got < bytes_.size()) {
            const auto n = ::read(fd, bytes_.data() + got, bytes_.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else
                got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!ok)
        bytes_.clear();
    return ok;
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
    return writeWholeFile(hostPath, out);
}

bool readSmallFile(const std::string& hostPath, std::string& out, qint64 maxSize)
{
    if (!plainFile(hostPath))
        return false;
    QFile f(QString::fromStdString(hostPath));
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxSize)
        return false;
    const auto bytes = f.readAll();
    if (bytes.size() != f.size())
        return false;
    out.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

bool writeWholeFile(const std::string& hostPath, std::string_view bytes)
{
    return platform::replaceHostFileAtomically(hostPath, bytes);
}

} // namespace corvane::rasq::detail
