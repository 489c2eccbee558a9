#pragma once
// A read-only reader of the editor's ini-format data files (ham.fmt, ham.lst, ham.dsc) with the
// private-profile rules they rely on: names compared without case, values trimmed, ";" lines
// ignored, the first occurrence of a key wins, a stored "$" reads as empty, at most 511
// characters; and the entry lines of the sections of ham.prv. Each file is read once and kept;
// data files are written by no program.
#include "corvane/rasq/Services.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvane::rasq {

class IniText
{
public:
    static IniText parse(std::string_view text);
    // Empty text when the section or key is missing.
    std::string value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

class IniFileReader : public IniReader
{
public:
    explicit IniFileReader(PathResolver resolver = plainHostPath);
    std::string ReadIni(std::string_view dir, std::string_view file, std::string_view section,
                        std::string_view key) override;
    std::string SectionEntry(std::string_view dir, std::string_view file, std::string_view section,
                             int n) override;

private:
    std::string pathOf(std::string_view dir, std::string_view file) const;
    std::string textOf(const std::string& path) const;

    PathResolver resolver_;
    std::map<std::string, std::unique_ptr<IniText>> cache_;
    const IniText* last_ = nullptr; // the text read last, of lastDir_ and lastFile_
    std::string lastDir_;
    std::string lastFile_;
    // The entry lines of each section read, by file path and section.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> entries_;
};

} // namespace corvane::rasq
