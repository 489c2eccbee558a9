// The surface dialog's colour, texture-number and global-setting rules.
#include "corvane/modeldialogs/SurfaceRules.h"
#include "corvane/testing/CommaLocale.h"

#include <gtest/gtest.h>

namespace corvane::modeldialogs {
namespace {

// The tests call plain functions on numbers and texts, with no window or model, and share no
// state. The colour tests follow a 16-bit value of three five-bit channels through loadColor to
// percentages, then through the box texts and saveColor back to a colour. Handing saveColor the
// loaded colour lets it keep the channels whose text was not changed. The texture tests feed typed
// text to the parsers and check the accepted number, the substitute or the refusal.
TEST(SurfaceColour, EveryLevelShowsItsPercentageAndComesBackExactly)
{
    // Levels 15 and 16 both show 50, so a percentage alone can't tell which level it came from.
    const int shown[32] = {0,  4,  7,  11, 13, 17, 20, 24, 26, 30, 33, 37, 39, 43, 46, 50,
                           50, 54, 57, 61, 63, 67, 70, 74, 76, 80, 83, 87, 89, 93, 96, 100};
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(percentOfChannel(c), shown[c]) << c;
        for (int place = 0; place < 3; ++place) {
            // Place 0 is the high channel at bit 10, place 1 is at bit 5 and place 2 at bit 0.
            const auto color = static_cast<std::uint16_t>(c << (10 - 5 * place));
            const auto loaded = loadColor(color);
            std::array<std::string, 3> boxes;
            for (int i = 0; i < 3; ++i)
                boxes[static_cast<std::size_t>(i)] =
                    std::to_string(loaded.percent[static_cast<std::size_t>(i)]);
            const auto saved = saveColor(boxes, loaded);
            EXPECT_EQ(saved.color, color) << c << " at " << place;
            EXPECT_TRUE(saved.messages.empty());
        }
    }
}

TEST(SurfaceColour, TypedPercentagesStepByThree)
{
    struct Case
    {
        // Plain division by three would fail here: 49 would give 16 and 52 would give 17. The top
        // is capped, so 96 and 100 both reach 31.
        int percent, channel;
    } cases[] = {{0, 0},   {2, 0},   {3, 1},   {5, 1},   {6, 2},
                 {49, 15}, {50, 16}, {52, 16}, {96, 31}, {100, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(channelOfPercent(c.percent), c.channel) << c.percent;
        const auto saved = saveColor({std::to_string(c.percent), "0", "0"});
        EXPECT_EQ(saved.color, c.channel << 10) << c.percent;
    }
}

TEST(SurfaceColour, AChangedBoxIsSteppedAndAnUnchangedOneKept)
{
    const auto loaded = loadColor(static_cast<std::uint16_t>((15 << 10) | (11 << 5) | 30));
    EXPECT_EQ(loaded.percent, (std::array<int, 3>{50, 37, 96}));
    // Stepping the untouched "50" and "96" would turn 15 into 16 and 30 into 31; only the middle
    // box differs from what was loaded.
    const auto saved = saveColor({"50", "40", "96"}, loaded);
    EXPECT_EQ(saved.color, (15 << 10) | (channelOfPercent(40) << 5) | 30);
}

TEST(SurfaceColour, OutOfRangeNoNumberAndBadColour)
{
    const auto high = saveColor({"150", "-5", "100"});
    EXPECT_EQ(high.color, (31 << 10) | 31);
    EXPECT_EQ(high.messages, (std::vector<std::string>{"Value greater than 100-Using that instead",
                                                       "Value less than 0-Using that instead"}));
    // The first unreadable box ends the conversion: its channel and those after it stay 0, while
    // earlier ones are kept. "99999" counts as unreadable too, and is not cut to 100 as "150" is.
    EXPECT_EQ(saveColor({"abc", "100", "100"}).color, 0);
    EXPECT_EQ(saveColor({"100", "", "100"}).color, 31 << 10);
    EXPECT_EQ(saveColor({"100", "99999", "100"}).color, 31 << 10);
    EXPECT_EQ(saveColor({"2.5", "3.5", "0"}).color, (0 << 10) | (1 << 5)); // halves to even
    // Bit 15 lies outside the three channels, so a value with it set is bad and shows zeros; 32767
    // is the largest without it.
    const auto bad = loadColor(0xFFFF);
    EXPECT_TRUE(bad.bad);
    EXPECT_EQ(bad.percent, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(loadColor(32767).percent, (std::array<int, 3>{100, 100, 100}));
}

TEST(SurfaceColour, SampleBytes)
{
    // Full scale is 253, not 255, and the half, 126.5, drops to 126.
    EXPECT_EQ(sampleBytes({100, 50, 0}), (std::array<int, 3>{253, 126, 0}));
}

TEST(SurfaceTextures, WorkingTextureNumber)
{
    struct Case
    {
        const char* text;
        int count;
        bool present;
        int texture;
        // With 5 textures, -1 to 4 are accepted. A refused number yields texture 0, but text
        // without a number yields no result at all. "-1.5" is refused although dropping its
        // fraction would leave -1.
        bool refused;
    } cases[] = {{"", 5, false, 0, false}, {"-1", 5, true, -1, false}, {"0", 5, true, 0, false},
                 {"4", 5, true, 4, false}, {"4.9", 5, true, 4, false}, {"5", 5, true, 0, true},
                 {"-2", 5, true, 0, true}, {"-1.5", 5, true, 0, true}, {"x", 5, false, 0, false}};
    for (const auto& c : cases) {
        const auto w = workingTexture(c.text, c.count);
        ASSERT_EQ(w.has_value(), c.present) << c.text;
        if (w) {
            EXPECT_EQ(w->texture, c.texture) << c.text;
            EXPECT_EQ(w->refused, c.refused) << c.text;
        }
    }
}

TEST(SurfaceTextures, GlobalSettings)
{
    const std::int16_t flat[] = {-1, -1};
    EXPECT_EQ(minTextureCount(flat), 1);
    const std::int16_t used[] = {-1, 6, 2, -3};
    // The highest number used is 6, and numbering starts at 0, so 7 textures are needed; with none
    // used the minimum is still 1.
    EXPECT_EQ(minTextureCount(used), 7);

    EXPECT_EQ(acceptFirstTexture("0"), 0);
    EXPECT_EQ(acceptFirstTexture("579"), 579);
    EXPECT_EQ(acceptFirstTexture("abc"), 0);
    EXPECT_EQ(acceptFirstTexture("580"), std::nullopt);
    EXPECT_EQ(acceptFirstTexture("-1"), std::nullopt);
    EXPECT_EQ(acceptFirstTexture(" 12.7x"), 12);
    EXPECT_EQ(acceptFirstTexture("0x20"), 0); // the number the text begins with: 0

    const std::pair<const char*, double> values[] = {
        {"2.5", 2.5}, {" 19.75abc", 19.75}, {"-0.5", -0.5}, {"1e1", 10.0}, {"x", 0.0}, {"", 0.0}};
    for (const auto& [text, value] : values)
        EXPECT_DOUBLE_EQ(leadingValue(text), value) << '"' << text << '"';
    {
        // A user's decimal comma changes nothing: the boxes take the point.
        corvane::testing::CommaLocale comma;
        // A parser that followed the locale would stop at the point and read "2.5" as 2.
        if (comma.active()) {
            for (const auto& [text, value] : values)
                EXPECT_DOUBLE_EQ(leadingValue(text), value) << "comma locale: \"" << text << '"';
        }
    }

    struct Case
    {
        const char* text;
        int min;
        std::optional<int> count;
        // The minimum is applied before the upper limit: "1" with minimum 25 is raised to 25,
        // which is then refused, so tooLow is set without a count.
        bool tooLow;
    } cases[] = {{"19", 1, 19, false}, {"20", 1, std::nullopt, false},
                 {"2", 1, 2, false},   {"0", 3, 3, true},
                 {"2", 7, 7, true},    {"1", 25, std::nullopt, true}};
    for (const auto& c : cases) {
        const auto o = acceptTextureCount(c.text, c.min);
        EXPECT_EQ(o.count, c.count) << c.text << " min " << c.min;
        EXPECT_EQ(o.tooLow, c.tooLow) << c.text;
    }
}

TEST(SurfaceTextures, NamesPastTheListAreEmpty)
{
    std::vector<std::string> names(600);
    names[1] = "ROCK0001";
    names[599] = "LAST";
    // Texture n has its name in slot n + 1, so 598 reads the last of the 600 slots and 599 is
    // already past the end.
    EXPECT_EQ(textureName(names, 0), "ROCK0001");
    EXPECT_EQ(textureName(names, 598), "LAST");
    EXPECT_EQ(textureName(names, 599), "");
    EXPECT_EQ(textureName(names, -1), "");
    EXPECT_EQ(textureName(names, 70000), "");
}

} // namespace
} // namespace corvane::modeldialogs
