#include "FileAccess.h"

#include "corvane/platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::rasq::detail {

MappedFile::~MappedFile()
{
    if (mapped_)
        file_.unmap(mapped_);
}

bool MappedFile::open(const std::string& hostPath)
{
    file_.setFileName(QString::fromStdString(hostPath));
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    const auto size = file_.size();
    if (size <= 0)
        return true; // an empty file maps to nothing
    mapped_ = file_.map(0, size);
    if (!mapped_)
        return false;
    data_ = mapped_;
    size_ = static_cast<std::size_t>(size);
    return true;
}

bool FileBytes::open(const std::string& hostPath)
{
    // Read with plain reads: writing a rewrite straight out of a file mapping faults page by page
    // and costs several times a plain copy.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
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

std::string Plan::materialize() const
{
    std::string out;
    out.reserve(static_cast<std::size_t>(size_));
    for (const auto& p : pieces_)
        out.append(reinterpret_cast<const char*>(p.data()), p.size());
    return out;
}

bool Plan::writeTo(const std::string& hostPath) const
{
    return writeWholeFile(hostPath, materialize());
}

bool readSmallFile(const std::string& hostPath, std::string& out, qint64 maxSize)
{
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
