/*
 * Out-of-line half of the bounds-checked reader, plus the writers that append the same
 * little-endian layout to a string. Reads here go through the header's need(), so a failed check
 * ends in outside() before the position moves.
 */
#include "corvane/formats/ByteReader.h"

#include <bit>
#include <cstring>

namespace corvane::formats {

void ByteReader::outside(std::int64_t offset, std::int64_t length) const
{
    throw ReadError("read of " + std::to_string(length) + " bytes at offset " +
                    std::to_string(offset) + " past the end of " + std::to_string(data_.size()) +
                    " bytes");
}

float ByteReader::f32()
{
    return std::bit_cast<float>(u32());
}

std::string ByteReader::fixedText(std::int64_t count)
{
    // Taking the whole field first leaves the position after its padding: "ab", 0, "x" with count
    // 4 gives "ab" and moves by 4. A field without a zero gives all its bytes.
    const auto raw = bytes(count);
    std::size_t n = 0;
    while (n < raw.size() && raw[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(raw.data()), n);
}

ByteReader ByteReader::sub(std::int64_t offset, std::int64_t length) const
{
    need(offset, length);
    // The new reader views the same memory, so that must outlive it.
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
    // Text of n bytes or more gets no closing zero.
    out.append(text.substr(0, take));
    out.append(n - take, '\0');
}

void pokeU32(std::string& out, std::size_t offset, std::uint32_t v)
{
    // at() throws std::out_of_range, not ReadError, past the end.
    for (int i = 0; i < 4; ++i)
        out.at(offset + static_cast<std::size_t>(i)) = static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace corvane::formats
