#pragma once
// The decisions of the resource editor's start-up and command line, as plain functions.
#include <string>
#include <string_view>
#include <vector>

namespace corvane::rasq::ui {

// Where the first-run pages start, or that they do not run.
enum class FirstRun
{
    None,
    FromPage1,
    FromPage2,
};
FirstRun firstRunDecision(std::string_view elementDir, std::string_view templateDir,
                          std::string_view configuredMark);

// A start flag of rasqed32.ini [Startup]: anything but "0" switches it on.
bool startFlag(std::string_view value);

// The hidden switch that turns the multiplayer protection off.
inline constexpr const char* ProtectionSwitch = "@";

struct CommandLine
{
    bool multiplayerProtection = true;
    std::string path; // empty: nothing to open
};

// The switch counts only as an argument of its own (the first such); the path is the other
// arguments joined by single blanks, as given.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

} // namespace corvane::rasq::ui
