#pragma once
// The library start-up and the error box entry points. A program sets ModuleKey, ProgramTitle,
// VersionText and BuildDate in its context's lib and calls InitKobal first thing.
#include "corvane/platform/UserMessage.h"
#include "corvane/support/SupportContext.h"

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
void InitKobal(SupportContext& ctx, FontSearch fonts = FontSearch::SystemThenFonts);
void InstallFonts(SupportContext& ctx, FontSearch fonts = FontSearch::SystemThenFonts);

// The suite's home page, named in the font message.
inline constexpr const char* HomePage = "https://corvane.example.org/";

// The modal error box; the code is stored in lib.ErrCode and shown nowhere.
void ShowError(SupportContext& ctx, const platform::UserMessage& error);
// The same box; the program ends when it is closed.
[[noreturn]] void FatalError(SupportContext& ctx, const platform::UserMessage& error);
void NotImplemented(SupportContext& ctx);

// Ends the program at once with a non-zero code: no further handler runs. Tests replace the
// way it ends (ctx.programEnd, a handler that throws); the handler must not return.
[[noreturn]] void EndProgram(const SupportContext& ctx, int exitCode = 1);

} // namespace corvane::support
