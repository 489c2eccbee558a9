#pragma once
// What the element field editor and its value chooser decide, without windows: loading the
// selected element into rows, which rows the grid shows and how a branch opens and closes, the
// protection of the game's own player ship and weapons, the decision when the editor closes,
// and the value chooser's list and entry check.
#include "corvane/rasq/FieldModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::rasq {

// The ham.lst section that ham.fmt gives the block (1-based) of the open file's type; empty when
// there is none. "MODEL_DATA" and "POLYGON_MODELS+" there mean "not editable".
std::string blockSection(RasqState& state, int block);
bool sectionEditable(std::string_view section);

// The bytes element n of block occupies: its record, and for polygon models with inline data
// the data and the two model numbers behind it. -1 when unknown.
std::int64_t elementExtent(const RasqState& state, const BlockRecord& block, std::int32_t n);

// Steps 4 and 5 of filling the editor: element cur of a block whose element count, table offset
// and element size are given, read from section into rows. The caller checks cur < count first.
// Fails with what LoadStructure left out; the rows read are kept.
platform::Status loadElementRows(RasqState& state, ElementRows& rows, const std::string& section,
                                 std::int16_t cur, std::int32_t count, std::int32_t tableOffset,
                                 std::int32_t elementSize);
// The same over the file's bytes and the structure text already in memory.
platform::Status loadElementRows(RasqState& state, ElementRows& rows, const std::string& section,
                                 std::int16_t cur, std::int32_t count, std::int32_t tableOffset,
                                 std::int32_t elementSize, const StructureText& text,
                                 formats::ByteReader file);

// --- the grid's rows -------------------------------------------------------------------------

// Rows shown after loading: those nested no deeper than branches2Display.
std::vector<bool> initialRowsShown(const ElementRows& rows, int branches2Display);
// Opens or closes the branch of row r (0-based): closing hides every row below it; opening shows
// its direct children only. Returns true when it closed the branch.
bool toggleBranch(const ElementRows& rows, std::vector<bool>& shown, int r);

// --- protection and closing --------------------------------------------------------------------

inline constexpr const char* ProtectedHeader = "Data rejected";
inline constexpr const char* ProtectedMessage =
    "This element is protected to avoid multiplayer cheating. Changes will get lost.";

// The player ship and the weapons of a file of the main resource file's type may not be changed
// while the multiplayer protection is on. treeLevel is the block of the edited element.
bool elementProtected(const RasqState& state, bool multiplayerProtection, int treeLevel);
// sec(): false (after the "Data rejected" box) when the element is protected.
bool sec(RasqState& state, bool multiplayerProtection, int treeLevel);

enum class CloseStep
{
    Close,    // nothing was edited: close without writing
    Rejected, // protected: the box has been shown; close without writing
    Write,    // automatic saving: write, then close
    Ask,      // ask "Do you want to save changes ...": Yes writes, No closes, Cancel stays
};
CloseStep closeStep(RasqState& state, bool editorChanged, bool multiplayerProtection, int treeLevel,
                    std::string_view disableAutoSave);

// --- the value chooser -----------------------------------------------------------------------

struct ChooserItem
{
    std::string text; // the value, " - " and its description
    std::int32_t tag = 0;
};

// The named values of a setting reference ("file,section"), from Min to Max (16-bit numbers).
std::vector<ChooserItem> chooserItems(RasqState& state, const std::string& expression);
// The entry check: the text is a number whose nearest whole number (halves to even) lies within
// minv to maxv.
bool chooserAccepts(std::string_view text, std::int32_t minv, std::int32_t maxv,
                    std::int32_t& value);

} // namespace corvane::rasq
