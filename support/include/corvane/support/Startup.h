#pragma once
// The library start-up and the error box entry points. A program sets ModuleKey, ProgramTitle,
// VersionText and BuildDate in lib() and calls InitKobal first thing.
#include <functional>
#include <string>

namespace corvane::support {

// Where InstallFonts looks for Tahoma: the System directory, then the Fonts folder; the
// polygon-model editor's older start-up looks only in the System directory (and says so).
enum class FontSearch
{
    SystemThenFonts,
    SystemOnly,
};

// Finds the suite through C:\KOBAL.CFG and kobal.ini, creates the temporary directory, records
// the Windows and System directories, adds the Tahoma fonts and works out the module and data
// directories. Ends the program through FatalError when the suite or the fonts are missing.
// Running it again (the installation manager does) repeats every step without harm.
void InitKobal(FontSearch fonts = FontSearch::SystemThenFonts);
void InstallFonts(FontSearch fonts = FontSearch::SystemThenFonts);

// The suite's home page, named in the font message.
inline constexpr const char* HomePage = "https://corvane.example.org/";

// The modal error box; code is stored in lib().ErrCode and shown nowhere.
void ShowError(const std::string& code, const std::string& header, const std::string& message);
// The same box; the program ends when it is closed.
[[noreturn]] void FatalError(const std::string& code, const std::string& header,
                             const std::string& message);
void NotImplemented();

// Ends the program at once with a non-zero code: no further handler runs. Tests replace the
// way it ends (a handler that throws); the handler must not return.
[[noreturn]] void EndProgram(int exitCode = 1);
using ProgramEnd = std::function<void(int exitCode)>;
void setProgramEnd(ProgramEnd handler); // an empty handler restores the real end

} // namespace corvane::support
