#pragma once
// The preview's command line: the model file, then x, y, width, height and the client window,
// read as one blank-delimited token and five decimal integers.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::preview {

struct QuibCommandLine
{
    std::string CmdLineName;
    int fields = 0; // how many of the six were read
    int x = 50;
    int y = 50;
    int width = 400;
    int height = 400;
    std::uint64_t hQuibClnt = 0;
};

// With fewer than six fields the window opens at 50, 50, 400 by 400 without owner.
QuibCommandLine parseCommandLine(std::string_view text);

// Reads up to count decimal integers as "%d %d ..." does: blanks skipped before each, an
// optional sign, then digits; reading stops at the first character that does not fit. Values
// beyond 32 bits are clamped. Returns how many were read.
int scanIntegers(std::string_view text, long long* values, int count);

} // namespace corvane::preview
