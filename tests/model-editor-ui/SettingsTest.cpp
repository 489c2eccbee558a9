// trellon32.ini: every key's default, the exact-"1" flags, numbers read by their leading part,
// and values that are not numbers or lie outside their tables falling back to the defaults.
#include "corvane/trellon/ui/EditorSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace corvane::trellon::ui;

namespace {

EditorSettings read(const std::map<std::string, std::string>& values)
{
    return readEditorSettings([&](std::string_view section, std::string_view key) {
        const auto it = values.find(std::string(section) + "/" + std::string(key));
        return it == values.end() ? std::string() : it->second;
    });
}

} // namespace

TEST(EditorSettings, AMissingFileGivesEveryDefault)
{
    const auto s = read({});
    EXPECT_FALSE(s.ViewOrient);
    EXPECT_FALSE(s.CrossMarked);
    EXPECT_EQ(s.InterfaceMode, 0);
    EXPECT_EQ(s.MoveRatePosition, 6);
    EXPECT_FLOAT_EQ(MoveRateValues[static_cast<std::size_t>(s.MoveRatePosition)], 0.1f);
    EXPECT_FALSE(s.PmoveMode);
    EXPECT_EQ(s.PreviewLinkMode, 0);
    EXPECT_EQ(s.SplitterH, 2275);
    EXPECT_EQ(s.SplitterV, 0);
    EXPECT_EQ(s.Grid, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(s.Snap, (std::array<int, 3>{0, 0, 0}));
}

TEST(EditorSettings, FlagsAreOnOnlyForTheExactTextOne)
{
    struct Case
    {
        const char* text;
        bool on;
    };
    for (const Case c : {Case{"1", true}, Case{"yes", false}, Case{"0", false}, Case{" 1", false},
                         Case{"1.0", false}, Case{"", false}, Case{"-1", false}}) {
        const auto s = read({{"Options/ViewOrient", c.text},
                             {"Options/CrossMarked", c.text},
                             {"Options/PmoveMode", c.text},
                             {"Interface/InterfaceMode", c.text}});
        EXPECT_EQ(s.ViewOrient, c.on) << c.text;
        EXPECT_EQ(s.CrossMarked, c.on) << c.text;
        EXPECT_EQ(s.PmoveMode, c.on) << c.text;
        EXPECT_EQ(s.InterfaceMode, c.on ? 1 : 0) << c.text;
    }
}

TEST(EditorSettings, NumbersAndTheirFallbacks)
{
    struct Case
    {
        const char* text;
        int moveRate; // default 6
        int grid;     // default 0
        int isoMode;  // default 0
    };
    for (const Case c : {
             Case{"3", 3, 3, 0},
             Case{"2", 2, 2, 2},
             Case{"1", 1, 1, 1},
             Case{" 9", 9, 9, 0},
             Case{"2.5", 2, 2, 2}, // halves to even
             Case{"3.5", 4, 4, 0},
             Case{"8.7", 9, 9, 0},
             Case{"10", 6, 0, 0}, // outside the table
             Case{"-1", 6, 0, 0},
             Case{"abc", 6, 0, 0}, // not a number
             Case{"7x", 7, 7, 0},  // the leading number counts
             Case{"1e1", 6, 0, 0},
             Case{"99999999", 6, 0, 0},
         }) {
        const auto s = read({{"Options/MoveRate", c.text},
                             {"Grid and Snap/XYGrid", c.text},
                             {"Grid and Snap/ZYSnap", c.text},
                             {"Display/IsoMode", c.text}});
        EXPECT_EQ(s.MoveRatePosition, c.moveRate) << c.text;
        EXPECT_EQ(s.Grid[0], c.grid) << c.text;
        EXPECT_EQ(s.Snap[2], c.grid) << c.text;
        EXPECT_EQ(s.Grid[1], 0) << c.text;
        EXPECT_EQ(s.PreviewLinkMode, c.isoMode) << c.text;
    }
}

TEST(EditorSettings, SplittersAreBoundedAsRead)
{
    struct Case
    {
        const char* h;
        const char* v;
        int splitterH, splitterV;
    };
    for (const Case c : {Case{"", "", 2275, 0}, Case{"3000", "9000", 3000, 7400},
                         Case{"100", "7400", 2275, 7400}, Case{"abc", "abc", 2275, 0},
                         Case{"3345", "6450", 3345, 6450}, Case{"-5", "-5", 2275, -5}}) {
        const auto s = read({{"Display/splitterh", c.h}, {"Display/splitterv", c.v}});
        EXPECT_EQ(s.SplitterH, c.splitterH) << c.h;
        EXPECT_EQ(s.SplitterV, c.splitterV) << c.v;
    }
}

TEST(EditorSettings, ConfiguredDecidesTheFirstRunPages)
{
    struct Case
    {
        const char* text;
        bool assistant, closeEarly;
    };
    for (const Case c :
         {Case{"", true, true}, Case{"1", true, false}, Case{"2", true, false},
          Case{"3", false, false}, Case{"n/a", false, true}, Case{"yes", false, false}}) {
        const auto d = firstRunDecision(c.text);
        EXPECT_EQ(d.runAssistant, c.assistant) << c.text;
        EXPECT_EQ(d.closeSplashEarly, c.closeEarly) << c.text;
    }
}

TEST(EditorSettings, ValueTables)
{
    EXPECT_STREQ(MoveRateTexts[0], "0.001");
    EXPECT_STREQ(MoveRateTexts[9], "1");
    EXPECT_FLOAT_EQ(MoveRateValues[3], 0.01f);
    EXPECT_FLOAT_EQ(MoveRateValues[9], 1.0f);
    EXPECT_STREQ(GridTexts[0], "OFF");
    EXPECT_FLOAT_EQ(GridValues[0], 0.0f);
    EXPECT_STREQ(GridTexts[6], "1.00");
    EXPECT_FLOAT_EQ(GridValues[9], 2.5f);
    EXPECT_STREQ(SnapTexts[0], ".001");
    EXPECT_FLOAT_EQ(SnapValues[4], 0.1f);
    EXPECT_STREQ(SnapTexts[9], "2.00");
}
