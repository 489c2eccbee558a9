#pragma once
// The preview's own reader of POL files into its drawing tables, with its own limits, messages
// and exit codes. Every record, offset and number from the file is checked; a fault ends the
// program with the message the reader returns.
#include "corvane/preview/QuibState.h"

#include <cstddef>
#include <span>
#include <string>

namespace corvane::preview {

struct ReadOutcome
{
    enum Kind
    {
        Ok,
        FileMissing, // nothing read, the tables keep their contents
        Fatal,       // show message (caption "ERROR") and end with exitCode
    };
    Kind kind = Ok;
    std::string message;
    int exitCode = 0;
};

// Reads the POL file bytes (an element file: "HMEL", version, number, then the 734-byte header
// and the byte code) into state.PolyModel and state.Model; sets ModelLoaded and ham_info_loaded.
ReadOutcome readPolBytes(QuibState& state, std::span<const std::uint8_t> file);

// ReadPol: reads state.PolName from disk. A file larger than MaxPreviewFileBytes is refused as
// bad model data from its size alone.
ReadOutcome ReadPol(QuibState& state);

// The largest file the preview reads (models, PIG files, the game's files for its tables): the
// game's largest file is a few megabytes.
inline constexpr std::size_t MaxPreviewFileBytes = 64u << 20;

// The whole of a file named by a Windows path; false when it cannot be read, is no plain file (a
// pipe would block) or is larger than MaxPreviewFileBytes.
bool readWindowsFile(const std::string& windowsPath, std::string& bytes);
// Whether the path names a plain file that can be read; a pipe is never opened to find out.
bool windowsFileOpens(const std::string& windowsPath);

} // namespace corvane::preview
