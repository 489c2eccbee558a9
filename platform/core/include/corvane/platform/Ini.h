#pragma once
// The private-profile ini engine, with the Windows rules the suite relies on: section and key
// names compared without case; a missing file, section or key created on write; every other line
// (comments, garbage, other sections) kept as it is; values trimmed of blanks; results cut to the
// caller's buffer size; CRLF line ends on write. A write replaces the file atomically through a
// temporary file beside it, under a lock file so that two suite programs writing the same file
// never lose each other's change. A file name without a directory lies in the Windows folder.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

// Value of key in section of file, or def when the file, section or key is missing. At most
// bufferSize - 1 characters are returned (bufferSize 0 gives an empty text).
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, std::string_view file,
                                    std::size_t bufferSize);

// Writes key=value into section (creating file and section as needed). Returns false when the
// file could not be written; the previous file is then unchanged.
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file);

// Removes a key (or, with an empty key, the whole section). Returns false on a write failure.
bool deletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view file);

// The section names of the file, and the key names of one section, in file order.
std::vector<std::string> getPrivateProfileSectionNames(std::string_view file);
std::vector<std::string> getPrivateProfileKeys(std::string_view section, std::string_view file);

// Every key of an ini text in file order, with the name of the section it stands in, read by the
// rules of getPrivateProfileString (names and values trimmed, one pair of quotes around a value
// dropped, ";" lines and keys before the first section skipped): for readers that keep a whole
// file of their own, such as data files read thousands of times.
using IniEntryVisitor =
    std::function<void(std::string_view section, std::string_view key, std::string_view value)>;
void forEachIniEntry(std::string_view text, const IniEntryVisitor& visit);

} // namespace corvane::platform
