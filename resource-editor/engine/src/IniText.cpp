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
    return sections_.count(support::LowerLetters(section)) > 0;
}

IniFileReader::IniFileReader(PathResolver resolver) : resolver_(std::move(resolver)) {}

std::string IniFileReader::ReadIni(std::string_view dir, std::string_view file,
                                   std::string_view section, std::string_view key)
{
    const std::string path =
        dir.empty() ? std::string(file) : support::AddBackslash(dir) + std::string(file);
    auto it = cache_.find(path);
    if (it == cache_.end()) {
        // Data files are small; a huge one is not ours and reads as empty.
        const auto text = platform::readWholeHostFile(resolver_(path), 4 * 1024 * 1024);
        it = cache_.emplace(path, std::make_unique<IniText>(IniText::parse(text.value_or(""))))
                 .first;
    }
    auto value = it->second->value(section, key);
    if (value.size() > 511)
        value.resize(511);
    if (value == "$")
        value.clear();
    return value;
}

} // namespace corvane::rasq
