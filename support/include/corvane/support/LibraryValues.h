#pragma once
// The support library's values: one set per running program (in its SupportContext), set by the
// program (identity) and by the library start-up and the game-installation lookup.
#include <string>
#include <vector>

namespace corvane::support {

struct LibraryValues
{
    // Set by the program before InitKobal.
    std::string ModuleKey;
    std::string ProgramTitle;
    std::string VersionText;
    std::string BuildDate;

    // Set by InitKobal.
    std::string KobalDir;               // ends in a separator
    std::string TempDir;                // KobalDir + "_Temp" + separator
    std::string WinDir;                 // with a separator
    std::string SysDir;                 // without a final separator after start-up
    std::string ModuleDir;              // ends in a separator
    std::string DataDir;                // ModuleDir + "data\"
    std::vector<std::string> FontFiles; // the font files InstallFonts added (Windows paths)

    // The error box being shown; ErrCode is stored and shown nowhere.
    std::string ErrCode;
    std::string ErrHeader;
    std::string ErrMessage;

    // The directory chooser's directory; set only while ChooseDir runs.
    std::string DirChooserPath;

    // Set by the game-installation lookup (init_descent).
    std::string DescDir;
    std::string DescData;
    std::string DDataDir;
};

} // namespace corvane::support
