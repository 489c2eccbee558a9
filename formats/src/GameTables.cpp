/*
 * Walks a HAM file from its start, skipping each counted table in file order, because the bitmap
 * tables have no stored offset and are found only by getting every earlier size right. The lookup
 * then goes from texture number through objBitmapPtr to objBitmap and on to a PIG entry.
 */
#include "corvane/formats/GameTables.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Checks.h"

namespace corvane::formats {

using platform::checkedAt;

std::optional<ObjectBitmapTables> objectBitmapTablesFromHam(std::span<const std::uint8_t> ham)
{
    try {
        ByteReader in(ham);
        if (in.u32() != 0x214D4148) // "HAM!"
            return std::nullopt;
        const std::int32_t version = in.i32();
        if (version < 2 || version > 3)
            return std::nullopt;
        if (version < 3)
            in.skip(4); // sound offset
        const auto count = [&in] {
            const std::int32_t n = in.i32();
            // A negative count would make skip() move backwards; the throw ends as nullopt in the
            // catch below.
            if (n < 0)
                throw ReadError("negative count");
            return static_cast<std::int64_t>(n);
        };
        const auto table = [&](std::int64_t bytesPerElement) {
            // The 64-bit product cannot overflow: a 32-bit count times at most 480.
            in.skip(count() * bytesPerElement);
        };
        table(2 + 20);                  // textures
        table(1 + 1);                   // sounds
        table(82);                      // vclips
        table(130);                     // eclips
        table(126);                     // wclips
        table(480);                     // robots
        table(8);                       // joints
        table(version < 3 ? 118 : 125); // weapons
        table(16);                      // powerups
        const std::int64_t models = count();
        std::int64_t dataBytes = 0;
        for (std::int64_t m = 0; m < models; ++m) {
            const auto start = static_cast<std::int64_t>(in.pos());
            // The data size is the header's second field, peeked at so that the skip below still
            // starts at the header. All headers come first and their data follows in one block,
            // hence the sum.
            const std::int32_t size = in.i32At(start + 4);
            if (size < 0)
                return std::nullopt;
            dataBytes += size;
            in.skip(734);
        }
        in.skip(dataBytes);
        in.skip(models * 8); // dying and dead model numbers
        table(2 + 2);        // gauges
        const std::int64_t n = count();
        // Tables that do not hold together (a pointer past the table, a bitmap number past the
        // game's 2620) are not the game's: the plain tables serve better than garbage.
        constexpr std::uint16_t MaxBitmapFiles = 2620;
        ObjectBitmapTables t;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint16_t v = in.u16();
            if (v > MaxBitmapFiles)
                return std::nullopt;
            // Entries past 600 are still read and checked, as the second table starts only after
            // all n; both share this one count.
            if (i < static_cast<std::int64_t>(ObjectBitmapTableFilled))
                checkedAt(t.objBitmap, i) = v;
        }
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint16_t v = in.u16();
            if (v >= n)
                return std::nullopt;
            if (i < static_cast<std::int64_t>(ObjectBitmapTableFilled))
                checkedAt(t.objBitmapPtr, i) = v;
        }
        return t;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

int pigEntryOfTexture(const ObjectBitmapTables& tables, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= tables.objBitmapPtr.size())
        return -1;
    const std::size_t obj = checkedAt(tables.objBitmapPtr, n);
    // Pointers were checked against the file's n, which may exceed the 625 slots here.
    if (obj >= tables.objBitmap.size())
        return -1;
    // Bitmap numbers start at 1: number 1 is entry 0, and an unfilled 0 gives -1.
    return static_cast<int>(tables.objBitmap[obj]) - 1;
}

} // namespace corvane::formats
