#include "corvane/platform/Ini.h"

#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"

#include "IniDocument.h"
#include "PlainFileRead.h"
#include "TextCase.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvane::platform {

namespace {

using detail::IniDocument;

// Larger files are not ini files the suite wrote; refusing them keeps a stray file from eating
// memory, and a write never replaces a file it could not read whole.
constexpr std::size_t MaxIniBytes = 64u << 20;

std::optional<fs::path> iniHostPath(std::string_view file)
{
    if (file.empty())
        return std::nullopt;
    const bool bare = file.find_first_of("\\/:") == std::string_view::npos;
    if (bare)
        return toHostPath(windowsDir() + "\\" + std::string(file));
    return toHostPath(file);
}

using ReadState = detail::PlainRead;

ReadState readHost(const fs::path& path, std::string& text)
{
    return detail::readPlainFile(path, MaxIniBytes, text);
}

std::optional<IniDocument> loadDocument(std::string_view file)
{
    const auto host = iniHostPath(file);
    if (!host)
        return std::nullopt;
    std::string text;
    if (readHost(*host, text) != ReadState::Ok)
        return std::nullopt;
    return IniDocument::parse(text);
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

template <typename Change> bool modify(std::string_view file, Change change)
{
    const auto host = iniHostPath(file);
    if (!host)
        return false;
    // The lock makes the file when it is missing (its first write needs something to lock) and
    // takes it away again when no write followed.
    const FileLock lock(host->string(), FileLock::Missing::Create);
    if (!lock.held())
        return false;
    // Without locks (some network mounts) another program may write between our read and our
    // replacement: what it wrote is read again and the change made on that, not overwritten.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string text;
        if (const auto read = readHost(*host, text);
            read != ReadState::Ok && read != ReadState::Missing)
            return false;
        auto doc = IniDocument::parse(text);
        if (!change(doc))
            return true;
        std::string now;
        if (lock.lockless() && readHost(*host, now) == ReadState::Ok && now != text)
            continue;
        return replaceHostFileAtomically(host->string(), doc.serialize()).ok();
    }
    return false;
}

} // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, std::string_view file,
                                    std::size_t bufferSize)
{
    if (bufferSize == 0)
        return {};
    std::string result(def);
    if (const auto host = iniHostPath(file)) {
        std::string text;
        if (readHost(*host, text) == ReadState::Ok)
            if (auto v = IniDocument::find(text, section, key))
                result = std::move(*v);
    }
    if (result.size() > bufferSize - 1)
        result.resize(bufferSize - 1);
    return result;
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file)
{
    // A line break, a "]" in a section name or an "=" in a key would make another line or key of
    // it: refused rather than written as something else.
    key = detail::trimBlanks(key);
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
        key.empty() || key.front() == '[' || key.front() == ';')
        return false;
    return modify(file, [&](IniDocument& doc) {
        doc.setValue(section, key, value);
        return true;
    });
}

bool deletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view file)
{
    const auto host = iniHostPath(file);
    if (!host)
        return false;
    std::error_code ec;
    if (!fs::exists(*host, ec))
        return true; // nothing to delete; no file is created for it
    return modify(file, [&](IniDocument& doc) { return doc.remove(section, key); });
}

std::vector<std::string> getPrivateProfileSectionNames(std::string_view file)
{
    const auto doc = loadDocument(file);
    return doc ? doc->sectionNames() : std::vector<std::string>{};
}

std::vector<std::string> getPrivateProfileKeys(std::string_view section, std::string_view file)
{
    const auto doc = loadDocument(file);
    return doc ? doc->keys(section) : std::vector<std::string>{};
}

} // namespace corvane::platform
