#pragma once
// The explorer's command table: every command with its control name, caption, shortcut, toolbar
// button and right-click twin. The menus, the toolbar and the right-click menu are filled from
// it; which commands are enabled is decided by commandStates (the enable table of the command
// state) and refreshed in one place by the window.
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

enum class Menu
{
    None, // toolbar only
    File,
    Element,
    ElementAdd, // the "&Add..." submenu
    Extras,
    Help,
    Internet,
};

struct CommandEntry
{
    Cmd id;
    const char* name; // the menu item's control name ("MenuFileNew")
    Menu menu;
    const char* caption;   // as the menu shows it, "&" before the access letter
    const char* shortcut;  // QKeySequence text, empty for none
    int toolbar;           // HIcon index, -1 for none
    const char* popupName; // the right-click twin's control name, empty for none
    const char* popupCaption;
    bool hidden;                 // created invisible and never shown
    const char* separatorBefore; // the separator line standing before the item, empty for none
    const char* address;         // the page an Internet item opens
};

std::span<const CommandEntry> commandTable();
const CommandEntry& commandEntry(Cmd id);

// The fifteen toolbar buttons: tooltip and the quick help the status bar shows while the mouse
// is over the button.
struct ToolbarEntry
{
    int index;
    const char* toolTip;
    const char* quickHelp;
    Cmd command;
};
std::span<const ToolbarEntry> toolbarTable();

// The right-click menu's items in order; Cmd::Count marks the three separators.
struct PopupEntry
{
    Cmd command;
    const char* separatorName; // for separators
};
std::span<const PopupEntry> popupOrder();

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
inline constexpr std::array<ToolbarEntry, 2> PreviewButtons = {{
    {0, "Preview Menu", "Opens the Preview Menu", Cmd::Count},
    {1, "Spin", "Preview Spin", Cmd::Count},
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
