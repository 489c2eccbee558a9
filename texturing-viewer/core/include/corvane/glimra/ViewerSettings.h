#pragma once
// The viewer's own ini file glimra32.ini as the start-up and the shutdown read and write it.
#include <string>
#include <string_view>

namespace corvane::glimra {

inline constexpr const char* ViewerIniFile = "glimra32.ini";

struct TwipsPlace
{
    int left = 1000;
    int top = 1000;
    int width = 7950;
    int height = 7300;
    friend bool operator==(const TwipsPlace&, const TwipsPlace&) = default;
};

// [Positions] MainPosition: each part that is not filled keeps its default.
TwipsPlace MainPositionFrom(std::string_view text);
std::string MainPositionText(const TwipsPlace& place);

// [View] Points, Lines, Textured: on only when the value's number rounds to 1.
bool ViewFlagFrom(std::string_view text);

// The defaults that finishing the first-run pages writes into glimra32.ini in moduleDir, in
// their order, Configured last.
void WriteViewerDefaults(const std::string& moduleDir);

// True when glimra32.ini [General] Configured holds "1".
bool ViewerConfigured(const std::string& moduleDir);

} // namespace corvane::glimra
