#pragma once
// The fields of one element as ham.lst describes them: the field types with their widths and
// display, storage and range rules, the reading of typed values, the recursive reading of a
// structure section into rows, and the write-back of the rows the user changed.
#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Status.h"
#include "corvane/rasq/RasqState.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::rasq {

inline constexpr int MaxFieldRows = 1024;
// Deeper than any record of the game; a section that names itself stops here.
inline constexpr int MaxFieldDepth = 16;
inline constexpr std::string_view ComponentSeparator = " | ";
inline constexpr std::string_view BranchValue = "(...)";
inline constexpr const char* StructureFile = "ham.lst";
inline constexpr const char* SubBlockSizes = "SubBlocks_Sizes";

enum class FieldClass
{
    Number,
    Text,
    Nested, // a section of ham.lst; its size comes from [SubBlocks_Sizes]
};

// What the type table says of a type word.
struct FieldType
{
    FieldClass cls = FieldClass::Nested;
    bool isSigned = false;
    bool fixed = false; // FIXANG, FIX and the compound types: shown divided by 16^width
    int width = 0;      // bytes of one component
    int components = 1;
    bool hasRange = false;
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool written = false;  // written back by the editor
    bool compound = false; // VMS_ANGVEC, VMS_VECTOR, UVL: written through their sub-fields
};

FieldType classifyType(std::string_view type);

struct FieldRow
{
    std::string Name;
    std::int32_t Offset = 0;
    std::string Type;
    std::string Value;
    std::string Setting;
    std::string Description;
    std::int32_t Size = 0;
    bool HasChildren = false;
    // The display text and the bytes as they were read: a row whose number was not changed is
    // never written, so it keeps its exact bytes (a FIX row's text keeps only three decimals).
    std::string ReadValue;
    std::string Bytes;
};

struct ElementRows
{
    std::int32_t StartOffset = 0;
    std::int16_t ElementNumber = 0;
    std::int16_t RowCount = 0;
    // Just behind the element's last byte; rows that would run past it are left out. -1: the end
    // of the file.
    std::int64_t EndOffset = -1;
    // Rows left out because they ran past the element's end.
    int RowsPastEnd = 0;
    std::array<FieldRow, MaxFieldRows> Rows;
};

std::unique_ptr<ElementRows> makeElementRows();

// The file a structure is read from, with the position that an open file keeps between reads.
struct FieldFile
{
    formats::ByteReader bytes;
    std::int64_t pos = 0;
};

// One typed value at the file's position: its display text; description is the setting's text
// for the value (empty when none), size the bytes taken. The position moves behind the field;
// bytes outside the file read as nothing.
std::string ReadTypedValue(RasqState& state, FieldFile& file, std::string_view type,
                           const std::string& setting, std::string& description,
                           std::int32_t& size);

bool ReadField(RasqState& state, std::string_view line, FieldFile& file, std::string& type,
               std::string& name, std::string& value, std::string& setting,
               std::string& description, std::string& fifth, std::int32_t& size);

// The structure sections of ham.lst as read line by line: names compared exactly, a section
// that appears twice keeps all its field lines in file order.
class StructureText
{
public:
    static StructureText parse(std::string_view text);
    // Reads DataDir\ham.lst; false when it cannot be read.
    static bool load(const RasqState& state, StructureText& out);
    const std::vector<std::string>* fieldLines(const std::string& section) const;
    std::vector<std::string> sectionNames() const;

private:
    std::map<std::string, std::vector<std::string>> sections_;
};

// Appends the rows of section read at offset from the current file and sets RowCount. Fails
// with what was left out (more than 1,024 rows, deeper than MaxFieldDepth, no ham.lst, no
// resource file); the rows read are kept.
platform::Status LoadStructure(RasqState& state, ElementRows& rows, const std::string& section,
                               std::int32_t offset, std::int16_t depth, std::int16_t& counter);
// The same over given bytes and structure text.
platform::Status loadStructureFrom(RasqState& state, const StructureText& text,
                                   formats::ByteReader file, ElementRows& rows,
                                   const std::string& section, std::int32_t offset,
                                   std::int16_t depth, std::int16_t& counter);

std::string ValueWithSetting(RasqState& state, FieldRow& row);
// The text a setting list ("file,section") gives number key: its named entry, or, in a list of
// elements (a block kind's ham.dsc section), the element's kind and number for any number from
// Min to Max it leaves unnamed; empty when the list has no such value.
std::string settingName(RasqState& state, std::string_view file, std::string_view section,
                        const std::string& key);
std::int16_t BranchDepth(std::string_view name);
void GetTypeRange(std::string_view type, std::int32_t& min, std::int32_t& max);

// A text that is a decimal number (optional sign, point and exponent), as the edit box takes it.
bool parseNumber(std::string_view text, double& value);
// The number written as a row's Value: decimal, "." as point, no exponent for ordinary sizes.
std::string numberText(double value);
// The integer that a value text is stored as for type (scaled for FIXANG and FIX, halves to
// even); false when the text is no number, the type is never written or the integer lies
// outside the type's range.
bool storedValue(std::string_view type, std::string_view text, std::int64_t& stored);
// Whether the row's number differs from the one it was read with.
bool rowChanged(const FieldRow& row);

// Writes the changed rows back into the current file through a checked rewrite. Succeeds also
// when nothing changed; on failure the file is unchanged. Rows read from a file that another
// program has changed since can never be written: that is said in the editor's box, the file is
// parsed again and the result is success too (the rows are done).
platform::Status SaveElement(RasqState& state, const ElementRows& rows);

} // namespace corvane::rasq
