#pragma once
// Row texts of the polygon and corner lists that the editor's object browser and the viewer's
// browser show alike. The windows only put these texts into their list controls.
#include "corvane/model/ModelTables.h"

#include <array>
#include <cstdint>
#include <string>

namespace corvane::model {

// "######0.00": at least one digit before the point, two after, the point always ".".
std::string FormatValue2(double x);

// "<Flat> " and the red, green and blue parts of a 15-bit colour, one blank apart.
std::string FlatColorText(int color);

// The name of the absolute texture firstTexture + texture (entry + 1 of the list), or the
// empty text when that entry lies outside the name table.
std::string TextureNameCell(const std::array<std::string, MaxTextureNames>& names, int firstTexture,
                            int texture);

// "Nr", "#", "Texture", "Points" of polygon nr: texture -1 shows the flat colour.
std::array<std::string, 4> PolygonRowTexts(int nr, bool marked, int texture, int color,
                                           int vertexCount,
                                           const std::array<std::string, MaxTextureNames>& names,
                                           int firstTexture);

// "Nr", "U", "V", "L" of corner nr.
std::array<std::string, 4> CornerRowTexts(int nr, const TexCoord& uv);

} // namespace corvane::model
