/*
 * Provides ini access, comma lists, path separators, start-up and error boxes as free functions.
 * Section entries are bare lines picked out of the whole file here, while keyed values go through
 * the platform's profile calls. InitKobal must succeed before KobalDir is used, and it ends the
 * program otherwise. The error functions and InitKobal share the values behind support::lib().
 */
#include "SuiteCalls.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Ini.h"
#include "corvane/support/LibraryValues.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <sstream>

namespace corvane::verlot::suite {

namespace {
std::string trimmed(const std::string& s)
{
    // The explicit length 2 makes the NUL part of the set; a plain literal would end before it.
    // Tabs are not trimmed.
    const auto first = s.find_first_not_of(std::string(" \0", 2));
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(std::string(" \0", 2));
    return s.substr(first, last - first + 1);
}

std::string iniPath(const std::string& dir, const std::string& file)
{
    // An empty dir means that file is already a full path, as in InitKobal.
    return dir.empty() ? file : AddBackslash(dir) + file;
}

// The bare lines of one section of a section-entry file.
std::vector<std::string> sectionEntries(const std::string& dir, const std::string& file,
                                        const std::string& section)
{
    std::vector<std::string> entries;
    const auto text = platform::readWholeFile(iniPath(dir, file));
    if (!text)
        return entries;
    std::istringstream in(*text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = trimmed(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // A section that occurs twice contributes the lines of both, in file order.
            inside = UpperLetters(t.substr(1, t.size() - 2)) == UpperLetters(section);
            continue;
        }
        // Trimming serves only the tests; the line is stored with its outer spaces.
        if (inside && !t.empty() && t.front() != ';')
            entries.push_back(line);
    }
    return entries;
}
} // namespace

std::string ReadIni(const std::string& dir, const std::string& file, const std::string& section,
                    const std::string& key)
{
    // "$" is the default that marks a missing key, so a stored value of exactly "$" also reads as
    // empty.
    const std::string v =
        platform::getPrivateProfileString(section, key, "$", iniPath(dir, file), 512);
    return v == "$" ? std::string() : v;
}

void WriteIni(const std::string& dir, const std::string& file, const std::string& section,
              const std::string& key, const std::string& value)
{
    platform::writePrivateProfileString(section, key, value, iniPath(dir, file));
}

int CountSectionEntries(const std::string& dir, const std::string& file,
                        const std::string& section)
{
    return static_cast<int>(sectionEntries(dir, file, section).size());
}

std::string GetSectionEntry(const std::string& dir, const std::string& file,
                            const std::string& section, int n)
{
    // The file is read again on each call, so a loop over n costs one read per entry.
    const auto entries = sectionEntries(dir, file, section);
    return n >= 1 && n <= static_cast<int>(entries.size())
               ? entries[static_cast<std::size_t>(n - 1)]
               : std::string();
}

std::array<std::string, 16> SplitList(const std::string& s)
{
    std::array<std::string, 16> fields;
    std::size_t start = 0;
    // Splits at the first 15 commas at most; the last field takes the rest, further commas
    // included. "a, b,,c" gives "a", "b", "", "c" and twelve empty fields.
    for (std::size_t i = 0; i < 15; ++i) {
        const auto comma = s.find(',', start);
        if (comma == std::string::npos) {
            fields[i] = trimmed(s.substr(std::min(start, s.size())));
            return fields;
        }
        fields[i] = trimmed(s.substr(start, comma - start));
        start = comma + 1;
    }
    fields[15] = trimmed(s.substr(std::min(start, s.size())));
    return fields;
}

bool IsFilled(const std::string& s)
{
    const std::string t = trimmed(s);
    // The comparison is exact, so "N/A" counts as filled.
    return !t.empty() && t != "n/a";
}

std::string UpperLetters(const std::string& s)
{
    std::string r = s;
    // Only a to z change, whatever the locale; accented letters keep their bytes.
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string AddBackslash(const std::string& path)
{
    // Paths under three characters stay as they are, so "" does not turn into a root and "C:"
    // stays "C:".
    if (path.size() < 3 || path.back() == '\\' || path.back() == '/')
        return path;
    // "/opt/x" gets "/", "C:\GAMES" gets "\".
    const bool slash = path.front() == '/' || path.find("//") != std::string::npos;
    return path + (slash ? "/" : "\\");
}

std::string RemoveBackslash(const std::string& path)
{
    // Removes one separator at most; "C:\" becomes "C:".
    if (path.size() >= 3 && (path.back() == '\\' || path.back() == '/'))
        return path.substr(0, path.size() - 1);
    return path;
}

bool FileExists(const std::string& path)
{
    if (!IsFilled(path))
        return false;
    for (const auto& e : platform::listMatching(path))
        if (!e.attributes.directory && !e.attributes.hidden && !e.attributes.system)
            return true;
    return false;
}

void InitKobal()
{
    auto& lib = support::lib();
    const std::string dir = ReadIni("", "C:\\KOBAL.CFG", "Directories", "Kobal3");
    // FatalError does not return, so KobalDir is set only when kobal.ini was found.
    if (dir.empty() || !FileExists(AddBackslash(dir) + "kobal.ini"))
        FatalError("SYS0000", "Kobal32 error", "Kobal3 is not properly installed!");
    lib.KobalDir = AddBackslash(dir);
}

void ShowError(const std::string& code, const std::string& header, const std::string& message)
{
    auto& lib = support::lib();
    // Stored before the box opens, so the values are already set while it is showing.
    lib.ErrCode = code;
    lib.ErrHeader = header;
    lib.ErrMessage = message;
    platform::MsgBox(message, platform::vbCritical, header);
}

void FatalError(const std::string& code, const std::string& header, const std::string& message)
{
    ShowError(code, header, message);
    // exit does not unwind the stack: destructors of the callers' local objects do not run.
    std::exit(1);
}

void ApplyFont(QWidget* window)
{
    if (!window)
        return;
    // Changing a copy of the window's own font keeps its size and weight.
    QFont f = window->font();
    f.setFamily("Tahoma");
    window->setFont(f);
}

} // namespace corvane::verlot::suite
