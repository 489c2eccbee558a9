#pragma once
// Lays the suite out in a sandbox root: the drive map, C:\KOBAL.CFG, the suite directory with
// kobal.ini and descent.ini, DDATA, QUIB, _Temp, one module directory per program with its data
// folder, the Windows, System and Fonts folders with the Tahoma files, and a demo game
// installation registered as current when none is registered. Running it again refreshes the
// programs and data files but keeps every setting the user changed.
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::install {

struct InstallOptions
{
    std::filesystem::path root;      // sandbox root
    std::filesystem::path binDir;    // built programs
    std::filesystem::path resources; // the source tree's resources/
    std::filesystem::path fontDir = "/usr/share/wine/fonts";
    bool demo = true;
};

struct InstallResult
{
    bool ok = true;
    std::vector<std::string> messages; // one line per problem
};

// The suite directory inside the sandbox, as the bootstrap file names it.
inline constexpr const char* SuiteDir = "C:\\CORVANE\\";
// Where the generated demo game installation lies.
inline constexpr const char* DemoGameDir = "C:\\GAMES\\DESCENT2\\";

InstallResult installSandbox(const InstallOptions& options);

// The host path of the program `./corvane start` runs: the resource editor when it is
// installed, else the most complete program there is.
std::filesystem::path mainProgram(const std::filesystem::path& root);

} // namespace corvane::install
