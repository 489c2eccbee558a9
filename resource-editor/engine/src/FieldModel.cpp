/*
 * Turns the bytes of one element into rows of editable fields, following a text description of its
 * structure, and writes edited rows back into the resource file. StructureText holds the
 * description by section; loadSection walks a section's lines, reads a value for each through
 * ReadField and descends into nested types. classifyType gives the width, range and kind of a
 * type, and both reading and saving depend on it. A row keeps its offset in the file, the text as
 * read and, for plain numbers, the raw bytes. SaveElement uses these to find the edits and to
 * refuse a file whose bytes differ, so rows must be loaded before they can be saved.
 */
#include "corvane/rasq/FieldModel.h"
#include "corvane/rasq/BlockTypes.h"
#include "corvane/support/Procedures.h"

#include "FileAccess.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace corvane::rasq {

using platform::checkedAt;

using formats::ByteReader;

namespace {

constexpr std::int32_t Int32Min = -2147483647; // the lower bound the editor accepts, not -2^31

// The flags hasRange and written are separate from the class because a number can be shown without
// being editable: storedValue refuses a type that lacks either one.
FieldType number(bool isSigned, int width, std::int32_t min, std::int32_t max, bool hasRange,
                 bool written)
{
    FieldType t;
    t.cls = FieldClass::Number;
    t.isSigned = isSigned;
    t.width = width;
    t.min = min;
    t.max = max;
    t.hasRange = hasRange;
    t.written = written;
    return t;
}

// The bounds apply to the stored integer, not to the number shown: 32767 in two bytes is shown as
// about 127.996. With several components the type is compound, has no range and is not written as
// a whole; its parts are edited through child rows.
FieldType fixedNumber(int width, int components, std::int32_t min, std::int32_t max)
{
    FieldType t = number(true, width, min, max, components == 1, components == 1);
    t.fixed = true;
    t.components = components;
    t.compound = components > 1;
    return t;
}

FieldType text(int width)
{
    FieldType t;
    t.cls = FieldClass::Text;
    t.width = width;
    return t;
}

// Texts of the game's records are in the Windows code page; 0x80 to 0x9F differ from Latin-1.
constexpr std::array<char16_t, 32> Cp1252High{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Appends one character as UTF-8. The byte 0xE9 becomes C3 A9: its upper bits give 0xC0 | 3 and
// its lower six give 0x80 | 0x29. Three bytes are enough, since no code here exceeds 0xFFFD.
void appendAnsi(std::string& out, std::uint8_t byte)
{
    char32_t c = byte;
    if (byte >= 0x80 && byte < 0xA0)
        c = checkedAt(Cp1252High, byte - 0x80);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The bytes [pos, pos + n) of the file, or nothing when they are not all there.
bool bytesAt(const FieldFile& file, std::int64_t n, std::span<const std::uint8_t>& out)
{
    if (n < 0 || !file.bytes.contains(file.pos, n))
        return false;
    // A view, not a copy: it is valid as long as the bytes behind the reader are.
    out =
        file.bytes.data().subspan(static_cast<std::size_t>(file.pos), static_cast<std::size_t>(n));
    return true;
}

// Starts at the last byte, the most significant one: 34 12 gives 0x12, then 0x1234. The shifting
// is done unsigned so that a set top bit in eight bytes does no harm.
std::int64_t littleEndian(std::span<const std::uint8_t> b)
{
    std::uint64_t v = 0;
    for (std::size_t i = b.size(); i-- > 0;)
        v = (v << 8) | b[i];
    return static_cast<std::int64_t>(v);
}

std::int64_t componentValue(std::span<const std::uint8_t> b, const FieldType& t)
{
    const auto raw = littleEndian(b);
    switch (b.size()) {
    case 1:
        // A signed byte 200 becomes 200 - 256 = -56.
        return t.isSigned && raw > 127 ? raw - 256 : raw;
    case 2: {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
        // The bytes FF FF are -1 as int16_t; for an unsigned type adding 65536 gives 65535 back.
        return !t.isSigned && v < 0 ? v + 65536 : v;
    }
    case 4:
        // UINT32 reads as a signed number too: 2^31 and more appear negative.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    default:
        return raw; // eight bytes: the caller prints UINT64 unsigned
    }
}

// The size of a nested type comes from the ini file, not from adding up its fields. Negative sizes
// count as 0, so the read position cannot move backwards, and the upper limit lets the caller
// narrow the result to 32 bits.
std::int64_t sizeOfNested(RasqState& state, std::string_view type)
{
    const auto size = support::leadingInteger(
        state.ini.ReadIni(state.DataDir, StructureFile, SubBlockSizes, type));
    if (size < 0)
        return 0;
    return std::min<long long>(size, std::numeric_limits<std::int32_t>::max());
}

std::string settingValue(RasqState& state, const std::string& setting, const std::string& key)
{
    support::FieldList items;
    support::SplitList(setting, items);
    return state.ini.ReadIni(state.DataDir, items[1], items[2], key);
}

// Clamps instead of wrapping: 40000 becomes 32767.
std::int32_t sixteenBit(const std::string& text)
{
    return static_cast<std::int32_t>(
        std::clamp<long long>(support::leadingInteger(text), -32768, 32767));
}

} // namespace

// A name that matches nothing gets the default FieldType. UINT32 is marked signed and its upper
// bound is 2147483647, so larger stored values can be shown, as negative numbers, but not entered.
// The 64-bit types have no range and are not written.
FieldType classifyType(std::string_view type)
{
    FieldType t;
    if (type == "INT8")
        t = number(true, 1, -128, 127, true, true);
    else if (type == "INT16")
        t = number(true, 2, -32768, 32767, true, true);
    else if (type == "INT32")
        t = number(true, 4, Int32Min, 2147483647, true, true);
    else if (type == "INT64")
        t = number(true, 8, 0, 0, false, false);
    else if (type == "UINT8")
        t = number(false, 1, 0, 255, true, true);
    else if (type == "UINT16")
        t = number(false, 2, 0, 65535, true, true);
    else if (type == "UINT32")
        t = number(true, 4, 0, 2147483647, true, true);
    else if (type == "UINT64")
        t = number(false, 8, 0, 0, false, false);
    else if (type == "FIXANG")
        t = fixedNumber(2, 1, -32768, 32767);
    else if (type == "FIX")
        t = fixedNumber(4, 1, Int32Min, 2147483647);
    else if (type == "VMS_ANGVEC")
        t = fixedNumber(2, 3, 0, 0);
    else if (type == "VMS_VECTOR" || type == "UVL")
        t = fixedNumber(4, 3, 0, 0);
    else if (type == "CHAR")
        t = text(1);
    // The length is part of the type name: "0TCHAR8" is a text of 8 bytes. A negative length
    // becomes 0.
    if (type.substr(0, 6) == "0TCHAR") {
        const auto n = support::leadingInteger(type.substr(6));
        t = text(static_cast<int>(std::clamp<long long>(n, 0, std::numeric_limits<int>::max())));
    }
    return t;
}

std::unique_ptr<ElementRows> makeElementRows()
{
    return std::make_unique<ElementRows>();
}

// Reads one value at file.pos and moves the position by the full size of the type, even when the
// bytes are missing. Later fields of the section thus keep their offsets. The description is
// cleared first, so a caller that reuses the string sees no name from an earlier field.
std::string ReadTypedValue(RasqState& state, FieldFile& file, std::string_view type,
                           const std::string& setting, std::string& description, std::int32_t& size)
{
    description.clear();
    std::string result;
    const auto t = classifyType(type);
    if (t.cls == FieldClass::Nested) {
        const auto n = sizeOfNested(state, type);
        size = static_cast<std::int32_t>(n);
        // Steps over the whole nested block; its fields are read separately by loadSection, with a
        // position of their own.
        file.pos += n;
        return std::string(BranchValue);
    }
    if (t.cls == FieldClass::Text) {
        std::span<const std::uint8_t> b;
        if (bytesAt(file, t.width, b)) {
            for (const auto byte : b) {
                // A zero byte ends the text but not the field: the position still moves by the
                // full width below.
                if (byte == 0)
                    break;
                appendAnsi(result, byte);
            }
        }
        size = t.width;
        file.pos += t.width;
        return result;
    }
    for (int c = 0; c < t.components; ++c) {
        if (c > 0)
            result += ComponentSeparator;
        std::span<const std::uint8_t> b;
        const bool present = bytesAt(file, t.width, b);
        file.pos += t.width;
        // A missing component adds no digits, but its separator is already in the result, so the
        // remaining components keep their places.
        if (!present)
            continue;
        const auto v = componentValue(b, t);
        if (t.fixed) {
            // Two-byte numbers have 8 fraction bits and four-byte ones 16: 384 / 256 and 98304 /
            // 65536 both give 1.5.
            result +=
                support::FormatValue(static_cast<double>(v) / (t.width == 2 ? 256.0 : 65536.0));
        } else {
            // componentValue returns eight bytes as a signed number; the cast back makes eight FF
            // bytes print as 18446744073709551615, not -1.
            result += t.width == 8 && type == "UINT64"
                          ? std::to_string(static_cast<std::uint64_t>(v))
                          : std::to_string(v);
            // The decimal text just read is the key in the settings section, so 3 looks up the
            // entry "3". Fixed-point values get no such lookup.
            if (support::IsFilled(setting))
                description = settingValue(state, setting, result);
        }
    }
    // The size covers all components: 3 * 4 = 12 bytes for VMS_VECTOR and 3 * 2 = 6 for
    // VMS_ANGVEC.
    size = t.width * t.components;
    return result;
}

// A line lists type, name, settings file, settings section and a fifth item, in that order. File
// and section are joined to one "file,section" string, or the setting is empty when no file is
// given.
bool ReadField(RasqState& state, std::string_view line, FieldFile& file, std::string& type,
               std::string& name, std::string& value, std::string& setting,
               std::string& description, std::string& fifth, std::int32_t& size)
{
    support::FieldList items;
    support::SplitList(line, items);
    type = items[1];
    name = items[2];
    setting = items[3];
    fifth = items[5];
    if (support::IsFilled(items[3]))
        setting = items[3] + "," + items[4];
    else
        setting.clear();
    value = ReadTypedValue(state, file, type, setting, description, size);
    return true;
}

// Lines before the first header go under the empty name, and a section that appears twice collects
// the lines of both. A header with no usable lines leaves no entry, so fieldLines returns null for
// it.
StructureText StructureText::parse(std::string_view text)
{
    StructureText out;
    std::string current;
    for (const auto& line : support::textLines(text)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        if (line.empty() || line.front() == ';' || !support::IsFilled(line))
            continue;
        out.sections_[current].push_back(line);
    }
    return out;
}

// On failure out keeps its former content, since it is assigned after the file has been read.
bool StructureText::load(const RasqState& state, StructureText& out)
{
    std::string text;
    const auto path = support::AddBackslash(state.DataDir) + StructureFile;
    // The field descriptions are a few hundred lines; a huge file is not ours.
    if (!detail::readSmallFile(state.hostPath(path), text, 8 * 1024 * 1024))
        return false;
    out = parse(text);
    return true;
}

// The returned pointer belongs to this object: do not keep it beyond the object's life or across
// an assignment to it.
const std::vector<std::string>* StructureText::fieldLines(const std::string& section) const
{
    const auto it = sections_.find(section);
    return it == sections_.end() ? nullptr : &it->second;
}

std::vector<std::string> StructureText::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, lines] : sections_)
        names.push_back(name);
    return names;
}

