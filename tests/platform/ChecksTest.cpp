/*
 * Checks that checkedAt gives a writable reference to an element inside the table and ends the
 * program for an index before or behind it.
 */
#include "corvane/platform/Checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using corvane::platform::checkedAt;

TEST(Checks, CheckedIndexGivesTheElementInsideTheTable)
{
    std::array<int, 4> table{10, 11, 12, 13};
    EXPECT_EQ(checkedAt(table, 0), 10);
    EXPECT_EQ(checkedAt(table, std::int16_t{3}), 13);
    EXPECT_EQ(checkedAt(table, std::size_t{2}), 12);
    checkedAt(table, 1) = 21;
    EXPECT_EQ(table[1], 21);
}

TEST(ChecksDeathTest, AnIndexOutsideTheTableStopsTheProgramInsteadOfWrapping)
{
    // In this style the test program is started afresh for each death check, not just forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::array<int, 4> table{};
    // Where a wrapping index (i % 4) would have read table[0], the check stops.
    EXPECT_DEATH(checkedAt(table, 4), "table index out of range");
    EXPECT_DEATH(checkedAt(table, -1), "table index out of range");
    EXPECT_DEATH(checkedAt(table, std::int16_t{-32768}), "table index out of range");
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(CORVANE_CHECK(table.size() == 5), "check failed: table.size\\(\\) == 5");
}
