#pragma once
// A read-only reader of the editor's ini-format data files (ham.fmt, ham.lst, ham.dsc) with the
// private-profile rules they rely on: names compared without case, values trimmed, ";" lines
// ignored, the first occurrence of a key wins, a stored "$" reads as empty, at most 511
// characters. Each file is read once and kept; data files are written by no program.
#include "corvane/rasq/Services.h"

#include <map>
#include <memory>
#include <string>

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

private:
    PathResolver resolver_;
    std::map<std::string, std::unique_ptr<IniText>> cache_;
};

} // namespace corvane::rasq
