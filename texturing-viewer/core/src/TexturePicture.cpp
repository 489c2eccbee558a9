/*
 * Finds the picture to show for a texture number. GetTexturePicture first tries an override bitmap
 * in the module's directory; when there is none, or it does not load, it wraps the pixels of
 * BuiltinTextureRgb. Those come from the built-in picture, or from an indexed picture when that
 * one is missing or has the wrong size, or are plain grey for a number out of range.
 */
#include "corvane/glimra/TexturePicture.h"

#include "corvane/platform/Paths.h"
#include "corvane/support/Procedures.h"

#include <cstdio>

namespace corvane::glimra {

namespace {

QImage loadHost(const std::string& path)
{
    const auto host = platform::toHostPath(path);
    if (!host)
        return {};
    return QImage(QString::fromStdString(host->string()));
}

// Each pixel is an index into a palette of three bytes per entry, so index 5 takes palette bytes
// 15, 16 and 17.
std::vector<std::uint8_t> rgbOf(const support::IndexedPicture& p)
{
    std::vector<std::uint8_t> out;
    out.reserve(p.pixels.size() * 3);
    for (const auto k : p.pixels)
        for (int c = 0; c < 3; ++c)
            out.push_back(p.palette[static_cast<std::size_t>(3 * k + c)]);
    return out;
}

} // namespace

std::string TextureOverrideFile(std::string_view moduleDir, int textureNumber)
{
    if (textureNumber < 0 || textureNumber >= support::BuiltinTextureCount)
        return {};
    // Texture 7 gives TEXTURES\TEX0007.BMP behind the directory.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", textureNumber);
    return support::AddBackslash(moduleDir) + "TEXTURES\\TEX" + digits + ".BMP";
}

QImage GetTexturePicture(std::string_view moduleDir, const support::GameTextures& textures,
                         int textureNumber)
{
    const std::string file = TextureOverrideFile(moduleDir, textureNumber);
    if (!file.empty() && support::FileExists(file)) {
        QImage picture = loadHost(file);
        if (!picture.isNull())
            return picture;
    }
    // Every caller shows a tile: the built-in picture, its stand-in, or the grey placeholder.
    const int size = support::TexturePictureSize;
    const auto rgb = BuiltinTextureRgb(textures, textureNumber);
    // QImage only borrows the buffer, and rgb dies on return, so copy() is needed to give the
    // caller pixels of its own.
    return QImage(rgb.data(), size, size, size * 3, QImage::Format_RGB888).copy();
}

std::vector<std::uint8_t> BuiltinTextureRgb(const support::GameTextures& textures, int n)
{
    const int size = support::TexturePictureSize;
    if (n < 0 || n >= support::BuiltinTextureCount)
        return std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 3), 128);
    QImage picture(QString::fromStdString(support::builtinTexturePicture(textures, n).string()));
    if (picture.isNull() || picture.width() != size || picture.height() != size)
        return rgbOf(support::standInTexturePicture(n));
    picture = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(size * size * 3));
    for (int y = 0; y < size; ++y) {
        // Rows are copied one by one because QImage pads its scan lines to four bytes, and the
        // packed result must not contain such padding.
        const auto* line = picture.constScanLine(y);
        out.insert(out.end(), line, line + size * 3);
    }
    return out;
}

} // namespace corvane::glimra
