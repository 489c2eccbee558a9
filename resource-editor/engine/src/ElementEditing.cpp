/*
 * Supports the element editor from opening to closing: it finds which structure section describes
 * a block, works out where an element lies, loads its rows, folds and unfolds their branches, and
 * decides what closing does with a change. Offsets and lengths rest on the block and model tables
 * in RasqState, so the file must have been parsed first. The last functions fill the list of a
 * value chooser and check what was typed in it.
 */
#include "corvane/rasq/ElementEditing.h"
#include "corvane/platform/Checks.h"
#include "corvane/rasq/Parser.h"
#include "corvane/support/Procedures.h"

#include <cmath>

namespace corvane::rasq {

using platform::checkedAt;

// The block number counts from 1, as do the Block1, Block2 keys of ham.fmt, and the section is
// field f[2] of that entry. Without a parsed type or such a block the result is empty, which
// sectionEditable then refuses.
std::string blockSection(RasqState& state, int block)
{
    if (block < 1 || block > state.NumBlocks || state.TypeSection.empty())
        return {};
    support::FieldList f;
    support::SplitList(state.ini.ReadIni(state.DataDir, "ham.fmt", state.TypeSection,
                                         "Block" + std::to_string(block)),
                       f);
    return f[2];
}

bool sectionEditable(std::string_view section)
{
    return support::IsFilled(section) && section != "MODEL_DATA" && section != "POLYGON_MODELS+";
}

// The HXM polygon size is positive but is only the fixed part of its record, so it must not leave
// by the first return. With 1000 bytes of model data the extent is HxmPolygonRecordSize + 1008.
// The result is -1 when the length is unknown. For a fixed size n is not checked here.
std::int64_t elementExtent(const RasqState& state, const BlockRecord& block, std::int32_t n)
{
    if (block.ElementSize > 0 && block.ElementSize != HxmPolygonRecordSize)
        return block.ElementSize;
    if (n < 0 || n >= MaxModels)
        return -1;
    const auto data = checkedAt(state.ModelDataSize, n);
    if (block.ElementSize == VariableSize)
        return data;
    if (block.ElementSize == HxmPolygonRecordSize)
        return static_cast<std::int64_t>(HxmPolygonRecordSize) + data + 8;
    return -1;
}

namespace {

// Steps the two forms share: the element's place; -1 when it has none.
std::int32_t startRows(RasqState& state, ElementRows& rows, std::int16_t cur, std::int32_t count,
                       std::int32_t tableOffset, std::int32_t elementSize)
{
    BlockRecord record;
    record.Count = count;
    record.TableOffset = tableOffset;
    record.ElementSize = elementSize;
    const auto offset = ElementOffset(state, record, cur);
    const auto extent = elementExtent(state, record, cur);
    rows.ElementNumber = cur;
    rows.StartOffset = offset;
    rows.RowCount = 0;
    rows.RowsPastEnd = 0;
    if (offset < 0 || extent < 0)
        return -1;
    rows.EndOffset = offset + extent;
    return offset;
}

constexpr const char* NoPlace = "The element has no place in the file.";

} // namespace

platform::Status loadElementRows(RasqState& state, ElementRows& rows, const std::string& section,
                                 std::int16_t cur, std::int32_t count, std::int32_t tableOffset,
                                 std::int32_t elementSize)
{
    const auto offset = startRows(state, rows, cur, count, tableOffset, elementSize);
    if (offset < 0)
        return platform::Status::failure(NoPlace);
    std::int16_t counter = 1;
    return LoadStructure(state, rows, section, offset, 0, counter);
}

// Differs from the other form in its sources: the structure text and the file's bytes come from
// the caller.
platform::Status loadElementRows(RasqState& state, ElementRows& rows, const std::string& section,
                                 std::int16_t cur, std::int32_t count, std::int32_t tableOffset,
                                 std::int32_t elementSize, const StructureText& text,
                                 formats::ByteReader file)
{
    const auto offset = startRows(state, rows, cur, count, tableOffset, elementSize);
    if (offset < 0)
        return platform::Status::failure(NoPlace);
    std::int16_t counter = 1;
    return loadStructureFrom(state, text, file, rows, section, offset, 0, counter);
}

// RowCount is raised to at least 0 before the cast, since a negative count would become a huge
// size.
std::vector<bool> initialRowsShown(const ElementRows& rows, int branches2Display)
{
    std::vector<bool> shown(static_cast<std::size_t>(std::max<int>(rows.RowCount, 0)));
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = BranchDepth(rows.Rows[i].Name) <= branches2Display;
    return shown;
}

// Leading blanks give the depth, two for each level. Closing hides all rows below r; opening shows
// just the direct children and leaves deeper rows as they were. For rows "A", "  B", "    C", "D"
// with B shown, toggling A hides B and C and returns true; toggling again shows B alone and
// returns false.
bool toggleBranch(const ElementRows& rows, std::vector<bool>& shown, int r)
{
    const int count = std::min<int>(rows.RowCount, static_cast<int>(shown.size()));
    if (r < 0 || r >= count)
        return false;
    const auto& name = checkedAt(rows.Rows, r).Name;
    const auto blanks = name.find_first_not_of(' ');
    const std::string p(blanks == std::string::npos ? name.size() : blanks, ' ');
    const auto child = p + "  ";
    const auto grandchild = p + "    ";
    // The row after r tells whether the branch is open, so this is read before the loop changes
    // it.
    const bool closing = r + 1 < count && checkedAt(shown, r + 1);
    for (int j = r + 1; j < count; ++j) {
        const auto& n = checkedAt(rows.Rows, j).Name;
        if (n.rfind(child, 0) != 0)
            break;
        auto s = checkedAt(shown, j);
        if (closing)
            s = false;
        else if (n.rfind(grandchild, 0) != 0)
            s = true;
        checkedAt(shown, j) = s;
    }
    return closing;
}

// treeLevel is used as a 1-based block number. Only weapon and player ship blocks of a file whose
// type reads "HAM" are protected.
bool elementProtected(const RasqState& state, bool multiplayerProtection, int treeLevel)
{
    if (!multiplayerProtection || state.TypeDesc != "HAM" || treeLevel < 1 ||
        treeLevel > state.NumBlocks)
        return false;
    const auto ext = support::UpperLetters(checkedAt(state.Blocks, treeLevel - 1).Extension);
    return ext == "SPS" || ext == "WEA";
}

// True means the change may go on. A refusal shows a box, so a silent test should call
// elementProtected.
bool sec(RasqState& state, bool multiplayerProtection, int treeLevel)
{
    if (!elementProtected(state, multiplayerProtection, treeLevel))
        return true;
    state.reporter.showError({"", ProtectedHeader, ProtectedMessage});
    return false;
}

// An unchanged element closes before the protection test, so merely viewing a protected one raises
// no box. Any setting other than exactly "0", an empty one included, leads to Ask.
CloseStep closeStep(RasqState& state, bool editorChanged, bool multiplayerProtection, int treeLevel,
                    std::string_view disableAutoSave)
{
    if (!editorChanged)
        return CloseStep::Close;
    if (!sec(state, multiplayerProtection, treeLevel))
        return CloseStep::Rejected;
    return disableAutoSave == "0" ? CloseStep::Write : CloseStep::Ask;
}

namespace {

// Clamps instead of wrapping: 70000 becomes 32767. This also bounds the loop in chooserItems.
std::int32_t sixteenBit(const std::string& text)
{
    return static_cast<std::int32_t>(
        std::clamp<long long>(support::leadingInteger(text), -32768, 32767));
}

} // namespace

std::vector<ChooserItem> chooserItems(RasqState& state, const std::string& expression)
{
    support::FieldList f;
    support::SplitList(expression, f);
    const auto first = sixteenBit(state.ini.ReadIni(state.DataDir, f[1], f[2], "Min"));
    const auto last = sixteenBit(state.ini.ReadIni(state.DataDir, f[1], f[2], "Max"));
    std::vector<ChooserItem> items;
    // Numbers without a name are skipped, so an item's position is not its value and each item
    // carries its number. Min above Max gives an empty list.
    for (std::int32_t i = first; i <= last; ++i) {
        const auto d = settingName(state, f[1], f[2], std::to_string(i));
        if (support::IsFilled(d))
            items.push_back({std::to_string(i) + " - " + d, i});
    }
    return items;
}

// Rounds before the range test: with maxv 10, "10.4" is taken as 10 and "10.6" is refused as 11.
// On false, value keeps what it held.
bool chooserAccepts(std::string_view text, std::int32_t minv, std::int32_t maxv,
                    std::int32_t& value)
{
    double v = 0;
    if (!parseNumber(text, v))
        return false;
    const double n = std::nearbyint(v);
    if (n < minv || n > maxv)
        return false;
    value = static_cast<std::int32_t>(n);
    return true;
}

} // namespace corvane::rasq
