/*
 * Builds the text cells of the polygon and corner lists; the two row functions assemble a row from
 * the formatting helpers and keep no state between calls.
 */
#include "corvane/model/BrowserRows.h"
#include "corvane/platform/Checks.h"

#include <charconv>

namespace corvane::model {

using platform::checkedAt;

std::string FormatValue2(double x)
{
    // Written without the user's number settings, so the point is "." whatever the locale.
    char buffer[400];
    // The largest double has 309 digits before the point, so with sign, point and two decimals it
    // still fits the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    // A small negative such as -0.004 rounds to "-0.00"; the list shows it without the sign.
    if (text == "-0.00")
        text = "0.00";
    return text;
}

// Red, green and blue take five bits each from the top down: 5443 = 5 * 1024 + 10 * 32 + 3 gives
// "<Flat> 5 10 3".
std::string FlatColorText(int color)
{
    // Integer division truncating toward zero, as the programs' "\" does.
    const int red = (color / 1024) & 31;
    const int green = (color / 32) & 31;
    const int blue = color & 31;
    return "<Flat> " + std::to_string(red) + " " + std::to_string(green) + " " +
           std::to_string(blue);
}

std::string TextureNameCell(const std::array<std::string, MaxTextureNames>& names, int firstTexture,
                            int texture)
{
    // Names sit one entry further on: firstTexture 4 and texture 2 read entry 7. An entry outside
    // the table gives an empty cell.
    const long entry = long{firstTexture} + texture + 1;
    if (entry < 0 || entry >= MaxTextureNames)
        return {};
    return checkedAt(names, entry);
}

std::array<std::string, 4> PolygonRowTexts(int nr, bool marked, int texture, int color,
                                           int vertexCount,
                                           const std::array<std::string, MaxTextureNames>& names,
                                           int firstTexture)
{
    return {std::to_string(nr), marked ? "#" : "",
            texture == -1 ? FlatColorText(color) : TextureNameCell(names, firstTexture, texture),
            std::to_string(vertexCount)};
}

std::array<std::string, 4> CornerRowTexts(int nr, const TexCoord& uv)
{
    return {std::to_string(nr), FormatValue2(uv.U), FormatValue2(uv.V), FormatValue2(uv.L)};
}

} // namespace corvane::model