namespace {

// What one load shares across the recursion. The offset end is exclusive: a field may finish
// exactly there. The references must outlive the load.
struct LoadWork
{
    RasqState& state;
    const StructureText& text;
    ByteReader bytes;
    ElementRows& rows;
    std::int64_t end = 0;
    std::string message;
};

// The first note wins, so later ones do not hide the earliest cause.
void note(LoadWork& w, std::string message)
{
    if (w.message.empty())
        w.message = std::move(message);
}

// Adds the rows of one section, a parent before its children. The counter is the 1-based number of
// the next free row and is shared by all levels, so children take the numbers right after their
// parent and the next sibling continues behind them.
void loadSection(LoadWork& w, const std::string& section, std::int64_t offset, int depth,
                 std::int16_t& counter)
{
    const auto* lines = w.text.fieldLines(section);
    // A type without a section of its own simply gets no child rows.
    if (!lines)
        return;
    // Each section has its own position, so reading the children does not disturb the parent's.
    FieldFile file{w.bytes, offset};
    for (const auto& line : *lines) {
        if (counter - 1 >= MaxFieldRows) {
            note(w, "The element has more fields than the editor can show; only the first " +
                        std::to_string(MaxFieldRows) + " are shown.");
            return;
        }
        // ReadField moves file.pos, so the start of the field is kept for the bounds check, the
        // row and its children.
        const auto pos = file.pos;
        std::string type, name, value, setting, description, fifth;
        std::int32_t size = 0;
        ReadField(w.state, line, file, type, name, value, setting, description, fifth, size);
        // A field that runs past the element belongs to the next one: it is not shown, so it
        // can never be written.
        if (pos < w.rows.StartOffset || pos + size > w.end) {
            // With an end of 100, a 4-byte field at 96 is kept and one at 97 is counted here. A
            // skipped nested field takes its children with it, but the position has moved on, so
            // following lines are still tried.
            ++w.rows.RowsPastEnd;
            continue;
        }
        const auto t = classifyType(type);
        auto& row = checkedAt(w.rows.Rows, counter - 1);
        row = FieldRow{};
        // Two spaces per level carry the depth in the name; BranchDepth counts them again, and
        // SaveElement trims them for its messages.
        row.Name = std::string(static_cast<std::size_t>(2 * depth), ' ') + name;
        row.Offset = static_cast<std::int32_t>(pos);
        row.Type = type;
        row.Value = value;
        // This copy stays as read while Value is edited; rowChanged compares the two.
        row.ReadValue = value;
        row.Setting = setting;
        row.Description = description;
        row.Size = size;
        row.HasChildren = t.cls == FieldClass::Nested || t.compound;
        if (!row.HasChildren && t.cls == FieldClass::Number && w.bytes.contains(pos, size)) {
            const auto b = w.bytes.data().subspan(static_cast<std::size_t>(pos),
                                                  static_cast<std::size_t>(size));
            // SaveElement compares these bytes with the file before it overwrites them. Rows with
            // children and texts have none, as they are not written.
            row.Bytes.assign(reinterpret_cast<const char*>(b.data()), b.size());
        }
        auto childOffset = pos;
        // The model's data lies between this field and whatever follows, and its length comes from
        // the state, not from the description. With pos 1000 and 200 bytes of data, both the
        // children and the next line of this section start at 1200. An element number outside the
        // table counts as length 0.
        if (type == "MODEL_DATA") {
            const auto n = w.rows.ElementNumber;
            const auto dataSize = n >= 0 && n < MaxModels ? checkedAt(w.state.ModelDataSize, n) : 0;
            file.pos = pos + dataSize;
            childOffset = file.pos;
        }
        ++counter;
        if (row.HasChildren) {
            // Stops a section that names itself from recursing without end. The row itself stays;
            // its children are left out.
            if (depth + 1 > MaxFieldDepth) {
                note(w, "The field description [" + type + "] nests deeper than " +
                            std::to_string(MaxFieldDepth) +
                            " levels (does a section name itself?); the deeper fields are not "
                            "shown.");
                continue;
            }
            loadSection(w, type, childOffset, depth + 1, counter);
        }
    }
}

} // namespace

