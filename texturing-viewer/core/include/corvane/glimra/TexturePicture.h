#pragma once
// Texture pictures of the viewer: the 2-D picture of an absolute texture number (an override
// file in the program's TEXTURES folder when one exists, else the built-in picture from the
// game's texture cache), and the texels the OpenGL upload takes, which always come from the
// built-in pictures.
#include "corvane/support/GameTextures.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::glimra {

// ModuleDir followed by "TEXTURES\TEX", the number in four digits and ".BMP"; empty for a
// number outside the 599 built-in textures, which have no override.
std::string TextureOverrideFile(std::string_view moduleDir, int textureNumber);

// GetTexturePicture: the override file's picture when there is a readable one, else the 64 x 64
// built-in picture (its stand-in when the cache cannot give it, the grey placeholder for a number
// outside 0 to 598). Never a null image.
QImage GetTexturePicture(std::string_view moduleDir, const support::GameTextures& textures,
                         int textureNumber);

// 64 x 64 red, green, blue bytes, rows from the top, of built-in texture n; its stand-in when
// the cache has no readable picture, a grey tile for a number outside 0 to 598.
std::vector<std::uint8_t> BuiltinTextureRgb(const support::GameTextures& textures, int n);

} // namespace corvane::glimra
