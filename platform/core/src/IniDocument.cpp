/*
 * Parses ini text into lines that keep their own text, answers lookups on them and writes them
 * back, so an edit leaves the text of other lines as it was. classifyView decides what a line is
 * for both routes: parse stores the outcome in lines_ for lookups, edits and listings, while find
 * and forEachIniEntry scan the text directly and store no lines. Lookups by name carry an
 * inSection flag that each header sets anew, so sections sharing a name, compared without case,
 * act as one. Where a key occurs twice, the first counts.
 */
#include "IniDocument.h"

#include "TextCase.h"

#include "corvane/platform/Ini.h"

namespace corvane::platform::detail {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF"; // editors of the desktop add it

enum class Kind
{
    Other,
    Section,
    Key
};

// Its name is a view into the classified text and is valid only while that text lives;
// IniDocument::Line is the owning counterpart.
struct LineView
{
    Kind kind = Kind::Other;
    std::string_view name;
    std::size_t valueStart = 0;
};

LineView classifyView(std::string_view text)
{
    LineView line;
    const std::string_view body = trimBlanks(text);
    if (body.empty() || body.front() == ';')
        return line;
    // A leading "[" settles the kind before "=" is looked for: "[a=b]" is the section "a=b", and
    // "[a" stays Other even if an "=" follows it.
    if (body.front() == '[') {
        const auto close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = trimBlanks(body.substr(1, close - 1));
        }
        return line;
    }
    // The search runs on the untrimmed line, so valueStart is an offset into the whole of it: in "
    // a = 1" the "=" stands at 3 and valueStart is 4.
    const auto eq = text.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = Kind::Key;
    line.name = trimBlanks(text.substr(0, eq));
    line.valueStart = eq + 1;
    return line;
}

// Calls f(line) for each line without its line end; a last line without one counts.
template <typename F> void forEachLine(std::string_view text, F f)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!f(line))
            return;
        // For "a\n" pos becomes 2, the size, and the loop ends: a final line end adds no empty
        // line, and empty text gives no lines.
        pos = last ? text.size() : end + 1;
    }
}

std::string_view unquoted(std::string_view text, std::size_t valueStart)
{
    // Blanks outside the quotes go first, so those inside survive. A lone quote mark is both front
    // and back; the size check keeps it from counting as a pair.
    std::string_view v = trimBlanks(text.substr(valueStart));
    // Windows drops one pair of quotes around a value; that is also how a value with blanks at
    // its ends survives a write and a read.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace

IniDocument::Line IniDocument::classify(std::string text)
{
    Line line;
    line.text = std::move(text);
    // The text must be in its final place by now, because view points into line.text. The name is
    // then copied and the value kept as an offset, so both stay right when the Line moves within
    // lines_.
    const LineView view = classifyView(line.text);
    line.kind = view.kind == Kind::Section ? Line::Kind::Section
                : view.kind == Kind::Key   ? Line::Kind::Key
                                           : Line::Kind::Other;
    line.name = std::string(view.name);
    line.valueStart = view.valueStart;
    return line;
}

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument doc;
    // The mark has to go before the first line is classified; left in, a "[" behind it would not
    // be the first character and the header would be missed.
    if (text.substr(0, Bom.size()) == Bom) {
        doc.byteOrderMark_ = true;
        text.remove_prefix(Bom.size());
    }
    forEachLine(text, [&](std::string_view line) {
        doc.lines_.push_back(classify(std::string(line)));
        return true;
    });
    return doc;
}

std::optional<std::string> IniDocument::find(std::string_view text, std::string_view section,
                                             std::string_view key)
{
    // Reads happen far more often than writes; this scan allocates nothing but the result.
    if (text.substr(0, Bom.size()) == Bom)
        text.remove_prefix(Bom.size());
    std::optional<std::string> found;
    bool inSection = false;
    forEachLine(text, [&](std::string_view line) {
        const LineView view = classifyView(line);
        if (view.kind == Kind::Section)
            inSection = equalsNoCase(view.name, section);
        else if (inSection && view.kind == Kind::Key && equalsNoCase(view.name, key))
            found = std::string(unquoted(line, view.valueStart));
        // Ends the scan at the first match. An empty string means the key is there without a
        // value, nullopt that it is not there.
        return !found;
    });
    return found;
}