// The caller sets StartOffset, EndOffset and ElementNumber in rows beforehand. A negative
// EndOffset means the end of the file, and a larger one is cut to it. A counter above 1 appends
// after rows already loaded, and RowCount then includes those.
platform::Status loadStructureFrom(RasqState& state, const StructureText& text, ByteReader file,
                                   ElementRows& rows, const std::string& section,
                                   std::int32_t offset, std::int16_t depth, std::int16_t& counter)
{
    LoadWork w{state, text, file, rows, 0, {}};
    const auto fileEnd = static_cast<std::int64_t>(file.size());
    w.end = rows.EndOffset < 0 ? fileEnd : std::min<std::int64_t>(rows.EndOffset, fileEnd);
    if (counter < 1)
        counter = 1;
    loadSection(w, section, offset, std::max<int>(depth, 0), counter);
    rows.RowCount = static_cast<std::int16_t>(counter - 1);
    // The notes on fields that could not be shown; the rows that could are loaded either way.
    return platform::Status::failureIfAny(std::move(w.message));
}

platform::Status LoadStructure(RasqState& state, ElementRows& rows, const std::string& section,
                               std::int32_t offset, std::int16_t depth, std::int16_t& counter)
{
    const auto* current = state.currentFile();
    StructureText text;
    if (!StructureText::load(state, text)) {
        // Rows from earlier calls still count; the maximum keeps a counter of 0 from giving -1.
        rows.RowCount = static_cast<std::int16_t>(std::max<int>(counter - 1, 0));
        return platform::Status::failure("The field descriptions (" + std::string(StructureFile) +
                                         ") cannot be read.");
    }
    detail::FileBytes contents;
    if (!current || !contents.open(state.hostPath(current->Path))) {
        rows.RowCount = static_cast<std::int16_t>(std::max<int>(counter - 1, 0));
        return platform::Status::failure(
            "The resource file " + (current ? current->Path : std::string()) + " cannot be read.");
    }
    // The rows hold copies of their texts and bytes, so contents may go away when this returns.
    return loadStructureFrom(state, text, ByteReader(contents.bytes()), rows, section, offset,
                             depth, counter);
}

