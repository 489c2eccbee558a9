#pragma once
// One ini file as its lines: the reader and writer behind the private-profile functions and the
// drive map. Lines we do not understand stay as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform::detail {

class IniDocument
{
public:
    // Splits on LF; a CR before it is dropped; a last line without a line end counts.
    static IniDocument parse(std::string_view text);

    // The value of key in section of the text, as value() of the parsed text would give it.
    static std::optional<std::string> find(std::string_view text, std::string_view section,
                                           std::string_view key);

    // The lines with CRLF after each.
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // True when something was removed. An empty key removes every section of that name.
    bool remove(std::string_view section, std::string_view key);

    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keys(std::string_view section) const;

    // The text written after "=" so that reading it back gives value exactly.
    static std::string encodeValue(std::string_view value);

private:
    struct Line
    {
        std::string text;
        enum class Kind
        {
            Other,
            Section,
            Key
        } kind = Kind::Other;
        std::string name;           // section name or key name, trimmed
        std::size_t valueStart = 0; // Key: offset of the text after "="
    };
    static Line classify(std::string text);
    std::string_view rawValue(const Line& line) const;

    std::vector<Line> lines_;
    bool byteOrderMark_ = false; // kept on write, ignored when reading the first line
};

} // namespace corvane::platform::detail
