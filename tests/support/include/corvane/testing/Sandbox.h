#pragma once
// Every test process runs on a fresh sandbox root of its own (CORVANE_ROOT), never the user's.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace corvane::testing {

// The sandbox root of this test process; made by the test main before any test runs.
std::filesystem::path sandboxRoot();

// The host folder of drive C: inside the sandbox (created on first use).
std::filesystem::path driveC();

// Writes a file (creating its folders) and returns its host path.
std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& bytes);

// Writes a file below drive C: ("MISSIONS/BIG.HAM") and returns its Windows path
// ("C:\MISSIONS\BIG.HAM"), as the programs are given it.
std::string writeOnDriveC(const std::string& relative, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Folder of the built programs (CORVANE_BUILD_BIN) and of the source tree (CORVANE_SOURCE_DIR).
std::filesystem::path buildBinDir();
std::filesystem::path sourceDir();

// The tester's own game files: the folder CORVANE_REAL_DATA names, empty when it is unset.
std::filesystem::path realDataDir();
// Every plain file below that folder whose extension (lower case, with its dot) is one of the
// given, sorted; empty when the folder is unset.
std::vector<std::filesystem::path> realDataFiles(std::initializer_list<const char*> extensions);

// Why the resource file whose bytes begin at offset of bytes is refused by design, empty when it
// must open: an unsigned V-HAM (a mission for the game's 1.1 release has no signature at all),
// or a HAM of another version than 3 (the demo's is version 2; hamVersion receives it).
std::string refusedByDesign(const std::string& bytes, std::int64_t offset,
                            std::int32_t* hamVersion = nullptr);

// The edition of the game a folder of real files holds, recognised as the register recognises it
// (a file of exactly the size descent.det gives): facts of one edition are asserted only where
// that edition is recognised. A folder of mission files is Unknown.
enum class RealEdition
{
    Unknown,
    Registered, // DESCENT2.HAM of 1,307,598 bytes
    Demo,       // D2DEMO.HAM of 1,961,015 bytes (the shareware demo)
};
RealEdition realEditionOf(const std::filesystem::path& folder);

} // namespace corvane::testing