std::string IniDocument::serialize() const
{
    std::size_t total = 0;
    for (const auto& l : lines_)
        total += l.text.size() + 2;
    std::string out;
    out.reserve(total + 3);
    if (byteOrderMark_)
        out += "\xEF\xBB\xBF";
    for (const auto& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

// The result points into line.text, so value() copies it before handing it out.
std::string_view IniDocument::rawValue(const Line& line) const
{
    return unquoted(line.text, line.valueStart);
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (const auto& l : lines_) {
        if (l.kind == Line::Kind::Section)
            inSection = equalsNoCase(l.name, section);
        else if (inSection && l.kind == Line::Kind::Key && equalsNoCase(l.name, key))
            return std::string(rawValue(l));
    }
    return std::nullopt;
}

std::string IniDocument::encodeValue(std::string_view value)
{
    // Quotes are added just where unquoted would change the value: a blank at an end would be
    // trimmed, and a value already in quotes would lose them. With a second pair around it, only
    // the outer one is dropped on reading.
    const bool needsQuotes =
        !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                           value.back() == '\t' ||
                           (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    if (!needsQuotes)
        return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

// Searches all sections of that name before adding anything, so a key in a later one is replaced
// there; a new key goes into the first. Names are not checked here: callers keep out line breaks
// and "=", as writePrivateProfileString does.
void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string encoded = encodeValue(value);
    bool inSection = false;
    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.kind == Line::Kind::Section) {
            inSection = equalsNoCase(l.name, section);
            if (inSection && !header)
                header = i;
        } else if (inSection && l.kind == Line::Kind::Key && equalsNoCase(l.name, key)) {
            // The file's spelling of the key stays.
            l = classify(l.name + "=" + encoded);
            return;
        }
    }
    std::string keyLine = std::string(key) + "=" + encoded;
    if (header) {
        // A new key goes after the last key of the section, so comments or blank lines that
        // lead into the next section stay with it.
        std::size_t at = *header;
        // With [A], x=1, a blank line and [B], at ends as 1 and the new line gets index 2, before
        // the blank. Without keys, at stays on the header.
        for (std::size_t i = *header + 1; i < lines_.size(); ++i) {
            if (lines_[i].kind == Line::Kind::Section)
                break;
            if (lines_[i].kind == Line::Kind::Key)
                at = i;
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at + 1),
                      classify(std::move(keyLine)));
        return;
    }
    // Sets the new section off by a blank line, unless the file is empty or already ends in one.
    if (!lines_.empty() && !trimBlanks(lines_.back().text).empty())
        lines_.push_back(classify(std::string()));
    std::string headerLine = "[";
    headerLine += section;
    headerLine += ']';
    lines_.push_back(classify(std::move(headerLine)));
    lines_.push_back(classify(std::move(keyLine)));
}

bool IniDocument::remove(std::string_view section, std::string_view key)
{
    bool removed = false;
    bool inSection = false;
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    for (auto& l : lines_) {
        if (l.kind == Line::Kind::Section)
            inSection = equalsNoCase(l.name, section);
        // An empty key takes the header and everything up to the next one, comments included. A
        // given key goes with all its duplicates, since one left behind would become the value
        // that lookups find.
        const bool drop =
            inSection && (key.empty() || (l.kind == Line::Kind::Key && equalsNoCase(l.name, key)));
        if (drop)
            removed = true;
        else
            kept.push_back(std::move(l));
    }
    // Needed even when nothing was removed, because the kept lines were moved out of lines_.
    lines_ = std::move(kept);
    return removed;
}

namespace {
// A name joins the list once, in the spelling first met.
void appendOnce(std::vector<std::string>& names, const std::string& name)
{
    for (const auto& n : names)
        if (equalsNoCase(n, name))
            return;
    names.push_back(name);
}
} // namespace

std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& l : lines_) {
        if (l.kind == Line::Kind::Section)
            appendOnce(names, l.name);
    }
    return names;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const
{
    std::vector<std::string> names;
    bool inSection = false;
    for (const auto& l : lines_) {
        if (l.kind == Line::Kind::Section)
            inSection = equalsNoCase(l.name, section);
        else if (inSection && l.kind == Line::Kind::Key)
            appendOnce(names, l.name);
    }
    return names;
}

} // namespace corvane::platform::detail

namespace corvane::platform {

// Unlike find, this reports duplicates too, in file order. The views passed to visit point into
// text, so a visitor that keeps them beyond its life must copy them.
void forEachIniEntry(std::string_view text, const IniEntryVisitor& visit)
{
    using namespace detail;
    if (text.substr(0, Bom.size()) == Bom)
        text.remove_prefix(Bom.size());
    std::string_view section;
    bool inSection = false;
    forEachLine(text, [&](std::string_view line) {
        const LineView view = classifyView(line);
        if (view.kind == Kind::Section) {
            section = view.name;
            // Set once and not cleared: it only holds back keys that stand before the first
            // header.
            inSection = true;
        } else if (inSection && view.kind == Kind::Key) {
            visit(section, view.name, unquoted(line, view.valueStart));
        }
        return true;
    });
}

} // namespace corvane::platform