// Also renews row.Description from the current Value, so after an edit the name matches the new
// number. A value 3 with the name "Door" gives "3 - Door"; a row without a setting gives its plain
// value and keeps its description.
std::string ValueWithSetting(RasqState& state, FieldRow& row)
{
    if (!support::IsFilled(row.Setting))
        return row.Value;
    support::FieldList items;
    support::SplitList(row.Setting, items);
    row.Description = settingName(state, items[1], items[2], row.Value);
    if (!support::IsFilled(row.Description))
        row.Description = "<unknown setting>";
    return row.Value + " - " + row.Description;
}

// A name listed in the settings file wins. Otherwise, for ham.dsc sections of a known kind, a
// whole number from Min to Max, both included, gets a name from elementName. In the remaining
// cases the blank entry is returned, which ValueWithSetting shows as unknown.
std::string settingName(RasqState& state, std::string_view file, std::string_view section,
                        const std::string& key)
{
    auto listed = state.ini.ReadIni(state.DataDir, file, section, key);
    if (support::IsFilled(listed) || file != "ham.dsc" || elementKindWord(section) == "Element")
        return listed;
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
    // The whole key must be a number: "12" passes, while "12.5", "+12" and an empty key do not.
    if (error != std::errc() || end != key.data() + key.size() || n < 0)
        return listed;
    const auto first = sixteenBit(state.ini.ReadIni(state.DataDir, file, section, "Min"));
    const auto last = sixteenBit(state.ini.ReadIni(state.DataDir, file, section, "Max"));
    if (n < first || n > last)
        return listed;
    return elementName(section, listed, n);
}

