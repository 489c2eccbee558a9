#pragma once
// A drive map of three drives for the list-box tests: C: (the sandbox's drive_c), D: a CD-ROM
// folder, R: a remote folder.
#include "corvane/testing/Sandbox.h"

#include <filesystem>
#include <string>

namespace corvane::testing {

inline std::filesystem::path hostDrive(char letter)
{
    return sandboxRoot() / (std::string("drive_") + static_cast<char>(letter + ('a' - 'A')));
}

inline void writeThreeDriveMap()
{
    std::filesystem::create_directories(hostDrive('C'));
    std::filesystem::create_directories(hostDrive('D'));
    std::filesystem::create_directories(hostDrive('R'));
    writeFile(sandboxRoot() / "drives.ini", "[Drives]\r\nC=fixed," + hostDrive('C').string() +
                                                "\r\nD=cdrom," + hostDrive('D').string() +
                                                "\r\nR=remote," + hostDrive('R').string() + "\r\n");
}

} // namespace corvane::testing
