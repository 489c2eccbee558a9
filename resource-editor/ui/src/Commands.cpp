/*
 * Holds the editor's command tables and decides which commands a selection allows. The rows give
 * captions, shortcuts and help texts, and a Cmd value is the index into them; the toolbar and web
 * page tables refer to the same values. commandStates works purely from the facts passed in and
 * returns flags, without touching a window. governedBySelection tells a caller which commands
 * those flags speak for.
 */
#include "corvane/rasq/ui/Commands.h"

#include "corvane/rasq/RasqState.h"

#include <vector>

namespace corvane::rasq::ui {

namespace {

using platform::Command;

// In the order of Cmd.
const std::vector<Command>& rows()
{
    // Row order is a contract with the Cmd enumeration: commandId uses the enumerator as an index,
    // so a row inserted or moved here without the same change there gives the following commands
    // wrong ids. Fields not named keep the defaults of Command. The list is built on first use and
    // lives until the program ends, so references and spans into it stay valid.
    static const std::vector<Command> Rows = {
        {.id = "MenuFileNew",
         .caption = "&New",
         .shortcut = "Ctrl+N",
         .tooltip = "Create file",
         .quickHelp = "Creates a new HAM/HXM file"},
        {.id = "MenuFileOpen",
         .caption = "&Open",
         .shortcut = "Ctrl+O",
         .tooltip = "Open file",
         .quickHelp = "Opens an existing HAM/HXM file"},
        {.id = "MenuFileD2HAM", .caption = "Open &DESCENT2.HAM"},
        {.id = "MenuFileSaveTmpl", .caption = "&Save as template"},
        {.id = "MenuFileZezaZuda", .caption = "Open file in &VeveDozi/VAZ"},
        {.id = "MenuFileVornel", .caption = "Open file in Vor&nel"},
        {.id = "MenuFileQuit", .caption = "E&xit"},
        {.id = "MenuElementDetails",
         .caption = "&View Details",
         .shortcut = "F3",
         .tooltip = "View details",
         .quickHelp = "Displays details of the current selection"},
        {.id = "MenuElementAssign", .caption = "A&ssign", .shortcut = "F9"},
        {.id = "MenuElementEdit",
         .caption = "&Edit",
         .shortcut = "F11",
         .tooltip = "Edit element",
         .quickHelp = "Edit the current element"},
        {.id = "MenuElementMEdit",
         .caption = "&Multi-Editor",
         .shortcut = "F12",
         .startsVisible = false},
        {.id = "MenuElementExtract",
         .caption = "E&xtract",
         .shortcut = "F4",
         .tooltip = "Extract element",
         .quickHelp = "Extract the current element"},
        {.id = "MenuElementDelete",
         .caption = "&Delete",
         .shortcut = "F8",
         .tooltip = "Delete element",
         .quickHelp = "Delete the current element"},
        {.id = "MenuElementAddRoot",
         .caption = "&Add...",
         .tooltip = "Add element",
         .quickHelp = "Add a element to the current block"},
        {.id = "MenuElementAdd", .caption = "...&after the last element", .shortcut = "F2"},
        {.id = "MenuElementAddInsert",
         .caption = "...&insert before current element",
         .shortcut = "Shift+F2"},
        {.id = "MenuElementAddReplace",
         .caption = "...&replacing the current element",
         .shortcut = "Ctrl+F2"},
        {.id = "MenuElementImport", .caption = "...i&mporting from DESCENT2.HAM"},
        {.id = "MenuExtrasRefresh", .caption = "&Refresh", .shortcut = "F5"},
        {.id = "MenuExtrasTrellon",
         .caption = "&Open current polygon-model in TRELLON32",
         .tooltip = "Open in Trellon",
         .quickHelp = "Launches Trellon with the current polymodel"},
        {.id = "MenuExtrasGlimra", .caption = "&Open current polygon-model in GLIMRA32"},
        {.id = "MenuExtrasQuib",
         .caption = "&View current polygon-model in Quib",
         .tooltip = "Preview in Quib",
         .quickHelp = "Displays the current polymodel in Quib"},
        {.id = "MenuExtrasOptions", .caption = "Options / &Configuration"},
        {.id = "MenuHelpPathling",
         .caption = "Pathling Help",
         .shortcut = "F1",
         .tooltip = "Pathling Help",
         .quickHelp = "Displays the Pathling Help"},
        {.id = "MenuManual", .caption = "Manual...", .startsVisible = false},
        {.id = "MenuInternetZezaZuda", .caption = "ZIVERIVE32 home page"},
        {.id = "MenuInternetKbart", .caption = "Knowledge base"},
        {.id = "MenuInternetCorvane", .caption = "Corvane home page"},
        {.id = "MenuInternetFAQ", .caption = "Corvane FAQ"},
        {.id = "MenuInternetBugs", .caption = "Corvane known bugs"},
        {.id = "MenuInternetOvnet", .caption = "Ovnet home page"},
        {.id = "MenuInternetFanzor", .caption = "www.descentbb.net"},
        {.id = "MenuHelpAbout", .caption = "About"},
        {.id = "HIcon2", .tooltip = "One level up", .quickHelp = "Ready"},
        {.id = "HIcon8", .tooltip = "Large icons", .quickHelp = "Large Icons View"},
        {.id = "HIcon9", .tooltip = "Small icons", .quickHelp = "Small Icons View"},
        {.id = "HIcon10", .tooltip = "List", .quickHelp = "List View"},
        {.id = "HIcon11", .tooltip = "Details", .quickHelp = "Details View"},
    };
    return Rows;
}

// Pairs each button position with its command. Several commands, such as the web pages, have no
// button.
constexpr ToolbarEntry Toolbar[] = {
    {0, Cmd::FileNew},        {1, Cmd::FileOpen},      {2, Cmd::LevelUp},
    {3, Cmd::ElementDetails}, {4, Cmd::ElementEdit},   {5, Cmd::ElementExtract},
    {6, Cmd::ElementAddRoot}, {7, Cmd::ElementDelete}, {8, Cmd::ViewLargeIcons},
    {9, Cmd::ViewSmallIcons}, {10, Cmd::ViewList},     {11, Cmd::ViewDetails},
    {12, Cmd::ExtrasTrellon}, {13, Cmd::ExtrasQuib},   {14, Cmd::HelpPathling},
};

constexpr WebPage Pages[] = {
    {Cmd::InternetZezaZuda, "https://corvane.example.org/rasqed32/"},
    {Cmd::InternetKbart, "https://corvane.example.org/kbart/"},
    {Cmd::InternetCorvane, "https://corvane.example.org/"},
    {Cmd::InternetFaq, "https://corvane.example.org/faq/"},
    {Cmd::InternetBugs, "https://corvane.example.org/bugs/"},
    {Cmd::InternetOvnet, "https://ovnet.example.org/"},
    {Cmd::InternetFanzor, "https://www.descentbb.net/"},
};

// These are exactly the commands that commandStates can switch on. A command added there belongs
// here as well, and the other way round; listed here alone, it would never be reported as enabled.
constexpr Cmd Governed[] = {
    Cmd::ElementDetails, Cmd::ElementEdit,   Cmd::ElementExtract,   Cmd::ElementDelete,
    Cmd::ElementAddRoot, Cmd::ElementAdd,    Cmd::ElementAddInsert, Cmd::ElementAddReplace,
    Cmd::ElementAssign,  Cmd::ElementImport, Cmd::ExtrasQuib,       Cmd::ExtrasTrellon,
    Cmd::ExtrasGlimra,   Cmd::LevelUp,
};

} // namespace

std::span<const Command> commandRows()
{
    return rows();
}

// Throws std::out_of_range for a value beyond the last row instead of reading past the table.
const std::string& commandId(Cmd c)
{
    return rows().at(static_cast<std::size_t>(c)).id;
}

std::span<const ToolbarEntry> toolbarTable()
{
    return Toolbar;
}

std::span<const WebPage> webPages()
{
    return Pages;
}

// False for commands such as FileNew, which commandStates never switches on. Their flag says
// nothing about the selection, so it must not be used to disable them.
bool governedBySelection(Cmd c)
{
    for (Cmd g : Governed)
        if (g == c)
            return true;
    return false;
}

// Starts from the defaults and only adds permissions, so a kind other than File, Block or Element
// gets at most LevelUp. For example, an element of an HXM file whose block has no count, at tree
// level 2, gets Details, Edit, Extract, Assign and LevelUp, plus the three model viewers if the
// block's extension is POL.
CommandStates commandStates(const SelectionFacts& f)
{
    CommandStates s;
    auto on = [&s](Cmd c) { s.enabled[static_cast<std::size_t>(c)] = true; };
    const bool vhamOrHxm = f.fileKind == KindVham || f.fileKind == KindHxm;
    if (f.kind == "File") {
        on(Cmd::ElementDetails);
    } else if (f.kind == "Block") {
        on(Cmd::ElementDetails);
        // Adding to a block is possible only where it has a count; importing further requires a
        // V-HAM or HXM file.
        if (f.blockHasCount) {
            on(Cmd::ElementAddRoot);
            on(Cmd::ElementAdd);
            if (vhamOrHxm)
                on(Cmd::ElementImport);
        }
    } else if (f.kind == "Element") {
        on(Cmd::ElementDetails);
        on(Cmd::ElementEdit);
        on(Cmd::ElementExtract);
        // Deleting, adding, inserting and replacing all depend on the count, while viewing,
        // editing and extracting above do not.
        if (f.blockHasCount) {
            on(Cmd::ElementDelete);
            on(Cmd::ElementAddRoot);
            on(Cmd::ElementAdd);
            on(Cmd::ElementAddInsert);
            on(Cmd::ElementAddReplace);
            if (vhamOrHxm)
                on(Cmd::ElementImport);
        }
        // Visibility is separate from the enabled flag: in an HXM file the insert command is
        // hidden although it may have been enabled above. For files and blocks the field keeps its
        // default.
        s.insertVisible = f.fileKind == KindHxm ? 0 : 1;
        // The comparison is case-sensitive, so the extension has to arrive in capitals.
        if (f.blockExtension == "POL") {
            on(Cmd::ExtrasQuib);
            on(Cmd::ExtrasTrellon);
            on(Cmd::ExtrasGlimra);
        }
        if (f.fileKind == KindHxm)
            on(Cmd::ElementAssign);
    }
    // The archive's list is the top; a file's block list goes up only to an archive's list.
    if (f.treeLevel == 0) {
        // With one file there is no archive list to return to, so the command stays off; with
        // three files, for example, it is on.
        if (f.fileCount > 1)
            on(Cmd::LevelUp);
    } else if (f.treeLevel != -1) {
        // Level -1 is the archive's list, with nothing above it. Other levels apart from 0 can go
        // up whatever the file count.
        on(Cmd::LevelUp);
    }
    return s;
}

} // namespace corvane::rasq::ui
