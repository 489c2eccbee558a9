#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Checks.h"

#include <bit>
#include <cstring>

namespace corvane::formats {

using platform::checkedAt;

bool ByteReader::contains(std::int64_t offset, std::int64_t length) const
{
    if (offset < 0 || length < 0)
        return false;
    const auto size = static_cast<std::int64_t>(data_.size());
    return offset <= size && length <= size - offset;
}

void ByteReader::need(std::int64_t offset, std::int64_t length) const
{
    if (!contains(offset, length))
        throw ReadError("read of " + std::to_string(length) + " bytes at offset " +
                        std::to_string(offset) + " past the end of " +
                        std::to_string(data_.size()) + " bytes");
}

void ByteReader::seek(std::int64_t offset)
{
    need(offset, 0);
    pos_ = static_cast<std::size_t>(offset);
}

void ByteReader::skip(std::int64_t count)
{
    seek(static_cast<std::int64_t>(pos_) + count);
}

std::uint8_t ByteReader::u8()
{
    const auto v = u8At(static_cast<std::int64_t>(pos_));
    pos_ += 1;
    return v;
}

std::uint16_t ByteReader::u16()
{
    const auto v = u16At(static_cast<std::int64_t>(pos_));
    pos_ += 2;
    return v;
}

std::uint32_t ByteReader::u32()
{
    const auto v = u32At(static_cast<std::int64_t>(pos_));
    pos_ += 4;
    return v;
}

float ByteReader::f32()
{
    return std::bit_cast<float>(u32());
}

std::span<const std::uint8_t> ByteReader::bytes(std::int64_t count)
{
    need(static_cast<std::int64_t>(pos_), count);
    auto s = data_.subspan(pos_, static_cast<std::size_t>(count));
    pos_ += static_cast<std::size_t>(count);
    return s;
}

std::string ByteReader::fixedText(std::int64_t count)
{
    const auto raw = bytes(count);
    std::size_t n = 0;
    while (n < raw.size() && raw[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(raw.data()), n);
}

std::uint8_t ByteReader::u8At(std::int64_t offset) const
{
    need(offset, 1);
    return checkedAt(data_, offset);
}

std::uint16_t ByteReader::u16At(std::int64_t offset) const
{
    need(offset, 2);
    const auto* p = data_.data() + offset;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ByteReader::u32At(std::int64_t offset) const
{
    need(offset, 4);
    const auto* p = data_.data() + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

ByteReader ByteReader::sub(std::int64_t offset, std::int64_t length) const
{
    need(offset, length);
    return ByteReader(
        data_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

void putU8(std::string& out, std::uint8_t v)
{
    out.push_back(static_cast<char>(v));
}

void putU16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putF32(std::string& out, float v)
{
    putU32(out, std::bit_cast<std::uint32_t>(v));
}

void putFixed(std::string& out, std::string_view text, std::size_t n)
{
    const auto take = std::min(text.size(), n);
    out.append(text.substr(0, take));
    out.append(n - take, '\0');
}

void pokeU32(std::string& out, std::size_t offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.at(offset + static_cast<std::size_t>(i)) = static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace corvane::formats
