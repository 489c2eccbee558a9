#include "corvane/support/GameTextures.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/formats/GameTables.h"
#include "corvane/formats/Hog.h"
#include "corvane/formats/Palette.h"
#include "corvane/formats/Pig.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"

#include <cstdio>
#include <optional>
#include <sstream>

namespace corvane::support {

using platform::checkedAt;

namespace fs = std::filesystem;

namespace {

constexpr const char* StandInStamp = "stand-ins 1\n";
constexpr const char* StampName = "source.txt";
constexpr const char* NameListName = "textures.lst";
// The game's files the cache is built from; the marker makes a demo installation.
const char* const SourceFiles[] = {"GROUPA.PIG", "GROUPA.256", "DESCENT2.HOG", "DESCENT2.HAM",
                                   DemoMarkerName};

std::string pictureName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "TEX%04d.BMP", n);
    return name;
}

std::optional<std::string> readHost(const fs::path& path)
{
    return platform::readWholeFile(path.string());
}

// A file of the game folder, its name matched without case as on Windows.
std::optional<fs::path> gameFile(const fs::path& gameHost, const char* name)
{
    for (const auto& e : platform::listDirectory(gameHost.string(), name))
        if (!e.attributes.directory)
            return gameHost / e.name;
    return std::nullopt;
}

std::optional<std::string> readGameFile(const fs::path& gameHost, const char* name)
{
    const auto file = gameFile(gameHost, name);
    return file ? readHost(*file) : std::nullopt;
}

std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// What the cache was built from: the folder and the length and time of each source file.
std::string sourceStamp(const fs::path& gameHost)
{
    std::ostringstream out;
    out << gameHost.string() << '\n';
    for (const char* name : SourceFiles) {
        out << name;
        if (const auto file = gameFile(gameHost, name)) {
            std::error_code ec;
            out << ' ' << fs::file_size(*file, ec) << ' '
                << fs::last_write_time(*file, ec).time_since_epoch().count();
        }
        out << '\n';
    }
    return out.str();
}

// A folder name per installation: FNV-1a of its host path.
std::string folderNameOf(const fs::path& gameHost)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : gameHost.string()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "game-%016llx", static_cast<unsigned long long>(h));
    return name;
}

bool complete(const fs::path& folder, const std::string& stamp)
{
    const auto stored = readHost(folder / StampName);
    if (!stored || *stored != stamp)
        return false;
    std::error_code ec;
    for (int n = 0; n < BuiltinTextureCount; ++n)
        if (!fs::is_regular_file(folder / pictureName(n), ec))
            return false;
    return true;
}

// The cache can always be built again, and the stamp, written last and durably, says whether it
// is whole: the pictures need not wait for the disk.
bool writeFile(const fs::path& file, const std::string& bytes)
{
    return platform::replaceHostFileAtomically(file.string(), bytes,
                                               platform::WriteSync::Rebuildable)
        .ok();
}

// Writes the pictures, then the names, and the stamp last: a cache without its stamp is built
// again.
bool writeCache(const fs::path& folder, const std::vector<IndexedPicture>& pictures,
                const std::string& names, const std::string& stamp)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (std::size_t n = 0; n < pictures.size(); ++n)
        if (!writeFile(folder / pictureName(static_cast<int>(n)), bmpFileOf(pictures[n])))
            return false;
    if (!names.empty() && !writeFile(folder / NameListName, names))
        return false;
    return platform::replaceHostFileAtomically((folder / StampName).string(), stamp).ok();
}

GameTextures standIns(const fs::path& cacheRoot)
{
    GameTextures t;
    t.folder = cacheRoot / "stand-ins";
    if (complete(t.folder, StandInStamp)) {
        t.ready = true;
        return t;
    }
    std::vector<IndexedPicture> pictures;
    for (int n = 0; n < BuiltinTextureCount; ++n)
        pictures.push_back(standInTexturePicture(n));
    t.ready = writeCache(t.folder, pictures, {}, StandInStamp);
    return t;
}

std::optional<formats::Palette> groupAPalette(const fs::path& gameHost)
{
    if (const auto loose = readGameFile(gameHost, "GROUPA.256"))
        if (auto pal = formats::readPalette256(bytesOf(*loose)))
            return pal;
    if (const auto hog = readGameFile(gameHost, "DESCENT2.HOG"))
        if (const auto entry = formats::hogEntry(bytesOf(*hog), "GROUPA.256"))
            return formats::readPalette256(*entry);
    return std::nullopt;
}

