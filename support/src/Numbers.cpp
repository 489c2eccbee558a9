#include "corvane/support/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace corvane::support {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\0';
}

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    return text;
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::int32_t leadingInteger(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Counted in 64 bits up to one past the Int32 range, where it stops: no digit run overflows.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size() && digit(text[i]) && value < Limit; ++i)
        value = value * 10 + (text[i] - '0');
    value = std::min(value, Limit);
    return static_cast<std::int32_t>(negative ? -value : std::min(value, Limit - 1));
}

std::optional<std::int32_t> wholeNumber(std::string_view text)
{
    text = skipBlanks(text);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || !digit(text.front()))
        return std::nullopt;
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> roundedInt16(std::string_view text)
{
    text = skipBlanks(text);
    // from_chars reads the C locale's notation only, and takes a minus but no plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    double v = 0.0;
    const auto [stop, error] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (stop == text.data() || error == std::errc::invalid_argument)
        return std::nullopt;
    // A number too large for a double is past the 16-bit range all the same.
    if (error == std::errc::result_out_of_range || !std::isfinite(v))
        return std::nullopt;
    const double rounded = std::nearbyint(v); // the default rounding mode: half to even
    if (rounded > 32767 || rounded < -32768)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace corvane::support
