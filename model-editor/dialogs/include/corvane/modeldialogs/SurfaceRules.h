#pragma once
// The rules of the polygon surface dialog ("Select Texture") that need no window: flat colours
// as three percentages, the working texture number and the model's first texture and texture
// count. The editor's dialog and the viewer's share them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::modeldialogs {

// The percentage a 5-bit channel shows: 50, 26, 13, 7 and 4 for its bits from the highest.
int percentOfChannel(int channel);
// The channel a percentage (0..100) gives: the bits from the highest against 50, 25, 12, 6, 3.
int channelOfPercent(int percent);

// load_color: the three percentages (red, green, blue) of a colour; bad: bit 15 was set, the
// colour counts as 0 (the dialog shows "Bad color, resetting to 0.").
struct LoadedColor
{
    std::array<int, 3> percent{};
    std::uint16_t color = 0; // the colour as loaded (0 when bad)
    bool bad = false;
};
LoadedColor loadColor(std::uint16_t color);

// save_color: the colour the three boxes describe. A box still showing the percentage that
// loadColor gave its channel keeps that channel exactly (two channels share 50 percent and
// several percentages step back one channel otherwise). A box that holds no 16-bit number ends
// the conversion there: the later channels are 0. A value above 100 or below 0 counts as 100 or
// 0 and adds its message ("Value greater than 100-Using that instead", "Value less than
// 0-Using that instead").
struct SavedColor
{
    std::uint16_t color = 0;
    std::vector<std::string> messages;
};
SavedColor saveColor(const std::array<std::string, 3>& boxes,
                     const std::optional<LoadedColor>& loaded = std::nullopt);

// The flat sample's bytes (red, green, blue) for the percentages as typed: p * 256 / 101.
std::array<int, 3> sampleBytes(const std::array<double, 3>& percent);

// The lowest texture count the dialog accepts: 1 + the greatest texture in use (at least 1).
int minTextureCount(std::span<const std::int16_t> polygonTextures);

// The working texture number typed: rounded down, accepted from -1 to count - 1; nullopt for an
// empty text (nothing happens), a refused number gives refused (the dialog says "Texture number
// must be between 0 and " count - 1 and takes 0).
struct WorkingTexture
{
    int texture = 0;
    bool refused = false;
};
std::optional<WorkingTexture> workingTexture(std::string_view text, int textureCount);

// The numeric value a text begins with (blanks skipped; none: 0).
double leadingValue(std::string_view text);
// The number a box's whole text is (blanks around it allowed); nullopt when it is none.
std::optional<double> boxNumber(std::string_view text);

// The global settings: a first texture from 0 to 579; a texture count from 1 to 19 and not
// below the lowest count. nullopt: refused, the box shows the model's value again.
std::optional<int> acceptFirstTexture(std::string_view text);
struct CountOutcome
{
    std::optional<int> count; // the new count
    bool tooLow = false;      // "Too low number": the count becomes the lowest count
};
CountOutcome acceptTextureCount(std::string_view text, int minCount);

// Texture n's name, from the names list (index n + 1, 1-based); empty past the list.
std::string textureName(std::span<const std::string> namesOneBased, long long n);

} // namespace corvane::modeldialogs
