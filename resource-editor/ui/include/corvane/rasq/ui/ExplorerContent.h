#pragma once
// What the explorer's tree and list show, read from the engine's tables as plain rows, so the
// window only copies them into its controls and the texts are tested without a window.
#include "corvane/rasq/RasqState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::rasq::ui {

// Picture 17 of the tree's and the block lists' image lists: a resource file.
inline constexpr int FilePicture = 17;

struct TreeNode
{
    std::string key;
    std::string parentKey; // empty for a top-level node
    std::string text;
    int picture = 0;       // 1..16 a block group, 17 a file
    bool scrollTo = false; // scrolled into view when added (expands its parents)
};

// Steps 4 to 8 of the tree rebuild: parses every file of the file table in turn and returns the
// nodes in the order they are added; afterwards CurrentFile is the remembered one (1 when it
// was 0) and its tables are the current ones.
std::vector<TreeNode> buildTreeNodes(RasqState& state, std::int16_t rememberedFile);

struct ListColumn
{
    std::string caption;
    int widthTwips = 0;
};

struct ListRow
{
    std::string text;
    std::vector<std::string> cells; // the columns after the first
    int picture = 0;                // index into the list's image list (1-based), 0 none
};

std::vector<ListColumn> standardColumns();
std::vector<ListColumn> robotsColumns();
std::vector<ListColumn> othersColumns();
std::vector<ListColumn> errorsColumns();

// The archive's resource files (code -1).
std::vector<ListRow> archiveRows(const RasqState& state);
// The blocks of the file parsed last (code 0 and -99).
std::vector<ListRow> fileBlockRows(const RasqState& state);
// The elements of block (1-based); their pictures are 1 + min(i, 255).
std::vector<ListRow> blockElementRows(const RasqState& state, int block);
// The game numbers of the first min(Count, 256) elements of block, for the element pictures.
std::vector<std::int16_t> elementPictureNumbers(const RasqState& state, int block);

// The analysis lists of an HXM file. The robots list reads two weapon bytes per robot from the
// file; a byte it cannot read leaves its cell empty.
std::vector<ListRow> replacedRobotRows(const RasqState& state);
std::vector<ListRow> otherModelRows(const RasqState& state);
std::vector<ListRow> errorRows(RasqState& state);

// One row of a property sheet: caption and value label; an empty caption and name is a gap.
struct SheetRow
{
    std::string caption;
    std::string valueName; // the value label's control name
    std::string value;
};

struct PropertySheet
{
    std::string title;  // the window caption
    std::string header; // LabelHeader
    bool picture = false;
    std::vector<SheetRow> rows;
};

PropertySheet fileSheet(const RasqState& state);
// block: the block number the "Block" selection stored.
PropertySheet blockSheet(const RasqState& state, int block);
PropertySheet elementSheet(const RasqState& state, int block, int element);

} // namespace corvane::rasq::ui