// The pictures and names from the game; false when the game does not give what they need.
bool buildFromGame(const fs::path& gameHost, std::vector<IndexedPicture>& pictures,
                   std::string& names)
{
    const auto pig = readGameFile(gameHost, "GROUPA.PIG");
    const auto ham = readGameFile(gameHost, "DESCENT2.HAM");
    const auto palette = groupAPalette(gameHost);
    if (!pig || !ham || !palette)
        return false;
    const auto directory = formats::readPigDirectory(bytesOf(*pig));
    const auto tables = formats::objectBitmapTablesFromHam(bytesOf(*ham));
    if (!directory || !tables)
        return false;

    std::array<std::uint8_t, 768> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(4 * palette->rgb[i]);
    names = "; Texture names of the game installation in " + gameHost.string() +
            ", texture 0 first.\r\n";
    for (int n = 0; n < BuiltinTextureCount; ++n) {
        IndexedPicture picture;
        std::string name;
        const int entry = formats::pigEntryOfTexture(*tables, n);
        formats::Texture64 pixels{};
        if (entry >= 0 && static_cast<std::size_t>(entry) < directory->bitmaps.size()) {
            const auto& header = checkedAt(directory->bitmaps, entry);
            if (formats::decodeTexture64(bytesOf(*pig), directory->dataStart + header.offset,
                                         header.rle(), pixels)) {
                std::copy(pixels.begin(), pixels.end(), picture.pixels.begin());
                picture.palette = rgb;
                name = header.name;
            }
        }
        if (name.empty()) {
            // A texture the game's tables do not lead to a bitmap keeps its stand-in.
            picture = standInTexturePicture(n);
            char fallback[16];
            std::snprintf(fallback, sizeof fallback, "tex%04d", n);
            name = fallback;
        }
        pictures.push_back(picture);
        names += name + "\r\n";
    }
    return true;
}

// 3 x 5 digits, one row of three bits per line, top first.
constexpr std::uint8_t Digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

} // namespace

fs::path gameTextureCacheRoot()
{
    return platform::sandboxRoot() / "cache" / "textures";
}

GameTextures ensureGameTextures(const fs::path& cacheRoot, std::string_view gameDir)
{
    if (gameDir.empty())
        return standIns(cacheRoot);
    const auto host = platform::toHostPath(gameDir);
    std::error_code ec;
    if (!host || !fs::is_directory(*host, ec))
        return standIns(cacheRoot);
    // The demo installation's made-up textures are no game's: it shows the stand-ins.
    if (gameFile(*host, DemoMarkerName))
        return standIns(cacheRoot);

    GameTextures t;
    t.folder = cacheRoot / folderNameOf(*host);
    t.fromGame = true;
    const std::string stamp = sourceStamp(*host);
    if (complete(t.folder, stamp) && fs::is_regular_file(t.folder / NameListName, ec)) {
        t.ready = true;
        return t;
    }
    std::vector<IndexedPicture> pictures;
    std::string names;
    if (!buildFromGame(*host, pictures, names))
        return standIns(cacheRoot);
    t.ready = writeCache(t.folder, pictures, names, stamp);
    return t;
}

fs::path builtinTexturePicture(const GameTextures& textures, int n)
{
    if (n < 0 || n >= BuiltinTextureCount || textures.folder.empty())
        return {};
    return textures.folder / pictureName(n);
}

std::string textureListFile(const GameTextures& textures, std::string_view moduleDirWithSeparator)
{
    if (textures.fromGame && textures.ready)
        return (textures.folder / NameListName).string();
    return std::string(moduleDirWithSeparator) + "DATA\\textures.lst";
}

IndexedPicture standInTexturePicture(int n)
{
    IndexedPicture p;
    // 0 background, 1 frame, 2 digits; the background changes from number to number.
    p.palette[0] = static_cast<std::uint8_t>(64 + (n * 37) % 128);
    p.palette[1] = static_cast<std::uint8_t>(64 + (n * 71) % 128);
    p.palette[2] = static_cast<std::uint8_t>(64 + (n * 113) % 128);
    p.palette[3] = p.palette[4] = p.palette[5] = 24;
    p.palette[6] = p.palette[7] = p.palette[8] = 255;
    const int size = TexturePictureSize;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            checkedAt(p.pixels, y * size + x) =
                (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) ? 1 : 0;
    const std::string text = std::to_string(n);
    const int scale = 3;
    const int width = static_cast<int>(text.size()) * 4 * scale - scale;
    const int left = (size - width) / 2;
    const int top = (size - 5 * scale) / 2;
    for (std::size_t d = 0; d < text.size(); ++d) {
        const auto& glyph = Digits[text[d] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!((glyph[row] >> (2 - col)) & 1))
                    continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = left + (static_cast<int>(d) * 4 + col) * scale + dx;
                        const int y = top + row * scale + dy;
                        checkedAt(p.pixels, y * size + x) = 2;
                    }
            }
    }
    return p;
}

std::string bmpFileOf(const IndexedPicture& picture)
{
    const std::uint32_t headers = 14 + 40 + 1024;
    const std::uint32_t pixels = TexturePictureSize * TexturePictureSize;
    std::string out;
    formats::putU8(out, 'B');
    formats::putU8(out, 'M');
    formats::putU32(out, headers + pixels);
    formats::putU32(out, 0);
    formats::putU32(out, headers);
    formats::putU32(out, 40);
    formats::putI32(out, TexturePictureSize);
    formats::putI32(out, TexturePictureSize); // rows from the bottom up
    formats::putU16(out, 1);
    formats::putU16(out, 8);
    formats::putU32(out, 0); // no compression
    formats::putU32(out, pixels);
    formats::putU32(out, 2835);
    formats::putU32(out, 2835);
    formats::putU32(out, 256);
    formats::putU32(out, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        formats::putU8(out, picture.palette[3 * i + 2]);
        formats::putU8(out, picture.palette[3 * i + 1]);
        formats::putU8(out, picture.palette[3 * i]);
        formats::putU8(out, 0);
    }
    for (int y = TexturePictureSize - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(picture.pixels.data()) + y * TexturePictureSize,
                   TexturePictureSize);
    return out;
}

} // namespace corvane::support
