/*
 * Compares the texts built for numbers, flat colours, polygon rows and corner rows with literal
 * strings.
 */
#include "corvane/model/BrowserRows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace corvane::model;

// A value that rounds to zero shows no minus sign, so -0.001 gives 0.00, while 0.999 carries up to
// 1.00.
TEST(BrowserRows, FormatValue2GivesTwoPlacesWithAPoint)
{
    const std::pair<double, const char*> rows[] = {
        {0, "0.00"},
        {0.25, "0.25"},
        {-0.001, "0.00"},
        {1234567.891, "1234567.89"},
        {-2.5, "-2.50"},
        {0.999, "1.00"},
        {16777217.0 / 65536, "256.00"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(FormatValue2(value), text) << value;
}

TEST(BrowserRows, FlatColoursShowTheirThreeChannels)
{
    // Each channel has five bits, the first one shown being the highest: 31744 is 31 * 1024, and
    // 0x03E0 is 31 * 32.
    const std::pair<int, const char*> rows[] = {
        {0, "<Flat> 0 0 0"},
        {31744, "<Flat> 31 0 0"},
        {32767, "<Flat> 31 31 31"},
        {0x0421, "<Flat> 1 1 1"},
        {0x03E0, "<Flat> 0 31 0"},
        {-1, "<Flat> 0 0 31"}, // a stored bit 15: the division truncates toward zero
    };
    for (const auto& [color, text] : rows)
        EXPECT_EQ(FlatColorText(color), text) << color;
}

TEST(BrowserRows, PolygonAndCornerRows)
{
    auto names = std::make_unique<std::array<std::string, MaxTextureNames>>();
    (*names)[13] = "rbot013 ";
    (*names)[599] = "last    ";
    struct Row
    {
        int texture, color, first;
        bool marked;
        std::array<std::string, 4> expect;
    };
    // The name's index is first + texture + 1: 10 + 2 + 1 finds entry 13, and 10 + 588 + 1 reaches
    // 599, the last one. With texture -1 the colour text takes the name's place.
    const Row rows[] = {
        {2, 0, 10, true, {"5", "#", "rbot013 ", "4"}},
        {-1, 31744, 10, false, {"5", "", "<Flat> 31 0 0", "4"}},
        {588, 0, 10, false, {"5", "", "last    ", "4"}},
        {589, 0, 10, false, {"5", "", "", "4"}}, // entry 600 lies past the table
        {0, 0, -5, false, {"5", "", "", "4"}},   // entry -4
    };
    for (const auto& r : rows)
        EXPECT_EQ(PolygonRowTexts(5, r.marked, r.texture, r.color, 4, *names, r.first), r.expect)
            << r.texture;
    EXPECT_EQ(CornerRowTexts(3, TexCoord{0.5f, -1.25f, 0.004f}),
              (std::array<std::string, 4>{"3", "0.50", "-1.25", "0.00"}));
}
