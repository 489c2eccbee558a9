#pragma once
// The one way binary data from outside is read: every read and seek is checked against the
// span, and a failed check throws ReadError, which each parser's entry point turns into its
// own message. Integers are little-endian, as in every file of the game.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane::formats {

class ReadError : public std::runtime_error
{
public:
    explicit ReadError(const std::string& what) : std::runtime_error(what) {}
};

class ByteReader
{
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data), size)
    {
    }
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::size_t size() const { return data_.size(); }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    std::span<const std::uint8_t> data() const { return data_; }

    // Seeks to an absolute offset; the end of the data is a valid position.
    void seek(std::int64_t offset)
    {
        need(offset, 0);
        pos_ = static_cast<std::size_t>(offset);
    }
    void skip(std::int64_t count) { seek(static_cast<std::int64_t>(pos_) + count); }

    std::uint8_t u8()
    {
        const auto v = u8At(static_cast<std::int64_t>(pos_));
        pos_ += 1;
        return v;
    }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16()
    {
        const auto v = u16At(static_cast<std::int64_t>(pos_));
        pos_ += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32()
    {
        const auto v = u32At(static_cast<std::int64_t>(pos_));
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32();

    // Reads count bytes; throws unless all are there.
    std::span<const std::uint8_t> bytes(std::int64_t count)
    {
        need(static_cast<std::int64_t>(pos_), count);
        auto s = data_.subspan(pos_, static_cast<std::size_t>(count));
        pos_ += static_cast<std::size_t>(count);
        return s;
    }
    // A fixed-width text field: the bytes before the first zero byte; consumes all count bytes.
    std::string fixedText(std::int64_t count);

    // Peeks at an absolute offset without moving.
    std::uint8_t u8At(std::int64_t offset) const
    {
        need(offset, 1);
        return data_[static_cast<std::size_t>(offset)];
    }
    std::uint16_t u16At(std::int64_t offset) const
    {
        need(offset, 2);
        const auto* p = data_.data() + offset;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t u32At(std::int64_t offset) const
    {
        need(offset, 4);
        const auto* p = data_.data() + offset;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int32_t i32At(std::int64_t offset) const
    {
        return static_cast<std::int32_t>(u32At(offset));
    }

    // A reader over [offset, offset + length) of this one, positioned at its own start.
    ByteReader sub(std::int64_t offset, std::int64_t length) const;

    // True when [offset, offset + length) lies inside the data.
    bool contains(std::int64_t offset, std::int64_t length) const
    {
        if (offset < 0 || length < 0)
            return false;
        const auto size = static_cast<std::int64_t>(data_.size());
        return offset <= size && length <= size - offset;
    }

private:
    // Inline, as every read passes here: parsers read files value by value.
    void need(std::int64_t offset, std::int64_t length) const
    {
        if (!contains(offset, length)) [[unlikely]]
            outside(offset, length);
    }
    [[noreturn]] void outside(std::int64_t offset, std::int64_t length) const;

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Little-endian writers for building byte buffers (element files, test fixtures, rewrites).
void putU8(std::string& out, std::uint8_t v);
void putU16(std::string& out, std::uint16_t v);
void putU32(std::string& out, std::uint32_t v);
inline void putI16(std::string& out, std::int16_t v)
{
    putU16(out, static_cast<std::uint16_t>(v));
}
inline void putI32(std::string& out, std::int32_t v)
{
    putU32(out, static_cast<std::uint32_t>(v));
}
void putF32(std::string& out, float v);
// The text cut to n bytes, or followed by zero bytes up to n.
void putFixed(std::string& out, std::string_view text, std::size_t n);
// Overwrites four bytes at offset (which must lie inside out).
void pokeU32(std::string& out, std::size_t offset, std::uint32_t v);

} // namespace corvane::formats
