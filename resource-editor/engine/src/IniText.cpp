#include "corvane/rasq/IniText.h"
#include "corvane/support/Procedures.h"

#include "corvane/rasq/RasqState.h"

#include <QFile>

#include <algorithm>

namespace corvane::rasq {

std::string plainHostPath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

namespace {

std::string trimBlanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

IniText IniText::parse(std::string_view text)
{
    IniText ini;
    std::map<std::string, std::string>* current = nullptr;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const auto line = trimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string::npos)
                continue;
            current = &ini.sections_[support::LowerLetters(trimBlanks(line.substr(1, close - 1)))];
            continue;
        }
        const auto eq = line.find('=');
        if (!current || eq == std::string::npos)
            continue;
        const auto key = support::LowerLetters(trimBlanks(std::string_view(line).substr(0, eq)));
        current->emplace(key, trimBlanks(std::string_view(line).substr(eq + 1)));
    }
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
        std::string text;
        QFile f(QString::fromStdString(resolver_(path)));
        if (f.open(QIODevice::ReadOnly)) {
            // Data files are small; a huge one is not ours.
            const auto bytes = f.read(4 * 1024 * 1024);
            text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        it = cache_.emplace(path, std::make_unique<IniText>(IniText::parse(text))).first;
    }
    auto value = it->second->value(section, key);
    if (value.size() > 511)
        value.resize(511);
    if (value == "$")
        value.clear();
    return value;
}

} // namespace corvane::rasq
