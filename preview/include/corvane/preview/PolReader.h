#pragma once
// The preview's own reader of POL files into its drawing tables, with its own limits, messages
// and exit codes. Every record, offset and number from the file is checked; a fault ends the
// program with the message the reader returns.
#include "corvane/preview/QuibState.h"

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

// ReadPol: reads state.PolName from disk.
ReadOutcome ReadPol(QuibState& state);

// The whole of a file named by a Windows path; false when it cannot be opened.
bool readWindowsFile(const std::string& windowsPath, std::string& bytes);
bool windowsFileOpens(const std::string& windowsPath);

} // namespace corvane::preview
