#pragma once
// Every test process runs on a fresh sandbox root of its own (CORVANE_ROOT), never the user's.
#include <filesystem>
#include <string>

namespace corvane::testing {

// The sandbox root of this test process; made by the test main before any test runs.
std::filesystem::path sandboxRoot();

// The host folder of drive C: inside the sandbox (created on first use).
std::filesystem::path driveC();

// Writes a file (creating its folders) and returns its host path.
std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Folder of the built programs (CORVANE_BUILD_BIN) and of the source tree (CORVANE_SOURCE_DIR).
std::filesystem::path buildBinDir();
std::filesystem::path sourceDir();

} // namespace corvane::testing