// Counts pairs of leading spaces, the reverse of the indent that loadSection adds: four spaces
// give 2, and so do five, since a single space left over is ignored.
std::int16_t BranchDepth(std::string_view name)
{
    std::int16_t k = 0;
    std::size_t i = 0;
    while (i + 1 < name.size() && name[i] == ' ' && name[i + 1] == ' ') {
        ++k;
        i += 2;
    }
    return k;
}

// Without a range, min and max keep the caller's values. For fixed-point types the bounds are in
// stored units, so FIXANG gives -32768 to 32767 and not the numbers shown.
void GetTypeRange(std::string_view type, std::int32_t& min, std::int32_t& max)
{
    const auto t = classifyType(type);
    if (!t.hasRange)
        return;
    min = t.min;
    max = t.max;
}

// Accepts "-.5" and "1e3" but refuses "1.5x", because the whole text must be used up. The value is
// set only on success, so a caller's default survives a failure. The decimal sign is a point
// whatever the locale.
bool parseNumber(std::string_view text, double& value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        // The sign is taken off by hand because from_chars does not accept a leading plus.
        text.remove_prefix(1);
    }
    // Digits or a point first: no "inf", "nan" or a second sign.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return false;
    double v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

// Gives the shortest text that reads back as the same double.
std::string numberText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Turns typed text into the integer to be stored. For FIXANG "1.5" becomes 1.5 * 256 = 384, while
// "128" becomes 32768 and is refused. For INT16 "2.5" is stored as 2.
bool storedValue(std::string_view type, std::string_view text, std::int64_t& stored)
{
    const auto t = classifyType(type);
    double v = 0;
    if (!t.written || !t.hasRange || !parseNumber(text, v))
        return false;
    if (t.fixed)
        v *= t.width == 2 ? 256.0 : 65536.0;
    // The default rounding mode sends halves to the even neighbour.
    const double n = std::nearbyint(v);
    // The range is tested on the rounded double, before the cast, since converting a double that
    // is too large for the integer is undefined.
    if (!std::isfinite(n) || n < t.min || n > t.max)
        return false;
    stored = static_cast<std::int64_t>(n);
    return true;
}

