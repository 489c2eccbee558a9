/*
 * Looks up values and numbered section lines in INI files, without regard to the case of sections
 * and keys in the parsed text. IniFileReader makes a path, lets its resolver turn it into a host
 * path, reads the file and keeps the result in one cache for values and another for section lines.
 * Nothing here drops a cached result, so a later change on disk is not seen, and a file that could
 * not be read stays empty.
 */
#include "corvane/rasq/IniText.h"
#include "corvane/support/Procedures.h"

#include "corvane/rasq/RasqState.h"

#include "corvane/platform/Files.h"
#include "corvane/platform/Ini.h"

#include <algorithm>

namespace corvane::rasq {

std::string plainHostPath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

IniText IniText::parse(std::string_view text)
{
    IniText ini;
    platform::forEachIniEntry(
        text, [&ini](std::string_view section, std::string_view key, std::string_view value) {
            // A repeated section adds its keys; the first occurrence of a key wins.
            ini.sections_[support::LowerLetters(section)].emplace(support::LowerLetters(key),
                                                                  std::string(value));
        });
    return ini;
}

// A missing section, a missing key and an empty value all give an empty string.
std::string IniText::value(std::string_view section, std::string_view key) const
{
    const auto s = sections_.find(support::LowerLetters(section));
    if (s == sections_.end())
        return {};
    const auto k = s->second.find(support::LowerLetters(key));
    return k == s->second.end() ? std::string() : k->second;
}

bool IniText::hasSection(std::string_view section) const
{
    // A section is known only once an entry was reported for it while parsing.
    return sections_.count(support::LowerLetters(section)) > 0;
}

std::string IniReader::SectionEntry(std::string_view dir, std::string_view file,
                                    std::string_view section, int n)
{
    // Asks anew on each call, where IniFileReader answers from its cache.
    return support::GetSectionEntry(dir, file, section, n);
}

IniFileReader::IniFileReader(PathResolver resolver) : resolver_(std::move(resolver)) {}

std::string IniFileReader::pathOf(std::string_view dir, std::string_view file) const
{
    return dir.empty() ? std::string(file) : support::AddBackslash(dir) + std::string(file);
}

std::string IniFileReader::textOf(const std::string& path) const
{
    // Data files are small; a huge one is not ours and reads as empty.
    return platform::readWholeHostFile(resolver_(path), 4 * 1024 * 1024).value_or("");
}

std::string IniFileReader::ReadIni(std::string_view dir, std::string_view file,
                                   std::string_view section, std::string_view key)
{
    // The field rows ask one file for value after value: its text is found without making its
    // path again.
    if (!last_ || dir != lastDir_ || file != lastFile_) {
        const std::string path = pathOf(dir, file);
        auto it = cache_.find(path);
        if (it == cache_.end())
            it =
                cache_.emplace(path, std::make_unique<IniText>(IniText::parse(textOf(path)))).first;
        // The cache holds each IniText through a unique_ptr, so this pointer stays good when
        // further files are added.
        last_ = it->second.get();
        lastDir_ = dir;
        lastFile_ = file;
    }
    auto value = last_->value(section, key);
    // Values are cut to 511 bytes.
    if (value.size() > 511)
        value.resize(511);
    // A value of just "$" reads as empty, like a missing key; "$5" is kept.
    if (value == "$")
        value.clear();
    return value;
}

std::string IniFileReader::SectionEntry(std::string_view dir, std::string_view file,
                                        std::string_view section, int n)
{
    // The section is kept as written, so "Main" and "main" are cached apart.
    auto key = std::make_pair(pathOf(dir, file), std::string(section));
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // The path is read from key here, before the next line moves key into the cache.
        auto lines = support::SectionEntries(textOf(key.first), section);
        it = entries_.emplace(std::move(key), std::move(lines)).first;
    }
    const auto& lines = it->second;
    // n counts from 1: n = 1 gives lines[0], while 0, a negative n or one past the last line gives
    // an empty string.
    return n >= 1 && static_cast<std::size_t>(n) <= lines.size()
               ? lines[static_cast<std::size_t>(n - 1)]
               : std::string();
}

} // namespace corvane::rasq
