/*
 * Splits the preview's command line into a model name and five integers. scanIntegers is also the
 * number reader for the control-channel commands, so a change to its rules affects both.
 */
#include "corvane/preview/CommandLine.h"

#include <cctype>
#include <limits>

namespace corvane::preview {

namespace {

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

int scanIntegers(std::string_view text, long long* values, int count)
{
    std::size_t i = 0;
    int read = 0;
    while (read < count) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            negative = text[i] == '-';
            ++i;
        }
        // A sign without a digit right after it ends the scan, so "- 5" reads nothing. The
        // remaining values are left as the caller set them.
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            break;
        long long v = 0;
        constexpr long long cap = static_cast<long long>(std::numeric_limits<std::uint32_t>::max());
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            v = v * 10 + (text[i] - '0');
            // Clamping after each digit keeps v from overflowing on long input: 5000000000 becomes
            // 4294967295.
            if (v > cap)
                v = cap;
            ++i;
        }
        values[read++] = negative ? -v : v;
    }
    return read;
}

QuibCommandLine parseCommandLine(std::string_view text)
{
    QuibCommandLine cl;
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // The name ends at the first blank and quotes have no meaning, so a path with blanks would be
    // split.
    const std::size_t start = i;
    while (i < text.size() && !isBlank(text[i]))
        ++i;
    cl.CmdLineName = std::string(text.substr(start, i - start));
    if (cl.CmdLineName.empty())
        return cl;
    long long v[5] = {};
    const int n = scanIntegers(text.substr(i), v, 5);
    cl.fields = 1 + n;
    // A partial set of numbers is dropped whole: "a.pol 10 20" gives fields 3, but x and y stay
    // 50.
    if (cl.fields < 6)
        return cl;
    const auto clamp32 = [](long long x) {
        if (x > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (x < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(x);
    };
    cl.x = clamp32(v[0]);
    cl.y = clamp32(v[1]);
    cl.width = clamp32(v[2]);
    cl.height = clamp32(v[3]);
    cl.hQuibClnt = v[4] > 0 ? static_cast<std::uint64_t>(v[4]) : 0;
    return cl;
}

} // namespace corvane::preview