// Compares as numbers where both texts are numbers, so "1.50" typed over "1.5" is no change and
// causes no write. Other texts are compared as they stand.
bool rowChanged(const FieldRow& row)
{
    double now = 0;
    double read = 0;
    if (parseNumber(row.Value, now) && parseNumber(row.ReadValue, read))
        return now != read;
    return row.Value != row.ReadValue;
}

// Patches a copy of the file in memory and replaces the file after the last row has passed its
// checks, so one bad value saves nothing. The rows are const and keep their old Bytes and
// ReadValue: load them again after a successful save, or the next save finds other bytes in the
// file and refuses.
platform::Status SaveElement(RasqState& state, const ElementRows& rows)
{
    auto* current = state.currentFile();
    if (!current)
        return platform::Status::failure("No resource file is open; the element was not saved.");
    const auto host = state.hostPath(current->Path);
    detail::CheckedFile original(state, *current, detail::CheckedFile::Use::Write);
    if (original.state() == detail::CheckedFile::State::Busy)
        return platform::Status::failure(platform::busyFileText(current->Path));
    if (original.state() == detail::CheckedFile::State::Unreadable)
        return platform::Status::failure("The file " + current->Path +
                                         " cannot be read; the element was not saved.");
    if (original.state() == detail::CheckedFile::State::Changed) {
        original.sayChangedAndParse(state, *current);
        // The file is not written in this case, yet the status is not a failure: the user has been
        // told by sayChangedAndParse.
        return {};
    }
    // The editor stays open with the values for when the file is back: they are the user's work.
    if (original.state() == detail::CheckedFile::State::Gone)
        return platform::Status::failure("The file " + current->Path +
                                         " was deleted or moved by another program; the element "
                                         "was not saved.");
    const auto source = original.bytes();
    // Edits go into this copy; source stays as read, so the comparison below sees the file's own
    // bytes and not earlier patches.
    std::string bytes(reinterpret_cast<const char*>(source.data()), source.size());
    const ByteReader reader(source);
    bool patched = false;
    for (int i = 0; i < rows.RowCount && i < MaxFieldRows; ++i) {
        const auto& row = checkedAt(rows.Rows, i);
        const auto t = classifyType(row.Type);
        // Unchanged rows are skipped before validation, so a stored value outside the accepted
        // range does not block saving other fields.
        if (row.HasChildren || !t.written || !rowChanged(row))
            continue;
        std::int64_t n = 0;
        if (!storedValue(row.Type, row.Value, n))
            return platform::Status::failure("The value " + row.Value + " of the field " +
                                             trimAll(row.Name) + " does not fit its type " +
                                             row.Type + "; the element was not saved.");
        const auto width = t.width;
        // A row whose bytes were not captured at load time is refused here as well, because its
        // Bytes have the wrong length.
        if (!reader.contains(row.Offset, width) || static_cast<int>(row.Bytes.size()) != width)
            return platform::Status::failure("The field " + trimAll(row.Name) + " lies outside " +
                                             current->Path + "; the element was not saved.");
        const auto at = static_cast<std::size_t>(row.Offset);
        if (std::string_view(reinterpret_cast<const char*>(source.data()) + at,
                             static_cast<std::size_t>(width)) != row.Bytes)
            return platform::Status::failure(
                "The file " + current->Path +
                " has changed since the element was read; the element was not saved.");
        // The unsigned cast keeps the two's complement bits, which go out lowest byte first: -2 in
        // two bytes becomes FE FF.
        auto u = static_cast<std::uint64_t>(n);
        for (int b = 0; b < width; ++b) {
            bytes[at + static_cast<std::size_t>(b)] = static_cast<char>(u & 0xFF);
            u >>= 8;
        }
        patched = true;
    }
    // Without an effective edit the file is not rewritten at all.
    if (!patched)
        return {};
    // The new content replaces the file as a whole, which is why the failure message can say that
    // the file is unchanged.
    if (const auto written = platform::replaceHostFileAtomically(host, bytes); !written) {
        const auto reason = detail::writeFailureReason(written.failure());
        return platform::Status::failure("The element could not be written into " + current->Path +
                                         (reason.empty() ? "" : ": " + reason) +
                                         "; the file is unchanged.");
    }
    return {};
}

} // namespace corvane::rasq
