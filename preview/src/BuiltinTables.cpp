#include "corvane/preview/BuiltinTables.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/formats/Palette.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/TextCase.h"
#include "corvane/preview/PolReader.h"

#include <iterator>
#include <sstream>

namespace corvane::preview {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readHost(const fs::path& path)
{
    return platform::readWholeHostFile(path.string(), MaxPreviewFileBytes);
}

std::span<const std::uint8_t> asBytes(const std::string& s)
{
    // The span borrows the string's storage, so the string must outlive it and stay unchanged.
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A file of the folder whose name matches without case.
std::optional<fs::path> findNoCase(const fs::path& dir, const std::string& name)
{
    // A folder that cannot be opened gives an empty iteration through ec, so it counts as a file
    // not found.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (platform::equalsNoCase(entry.path().filename().string(), name) &&
            entry.is_regular_file(ec))
            return entry.path();
    return std::nullopt;
}

// The order must match paletteNumber in PigSets, since the palettes lie 768 bytes apart in this
// order: GROUPA.256 is number 3 and fills bytes 2304 to 3071.
const char* const PaletteNames[6] = {"ALIEN1.256", "ALIEN2.256", "FIRE.256",
                                     "GROUPA.256", "ICE.256",    "WATER.256"};

} // namespace

BuiltinTables standInTables()
{
    BuiltinTables t;
    const auto grey = formats::greyRampPalette();
    for (std::size_t p = 0; p < 6; ++p)
        std::copy(grey.rgb.begin(), grey.rgb.end(), t.palette.begin() + 768 * p);
    // Slot 7 of objBitmapPtr holds 7 and slot 7 of objBitmap holds 8. The slots from 600 to 624
    // stay 0.
    for (std::size_t i = 0; i < BuiltinTableFilled; ++i) {
        t.objBitmapPtr[i] = static_cast<std::uint16_t>(i);
        t.objBitmap[i] = static_cast<std::uint16_t>(i + 1);
    }
    return t;
}

BuiltinTables tablesFromGame(const fs::path& gameDir)
{
    BuiltinTables t = standInTables();
    std::optional<std::string> hog;
    if (const auto hogPath = findNoCase(gameDir, "DESCENT2.HOG"))
        hog = readHost(*hogPath);
    for (std::size_t p = 0; p < 6; ++p) {
        std::optional<formats::Palette> pal;
        if (const auto loose = findNoCase(gameDir, PaletteNames[p]))
            if (const auto bytes = readHost(*loose))
                pal = formats::readPalette256(asBytes(*bytes));
        // The archive is also tried when a loose file exists but gave no palette. If both fail,
        // the grey ramp stays in this set's place.
        if (!pal && hog)
            if (const auto entry = formats::hogEntry(asBytes(*hog), PaletteNames[p]))
                pal = formats::readPalette256(*entry);
        if (pal) {
            std::copy(pal->rgb.begin(), pal->rgb.end(), t.palette.begin() + 768 * p);
            ++t.palettesFromGame;
        }
    }
    if (const auto hamPath = findNoCase(gameDir, "DESCENT2.HAM"))
        if (const auto ham = readHost(*hamPath))
            if (const auto tables = formats::objectBitmapTablesFromHam(asBytes(*ham))) {
                t.objBitmap = tables->objBitmap;
                t.objBitmapPtr = tables->objBitmapPtr;
                t.tablesFromGame = true;
            }
    return t;
}

namespace {

// What the cache was built from: the game folder and the size and time of each file used.
std::string sourceStamp(const fs::path& gameDir)
{
    std::ostringstream out;
    out << gameDir.string() << '\n';
    std::vector<std::string> names = {"DESCENT2.HOG", "DESCENT2.HAM"};
    names.insert(names.end(), std::begin(PaletteNames), std::end(PaletteNames));
    for (const auto& n : names) {
        out << n;
        // A missing file leaves just its name on the line, so adding, removing or changing a
        // source file alters the stamp and forces a rebuild.
        if (const auto p = findNoCase(gameDir, n)) {
            std::error_code ec;
            out << ' ' << fs::file_size(*p, ec) << ' '
                << fs::last_write_time(*p, ec).time_since_epoch().count();
        }
        out << '\n';
    }
    return out.str();
}

template <typename Array> bool loadBlob(const fs::path& file, Array& into)
{
    const auto bytes = readHost(file);
    // The size must fit exactly: 1250 bytes for a bitmap table, 4608 for the palettes. A cut or
    // foreign file is refused before the array is touched.
    if (!bytes || bytes->size() != sizeof(into))
        return false;
    // The 16-bit values are stored low byte first, whatever the host's byte order: the bytes 0x34
    // 0x12 give 0x1234. blob must write the same layout.
    if constexpr (sizeof(typename Array::value_type) == 2) {
        for (std::size_t i = 0; i < into.size(); ++i)
            into[i] =
                static_cast<std::uint16_t>(static_cast<std::uint8_t>((*bytes)[2 * i]) |
                                           static_cast<std::uint8_t>((*bytes)[2 * i + 1]) << 8);
    } else {
        for (std::size_t i = 0; i < into.size(); ++i)
            into[i] = static_cast<std::uint8_t>((*bytes)[i]);
    }
    return true;
}

template <typename Array> std::string blob(const Array& a)
{
    std::string out;
    for (const auto v : a) {
        if constexpr (sizeof(v) == 2)
            formats::putU16(out, v);
        else
            formats::putU8(out, v);
    }
    return out;
}

bool writeAtomically(const fs::path& file, const std::string& bytes)
{
    return platform::replaceHostFileAtomically(file.string(), bytes).ok();
}

} // namespace

BuiltinTables loadBuiltinTables(const fs::path& cacheDir, const fs::path& gameDir)
{
    if (gameDir.empty())
        return standInTables();
    const std::string stamp = sourceStamp(gameDir);
    const fs::path stampFile = cacheDir / "source.txt";
    const fs::path paletteFile = cacheDir / "PALETTE_256";
    const fs::path bitmapIFile = cacheDir / "BITMAP_I_BIN";
    const fs::path bitmapPFile = cacheDir / "BITMAP_P_BIN";
    // The cache stores only the arrays, so palettesFromGame and tablesFromGame keep their defaults
    // when the tables come from here.
    if (const auto cached = readHost(stampFile); cached && *cached == stamp) {
        BuiltinTables t;
        bool ok = loadBlob(paletteFile, t.palette) && loadBlob(bitmapIFile, t.objBitmap) &&
                  loadBlob(bitmapPFile, t.objBitmapPtr);
        // Palette components run from 0 to 63; a larger one marks the cached file as damaged and
        // leads to a rebuild.
        for (const auto c : t.palette)
            ok = ok && c <= 63;
        if (ok)
            return t;
    }
    // The stamp is stored last, and only after the three tables were written, so that a new stamp
    // does not vouch for tables that never reached the disk.
    BuiltinTables t = tablesFromGame(gameDir);
    std::error_code ec;
    fs::create_directories(cacheDir, ec);
    // A cache that cannot be written only costs the next start a rebuild.
    if (writeAtomically(paletteFile, blob(t.palette)) &&
        writeAtomically(bitmapIFile, blob(t.objBitmap)) &&
        writeAtomically(bitmapPFile, blob(t.objBitmapPtr)))
        writeAtomically(stampFile, stamp);
    return t;
}

void applyTables(QuibState& state, const BuiltinTables& tables)
{
    state.ObjBitmap = tables.objBitmap;
    state.ObjBitmapPtr = tables.objBitmapPtr;
    state.palette = tables.palette;
    state.PaletteLoaded = 1;
}

} // namespace corvane::preview
