#include "corvane/formats/Pig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace corvane::formats {

namespace {

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// One run-length row of a 64-pixel texture into out[0, 64); the 32 bytes behind may be written
// too (a whole 16-byte copy, a 32-byte run). Literal stretches are found and copied 16 bytes at
// a time: a byte-by-byte loop spent most of a PIG's decoding on the branch that tells a literal
// from a run. False when the code ends before 64 pixels.
bool expandRow64(std::span<const std::uint8_t> row, std::uint8_t* out)
{
    const std::uint8_t* code = row.data();
    const std::size_t n = row.size();
    std::size_t x = 0;
    std::size_t i = 0;
    while (x < 64) {
#ifdef __SSE2__
        if (n - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(code + i));
            // Run bytes are 0xE0 and above: where max(v, 0xE0) is v.
            const __m128i runs = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(char(0xE0))), v);
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(runs));
            const std::size_t literals =
                mask ? static_cast<std::size_t>(std::countr_zero(mask)) : 16;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
            const std::size_t take = std::min(literals, 64 - x);
            x += take;
            i += take;
            // Go on to the run byte only while pixels are still wanted: a row's code may end
            // with one (the 0xE0 end mark) that is never read.
            if (take < literals || literals == 16 || x == 64)
                continue;
        }
#endif
        if (i >= n)
            return false;
        const std::uint8_t b = code[i++];
        if (b < 0xE0) {
            out[x++] = b;
            continue;
        }
        if (i >= n)
            return false;
        const std::uint8_t value = code[i++];
        const std::size_t run = std::min<std::size_t>(b - 0xE0u, 64 - x);
        // A run is at most 31 pixels: 32 bytes written, the room behind x holds them.
        std::memset(out + x, value, 32);
        x += run;
    }
    return true;
}

} // namespace

std::optional<PigDirectory> readPigDirectory(std::span<const std::uint8_t> file, std::string* error)
{
    try {
        ByteReader in(file);
        const auto signature = in.bytes(4);
        if (!std::equal(signature.begin(), signature.end(), "PPIG")) {
            setError(error, "not a PIG file (no \"PPIG\" signature)");
            return std::nullopt;
        }
        PigDirectory dir;
        dir.version = in.i32();
        const std::int32_t count = in.i32();
        if (count < 0) {
            setError(error, "negative bitmap count " + std::to_string(count));
            return std::nullopt;
        }
        const auto dirBytes = static_cast<std::int64_t>(count) * PigEntrySize;
        if (!in.contains(PigHeaderSize, dirBytes)) {
            setError(error, "directory of " + std::to_string(count) +
                                " bitmaps runs past the end of the file");
            return std::nullopt;
        }
        dir.bitmaps.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            PigBitmapHeader h;
            h.name = in.fixedText(8);
            h.dflags = in.u8();
            h.width = in.u8();
            h.height = in.u8();
            h.whExtra = in.u8();
            h.flags = in.u8();
            h.aveColor = in.u8();
            h.offset = in.u32();
            dir.bitmaps.push_back(std::move(h));
        }
        dir.dataStart = in.pos();
        return dir;
    } catch (const ReadError& e) {
        setError(error, e.what());
        return std::nullopt;
    }
}

std::optional<std::size_t> decodeRleRow(std::span<const std::uint8_t> code,
                                        std::span<std::uint8_t> out)
{
    std::size_t x = 0;
    std::size_t i = 0;
    while (i < code.size()) {
        const std::uint8_t b = code[i++];
        if ((b & 0xE0) == 0xE0) {
            const std::size_t run = b & 0x1F;
            if (run == 0)
                return x;
            if (i >= code.size() || run > out.size() - x)
                return std::nullopt;
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(x), run, code[i++]);
            x += run;
        } else {
            if (x >= out.size())
                return std::nullopt;
            out[x++] = b;
        }
    }
    return x;
}

bool decodePigBitmap(std::span<const std::uint8_t> file, const PigDirectory& directory,
                     std::size_t index, std::vector<std::uint8_t>& pixels, std::string* error)
{
    if (index >= directory.bitmaps.size()) {
        setError(error, "no bitmap " + std::to_string(index));
        return false;
    }
    const PigBitmapHeader& h = directory.bitmaps[index];
    const auto width = static_cast<std::size_t>(h.fullWidth());
    const auto height = static_cast<std::size_t>(h.fullHeight());
    // The pixels are allocated only once the data for them is known to be there: a directory
    // of many 4095 x 4095 entries over a small file must not cost 16 MB an entry.
    pixels.clear();
    try {
        ByteReader in(file);
        const auto start = static_cast<std::int64_t>(directory.dataStart) + h.offset;
        if (!h.rle()) {
            const auto count = static_cast<std::int64_t>(width * height);
            const auto raw = in.sub(start, count).bytes(count);
            pixels.assign(raw.begin(), raw.end());
            return true;
        }
        in.seek(start);
        const std::uint32_t total = in.u32();
        const std::size_t lengthBytes = h.rleBig() ? 2 : 1;
        // Two bytes of row code give at most 31 pixels.
        if (total < 4 + lengthBytes * height ||
            2 * std::uint64_t{width} * height >
                31 * std::uint64_t{total - 4 - lengthBytes * height}) {
            setError(error, "run-length size " + std::to_string(total) + " of bitmap " +
                                std::to_string(index) + " is too small");
            return false;
        }
        ByteReader body = in.sub(start, total);
        pixels.assign(width * height, 0);
        body.seek(4);
        std::vector<std::size_t> rowLengths(height);
        for (auto& len : rowLengths)
            len = h.rleBig() ? body.u16() : body.u8();
        for (std::size_t y = 0; y < height; ++y) {
            const auto code = body.bytes(static_cast<std::int64_t>(rowLengths[y]));
            const auto got = decodeRleRow(code, std::span(pixels).subspan(y * width, width));
            if (!got || *got != width) {
                setError(error, "row " + std::to_string(y) + " of bitmap " + std::to_string(index) +
                                    " does not give " + std::to_string(width) + " pixels");
                return false;
            }
        }
        return true;
    } catch (const ReadError& e) {
        setError(error, "bitmap " + std::to_string(index) + ": " + e.what());
        return false;
    }
}

bool decodeTexture64(std::span<const std::uint8_t> file, std::size_t offset, bool rle,
                     Texture64& pixels)
{
    try {
        ByteReader in(file);
        in.seek(static_cast<std::int64_t>(offset));
        if (!rle) {
            const auto raw = in.bytes(static_cast<std::int64_t>(pixels.size()));
            std::copy(raw.begin(), raw.end(), pixels.begin());
            return true;
        }
        in.skip(4); // the total size, which the preview does not use
        std::array<std::uint8_t, 64> rowLength{};
        for (auto& len : rowLength)
            len = in.u8();
        // Each row is expanded in place, writing into the next row's room, which that row
        // writes again; the last row goes through a buffer with room behind it.
        std::array<std::uint8_t, 64 + 32> last;
        for (std::size_t y = 0; y < 64; ++y) {
            // The row's code is checked against the file once; each byte against the row.
            const auto row = in.bytes(rowLength[y]);
            if (!expandRow64(row, y < 63 ? pixels.data() + y * 64 : last.data()))
                return false;
        }
        std::memcpy(pixels.data() + 63 * 64, last.data(), 64);
        return true;
    } catch (const ReadError&) {
        return false;
    }
}

} // namespace corvane::formats
