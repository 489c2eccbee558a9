/*
 * Pins down three start-up decisions with tables of plain values, without a program, a window or
 * an ini file. The first turns two directory entries and a configured mark into a first-run page
 * or none. The second reads a start flag, and the third splits an argument list into a protection
 * setting and one path. The rules share no state, so the tests can run in any order.
 */
#include "corvane/rasq/ui/StartupRules.h"

#include <gtest/gtest.h>

using namespace corvane::rasq::ui;

TEST(StartupRules, FirstRunPagesStartWhereTheConfigurationIsMissing)
{
    struct Row
    {
        const char* hmel;
        const char* templates;
        const char* mark;
        FirstRun expected;
    };
    // The directories weigh more than the mark: the last row lacks all three values and gives
    // FromPage1, not FromPage2. Blanks and "n/a" count as missing just as an empty entry does.
    const Row rows[] = {
        {"C:\\ELEM", "C:\\TMPL", "1", FirstRun::None},
        {"C:\\ELEM", "C:\\TMPL", "", FirstRun::FromPage2},
        {"C:\\ELEM", "C:\\TMPL", "0", FirstRun::FromPage2},
        {"", "C:\\TMPL", "1", FirstRun::FromPage1},
        {"C:\\ELEM", "n/a", "1", FirstRun::FromPage1},
        {"  ", "", "", FirstRun::FromPage1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hmel << "|" << r.templates << "|" << r.mark);
        EXPECT_EQ(firstRunDecision(r.hmel, r.templates, r.mark), r.expected);
    }
}

TEST(StartupRules, OnlyZeroSwitchesAStartFlagOff)
{
    // Empty text and text that is no number both leave the flag on.
    EXPECT_TRUE(startFlag(""));
    EXPECT_TRUE(startFlag("1"));
    EXPECT_TRUE(startFlag("yes"));
    EXPECT_FALSE(startFlag("0"));
}

TEST(StartupRules, TheSwitchCountsOnlyAsAnArgumentOfItsOwn)
{
    struct Row
    {
        std::vector<std::string> args;
        bool protection;
        std::string path;
    };
    const Row rows[] = {
        {{}, true, ""},
        {{"@"}, false, ""},
        {{"C:\\MISSIONS\\A.HXM"}, true, "C:\\MISSIONS\\A.HXM"},
        {{"@", "C:\\MY FILES\\A.HXM"}, false, "C:\\MY FILES\\A.HXM"},
        {{"C:\\MY FILES\\A.HXM", "@"}, false, "C:\\MY FILES\\A.HXM"},
        // Inside a path the character is part of the path.
        {{"C:\\X@Y\\A.HXM"}, true, "C:\\X@Y\\A.HXM"},
        {{"@A.HXM"}, true, "@A.HXM"},
        // Only the first switch is taken; a second is a path.
        {{"@", "@"}, false, "@"},
        // A path handed over in pieces keeps its single blanks.
        {{"C:\\MY", "FILES\\A.HXM"}, true, "C:\\MY FILES\\A.HXM"},
        {{" padded.hxm "}, true, " padded.hxm "},
    };
    for (const auto& r : rows) {
        const auto c = parseCommandLine(r.args);
        EXPECT_EQ(c.multiplayerProtection, r.protection) << r.path;
        EXPECT_EQ(c.path, r.path);
    }
}
