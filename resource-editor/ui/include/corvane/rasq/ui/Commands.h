#pragma once
// The explorer's commands: every command's row of the command table and its toolbar button.
// The menus, the toolbar and the right-click menu are filled from the table; which commands are
// enabled is decided by commandStates (the enable table of the command state) and refreshed in
// one place by the window.
#include "corvane/platform/CommandTable.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace corvane::rasq::ui {

enum class Cmd : int
{
    FileNew,
    FileOpen,
    FileD2Ham,
    FileSaveTmpl,
    FileZezaZuda,
    FileVornel,
    FileQuit,
    ElementDetails,
    ElementAssign,
    ElementEdit,
    ElementMEdit,
    ElementExtract,
    ElementDelete,
    ElementAddRoot,
    ElementAdd,
    ElementAddInsert,
    ElementAddReplace,
    ElementImport,
    ExtrasRefresh,
    ExtrasTrellon,
    ExtrasGlimra,
    ExtrasQuib,
    ExtrasOptions,
    HelpPathling,
    Manual,
    InternetZezaZuda,
    InternetKbart,
    InternetCorvane,
    InternetFaq,
    InternetBugs,
    InternetOvnet,
    InternetFanzor,
    HelpAbout,
    LevelUp,        // toolbar button 2 only
    ViewLargeIcons, // toolbar buttons 8 to 11
    ViewSmallIcons,
    ViewList,
    ViewDetails,
    Count
};
inline constexpr int CommandCount = static_cast<int>(Cmd::Count);

// The commands' rows in the order of Cmd: control name, caption, shortcut, and for a toolbar
// button its tooltip and the quick help the status bar shows while the pointer is over the
// button or the menu item. The window adds the enabled rules and the actions.
std::span<const platform::Command> commandRows();
// The command's control name ("MenuFileNew"; "HIcon2" for a toolbar-only command).
const std::string& commandId(Cmd c);

// The fifteen toolbar buttons and the command each calls.
struct ToolbarEntry
{
    int index;
    Cmd command;
};
std::span<const ToolbarEntry> toolbarTable();

// The Help menu's Internet items and the page each opens.
struct WebPage
{
    Cmd command;
    const char* address;
};
std::span<const WebPage> webPages();

// The preview menu ISO_Color: its four switches (in the order of the support library's
// PreviewFlags), the backgrounds by colour index and the texture sets by set index.
struct PreviewMenuItem
{
    const char* name;
    const char* caption;
};
inline constexpr std::array<PreviewMenuItem, 4> PreviewFlagItems = {{
    {"MenuISOLinePoly", "Line/Poly"},
    {"MenuISOSize2Poly", "Size2Poly"},
    {"MenuISOCullFace", "Cull Face"},
    {"MenuISOColor", "Textured"},
}};
inline constexpr std::array<const char*, 8> PreviewBackgrounds = {
    "Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Yellow", "White"};
inline constexpr std::array<const char*, 6> PreviewTextureSets = {"GroupA", "Water",  "Fire",
                                                                  "Ice",    "Alien1", "Alien2"};
// The two buttons of the preview strip (PIcon 0 and 1).
struct PreviewButton
{
    int index;
    const char* toolTip;
    const char* quickHelp;
};
inline constexpr std::array<PreviewButton, 2> PreviewButtons = {{
    {0, "Preview Menu", "Opens the Preview Menu"},
    {1, "Spin", "Preview Spin"},
}};

// What the enable table needs to know of the selection and the open file.
struct SelectionFacts
{
    std::string kind;           // SelectionKind passed to UpdateCommands
    std::int16_t fileKind = 0;  // Kind of the open file (0 none)
    std::string blockExtension; // Extension of the block the selection belongs to
    bool blockHasCount = true;  // that block has a count (CountOffset is not -1)
    std::int16_t treeLevel = 0;
    std::int16_t fileCount = 0;
};

// The commands the selection governs and their states.
struct CommandStates
{
    std::array<bool, CommandCount> enabled{};
    // The insert item's visibility: set for an element selection, unchanged (nullopt) otherwise.
    int insertVisible = -1; // -1 unchanged, 0 hidden, 1 visible
    bool enabledOf(Cmd c) const { return enabled[static_cast<std::size_t>(c)]; }
};

// True for the commands whose state UpdateCommands decides; the others stay as they are.
bool governedBySelection(Cmd c);

// The enable table. Element commands that change a block's element count stay off for blocks
// without a count of their own (the player ship, a marker).
CommandStates commandStates(const SelectionFacts& facts);

} // namespace corvane::rasq::ui
