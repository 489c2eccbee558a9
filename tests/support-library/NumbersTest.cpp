/*
 * Fixes how three text-to-number conversions treat stray characters, range ends and texts that
 * hold no number, each with a table of inputs and results. They differ in how they fail:
 * leadingInteger gives 0 and clamps to the 32-bit limits, while wholeNumber and roundedInt16 give
 * an empty optional, which a caller can tell from a real 0.
 */
#include "corvane/support/Numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace corvane::support {
namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

TEST(Numbers, LeadingIntegerReadsTheNumberATextBeginsWith)
{
    // Blanks, tabs and NULs before the number are skipped, and a sign counts only directly before
    // a digit, so "- 3" gives 0.
    const struct
    {
        std::string text;
        std::int32_t value;
    } rows[] = {
        {"12", 12},
        {" -3 ", -3},
        {"\t7abc", 7},
        {std::string("\0\0 5", 4), 5},
        {"+4", 4},
        {"", 0},
        {"x1", 0},
        {"-", 0},
        {"- 3", 0},
        {"1.9", 1},
        {"007", 7},
        {"2147483647", Int32Max},
        {"2147483648", Int32Max},
        {"99999999999999999999", Int32Max},
        {"-2147483648", Int32Min},
        {"-99999999999999999999", Int32Min},
    };
    for (const auto& row : rows)
        EXPECT_EQ(leadingInteger(row.text), row.value) << '"' << row.text << '"';
}

TEST(Numbers, WholeNumberTakesOnlyADecimalNumberAndBlanks)
{
    // Signs are refused, even "+5", and 2147483648, one above the maximum, gives no value instead
    // of being clamped.
    const struct
    {
        std::string text;
        std::optional<std::int32_t> value;
    } rows[] = {
        {"42", 42},
        {" 42 ", 42},
        {std::string("36\0", 3), 36},
        {"\t0\t", 0},
        {"007", 7},
        {"2147483647", Int32Max},
        {"2147483648", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"4 2", std::nullopt},
        {"4x", std::nullopt},
        {"1.0", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(wholeNumber(row.text), row.value) << '"' << row.text << '"';
}

TEST(Numbers, RoundedInt16RoundsHalvesToEvenAndRefusesWhatDoesNotFit)
{
    // The range is tested after rounding: "32767.6" would become 32768 and is refused. "0x10"
    // gives 0, as reading stops at the x.
    const struct
    {
        const char* text;
        std::optional<std::int16_t> value;
    } rows[] = {
        {"6", 6},
        {" 3", 3},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"1.4", 1},
        {"+7x", 7},
        {".5", 0},
        {"-.6", -1},
        {"1e3", 1000},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.6", std::nullopt},
        {"99999", std::nullopt},
        {"1e400", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"+-1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(roundedInt16(row.text), row.value) << '"' << row.text << '"';
}

} // namespace
} // namespace corvane::support
