#pragma once
// A suite installation inside the test's sandbox: C:\KOBAL.CFG naming C:\CORVANE, its kobal.ini,
// and a detection table in C:\CORVANE\DDATA. Game directories are made under drive C.
#include "corvane/support/LibraryValues.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotState.h"

#include <filesystem>
#include <string>

namespace corvane::verlot::testing {

inline std::filesystem::path suiteDir()
{
    return corvane::testing::driveC() / "CORVANE";
}

// Three versions: two told apart by their executable, one by a HAM file.
inline const char* const StandardTable = "[Versions]\r\n"
                                         "; key, exe, size, switches, short, long\r\n"
                                         "V10,D2.EXE,1000,none,1.0,Version 1.0\r\n"
                                         "V12,D2.EXE,1200,none,1.2,Version 1.2\r\n"
                                         "\r\n"
                                         "HAM,DESCENT2.HAM,300,none,HAM,Full game\r\n"
                                         "[Types]\r\n"
                                         "V10=D2,Descent 2\r\n"
                                         "V12=D2,Descent 2\r\n"
                                         "HAM=D2F,Descent 2 full\r\n"
                                         "[Data]\r\n"
                                         "FileVersion=981231\r\n";

// The library values of the suite that installSuite lays out, as the program's start sets them.
inline const support::LibraryValues& suite()
{
    static const support::LibraryValues values = [] {
        support::LibraryValues v;
        v.ModuleKey = "Verlot32";
        v.KobalDir = "C:\\CORVANE\\";
        v.DDataDir = "C:\\CORVANE\\DDATA\\";
        return v;
    }();
    return values;
}

// A fresh program state on that suite.
inline VerlotState suiteState()
{
    VerlotState state;
    state.support.lib = suite();
    return state;
}

inline void installSuite(const std::string& detectionTable = StandardTable)
{
    using corvane::testing::writeFile;
    writeFile(corvane::testing::driveC() / "KOBAL.CFG", "[Directories]\r\nKobal3=C:\\CORVANE\r\n");
    writeFile(suiteDir() / "kobal.ini", "[Moduls_Dirs]\r\n");
    writeFile(suiteDir() / "DDATA" / "descent.det", detectionTable);
    // The library start-up insists on the Tahoma files; their contents do not matter here.
    writeFile(corvane::testing::driveC() / "WINDOWS" / "FONTS" / "tahoma.ttf", "stand-in");
    writeFile(corvane::testing::driveC() / "WINDOWS" / "FONTS" / "tahomabd.ttf", "stand-in");
}

// A game directory under drive C holding a file of the given size; returns its Windows path.
inline std::string makeGameDir(const std::string& relative, const std::string& file,
                               std::size_t size)
{
    auto dir = corvane::testing::driveC() / relative;
    corvane::testing::writeFile(dir / file, std::string(size, 'x'));
    std::string windows = "C:\\" + relative;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

inline std::string registerText()
{
    return corvane::testing::readFile(suiteDir() / "descent.ini");
}

} // namespace corvane::verlot::testing
