#pragma once
// The 599 built-in texture pictures and the texture-name list of the polygon-model editor and
// the texturing viewer. They are the game's, so they are built from the current game
// installation into the sandbox's cache, once per installation: texture n shows the PIG bitmap
// that the HAM file's object-bitmap tables give for n, in the colours of the GroupA palette, and
// is named after that bitmap's entry in the PIG directory. Without a game, and for the generated
// demo installation, plain stand-ins that show their number take their place. Both programs
// read the same cache.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::support {

inline constexpr int BuiltinTextureCount = 599;
inline constexpr int TexturePictureSize = 64;

// The marker file by which the generated demo installation is known.
inline constexpr const char* DemoMarkerName = "CORVDEMO.MRK";

struct GameTextures
{
    std::filesystem::path folder; // host folder of the pictures (and the name list from a game)
    bool fromGame = false;        // the pictures and names are the game's
    bool ready = false;           // every picture is in the folder
};

// The sandbox's texture cache: <sandbox root>/cache/textures.
std::filesystem::path gameTextureCacheRoot();

// The cache for the game installation in gameDir (a Windows or host path; empty for none):
// reused while the game files it was built from are unchanged, otherwise built again. A game
// without its GroupA PIG file, palette or HAM tables, and the demo installation, give the
// stand-ins.
GameTextures ensureGameTextures(const std::filesystem::path& cacheRoot, std::string_view gameDir);

// The picture file of built-in texture n (0 to 598) in the cache; empty outside that range.
std::filesystem::path builtinTexturePicture(const GameTextures& textures, int n);

// The texture-name list to load: the game's list in the cache, else the program's own
// DATA\textures.lst (moduleDirWithSeparator ends in a separator).
std::string textureListFile(const GameTextures& textures, std::string_view moduleDirWithSeparator);

// A 64 x 64 picture of 256 colours: palette indices row by row from the top, and the palette
// as red, green, blue bytes (0 to 255).
struct IndexedPicture
{
    std::array<std::uint8_t, TexturePictureSize * TexturePictureSize> pixels{};
    std::array<std::uint8_t, 768> palette{};
};

// The stand-in of texture n: a plain tile with a frame and the number in digits.
IndexedPicture standInTexturePicture(int n);

// A 256-colour BMP file of the picture.
std::string bmpFileOf(const IndexedPicture& picture);

} // namespace corvane::support
