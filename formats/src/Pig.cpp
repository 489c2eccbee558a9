#include "corvane/formats/Pig.h"

#include <algorithm>

namespace corvane::formats {

namespace {

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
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
        for (std::size_t y = 0; y < 64; ++y) {
            // The row's code is checked against the file once; each byte against the row.
            const auto row = in.bytes(rowLength[y]);
            auto* line = pixels.data() + y * 64;
            std::size_t x = 0;
            std::size_t i = 0;
            while (x < 64) {
                if (i >= row.size())
                    return false;
                const std::uint8_t b = row[i++];
                if (b >= 0xE0) {
                    if (i >= row.size())
                        return false;
                    const std::uint8_t v = row[i++];
                    const std::size_t run = std::min<std::size_t>(b - 0xE0u, 64 - x);
                    std::fill_n(line + x, run, v);
                    x += run;
                } else {
                    line[x++] = b;
                }
            }
        }
        return true;
    } catch (const ReadError&) {
        return false;
    }
}

} // namespace corvane::formats
