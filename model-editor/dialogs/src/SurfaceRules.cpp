/*
 * Turns typed box text into colours, texture numbers and counts, and stored 15-bit colours into
 * percentages. loadColor splits a colour into three percentages, and saveColor rebuilds it, using
 * the loaded result to keep unchanged channels exact. Text passes through boxNumber, which refuses
 * leftover characters, or leadingValue, which falls back to 0.
 */
#include "corvane/modeldialogs/SurfaceRules.h"

#include "corvane/model/ModelTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace corvane::modeldialogs {

namespace {

// Highest channel bit first. The load steps sum to 100, so channel 31 shows as 100.
constexpr std::array<int, 5> LoadSteps{50, 26, 13, 7, 4};
constexpr std::array<int, 5> SaveSteps{50, 25, 12, 6, 3};

int shiftOf(int index)
{
    return 10 - 5 * index; // red 14-10, green 9-5, blue 4-0
}

} // namespace

std::optional<double> boxNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Leftover text as in "12x" is refused, as are "inf" and "nan", which from_chars accepts.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

int percentOfChannel(int channel)
{
    int p = 0;
    for (int b = 0; b < 5; ++b)
        if (channel & (16 >> b))
            p += LoadSteps[static_cast<std::size_t>(b)];
    return p;
}

// Greedy from the highest bit: 49 takes 25, 12, 6 and 3, giving 15, while 50 takes one step,
// giving 16.
int channelOfPercent(int v)
{
    int c = 0;
    for (int b = 0; b < 5; ++b) {
        const int step = SaveSteps[static_cast<std::size_t>(b)];
        if (v >= step) {
            c |= 16 >> b;
            v -= step;
        }
    }
    return c;
}

LoadedColor loadColor(std::uint16_t color)
{
    LoadedColor l;
    // With the top bit set the colour reads as black, and saveColor does not reuse its bits.
    if (color & 0x8000) {
        l.bad = true;
        color = 0;
    }
    l.color = color;
    for (int i = 0; i < 3; ++i)
        l.percent[static_cast<std::size_t>(i)] = percentOfChannel((color >> shiftOf(i)) & 31);
    return l;
}

SavedColor saveColor(const std::array<std::string, 3>& boxes,
                     const std::optional<LoadedColor>& loaded)
{
    SavedColor s;
    int color = 0;
    for (int i = 0; i < 3; ++i) {
        const auto number = boxNumber(boxes[static_cast<std::size_t>(i)]);
        // Tested before the cast, which is undefined for values an int cannot hold. A refused box
        // ends the loop, leaving its channel and the later ones 0.
        if (!number || *number < -32768.5 || *number > 32767.5)
            break;
        int v = static_cast<int>(std::nearbyint(*number)); // halves to the even neighbour
        if (v > 100) {
            s.messages.emplace_back("Value greater than 100-Using that instead");
            v = 100;
        } else if (v < 0) {
            s.messages.emplace_back("Value less than 0-Using that instead");
            v = 0;
        }
        int channel = channelOfPercent(v);
        // Channels 15 and 16 both load as 50, which alone would save as 16, so an unchanged
        // percentage keeps the loaded bits.
        if (loaded && !loaded->bad && v == loaded->percent[static_cast<std::size_t>(i)])
            channel = (loaded->color >> shiftOf(i)) & 31;
        color |= channel << shiftOf(i);
    }
    s.color = static_cast<std::uint16_t>(color);
    return s;
}

std::array<int, 3> sampleBytes(const std::array<double, 3>& percent)
{
    std::array<int, 3> b{};
    for (std::size_t i = 0; i < 3; ++i)
        b[i] = std::clamp(static_cast<int>(std::floor(percent[i] * 256 / 101)), 0, 255);
    return b;
}

// Starting from 0 means flat polygons (-1) or an empty list still need one texture; a highest
// index of 4 needs five.
int minTextureCount(std::span<const std::int16_t> polygonTextures)
{
    int highest = 0;
    for (const auto t : polygonTextures)
        highest = std::max<int>(highest, t);
    return highest + 1;
}

double leadingValue(std::string_view text)
{
    // The editor's box rule: "." is the separator whatever the user's locale.
    const double v = model::LeadingNumber(text);
    return std::isfinite(v) ? v : 0.0;
}

std::optional<WorkingTexture> workingTexture(std::string_view text, int textureCount)
{
    if (text.empty())
        return std::nullopt;
    const auto number = boxNumber(text);
    if (!number)
        return std::nullopt; // the rule ends without a message
    const double t = std::floor(*number);
    // With five textures "4.9" gives 4 and "-0.5" gives -1, but "5" gives 0 with the flag set.
    if (t > textureCount - 1 || t < -1)
        return WorkingTexture{0, true};
    return WorkingTexture{static_cast<int>(t), false};
}

std::optional<int> acceptFirstTexture(std::string_view text)
{
    const double v = leadingValue(text);
    // The cast truncates towards zero, so "-0.5" is accepted as 0.
    if (v > -1 && v < 580)
        return static_cast<int>(v);
    return std::nullopt;
}

CountOutcome acceptTextureCount(std::string_view text, int minCount)
{
    CountOutcome o;
    double v = leadingValue(text);
    if (v < minCount) {
        o.tooLow = true;
        v = minCount;
    }
    // Tested after the raise: "3" with a minimum of 5 gives 5, but a minimum of 20 leaves count at
    // its default.
    if (v > 0 && v < 20)
        o.count = static_cast<int>(v);
    return o;
}

std::string textureName(std::span<const std::string> namesOneBased, long long n)
{
    // Texture n sits at entry n + 1, so entry 0 is never returned.
    if (n < 0 || n + 1 >= static_cast<long long>(namesOneBased.size()))
        return {};
    return namesOneBased[static_cast<std::size_t>(n + 1)];
}

} // namespace corvane::modeldialogs
