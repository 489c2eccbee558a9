#include "corvane/rasq/ui/Commands.h"

#include "corvane/rasq/RasqState.h"

namespace corvane::rasq::ui {

namespace {

constexpr const char* Site = "https://corvane.example.org/";

// In menu order; an item's separatorBefore names the separator line drawn above it.
constexpr CommandEntry Table[] = {
    {Cmd::FileNew, "MenuFileNew", Menu::File, "&New", "Ctrl+N", 0, "MenuRNew", "New file", false,
     "", ""},
    {Cmd::FileOpen, "MenuFileOpen", Menu::File, "&Open", "Ctrl+O", 1, "MenuROpen", "Open", false,
     "", ""},
    {Cmd::FileD2Ham, "MenuFileD2HAM", Menu::File, "Open &DESCENT2.HAM", "", -1, "", "", false, "",
     ""},
    {Cmd::FileSaveTmpl, "MenuFileSaveTmpl", Menu::File, "&Save as template", "", -1, "", "", false,
     "", ""},
    {Cmd::FileZezaZuda, "MenuFileZezaZuda", Menu::File, "Open file in &VeveDozi/VAZ", "", -1,
     "MenuRZezaZuda", "Open in VEVEDOZI/VAZ", false, "MenuFileBlank1", ""},
    {Cmd::FileVornel, "MenuFileVornel", Menu::File, "Open file in Vor&nel", "", -1, "MenuRVornel",
     "Open in Vornel", false, "", ""},
    {Cmd::FileQuit, "MenuFileQuit", Menu::File, "E&xit", "", -1, "", "", false, "MenuFileBlank2",
     ""},
    {Cmd::ElementDetails, "MenuElementDetails", Menu::Element, "&View Details", "F3", 3,
     "MenuRDetails", "Details", false, "", ""},
    {Cmd::ElementAssign, "MenuElementAssign", Menu::Element, "A&ssign", "F9", -1, "MenuRAssign",
     "Assign", false, "", ""},
    {Cmd::ElementEdit, "MenuElementEdit", Menu::Element, "&Edit", "F11", 4, "MenuREdit", "Edit",
     false, "", ""},
    {Cmd::ElementMEdit, "MenuElementMEdit", Menu::Element, "&Multi-Editor", "F12", -1, "", "", true,
     "", ""},
    {Cmd::ElementExtract, "MenuElementExtract", Menu::Element, "E&xtract", "F4", 5, "MenuRExtract",
     "Extract", false, "", ""},
    {Cmd::ElementDelete, "MenuElementDelete", Menu::Element, "&Delete", "F8", 7, "MenuRDelete",
     "Delete", false, "", ""},
    {Cmd::ElementAddRoot, "MenuElementAddRoot", Menu::Element, "&Add...", "", 6, "", "", false, "",
     ""},
    {Cmd::ElementAdd, "MenuElementAdd", Menu::ElementAdd, "...&after the last element", "F2", -1,
     "MenuRAdd", "Add", false, "", ""},
    {Cmd::ElementAddInsert, "MenuElementAddInsert", Menu::ElementAdd,
     "...&insert before current element", "Shift+F2", -1, "MenuRAddInsert", "Insert", false, "",
     ""},
    {Cmd::ElementAddReplace, "MenuElementAddReplace", Menu::ElementAdd,
     "...&replacing the current element", "Ctrl+F2", -1, "MenuRAddReplace", "Replace", false, "",
     ""},
    {Cmd::ElementImport, "MenuElementImport", Menu::ElementAdd, "...i&mporting from DESCENT2.HAM",
     "", -1, "MenuRImport", "Import", false, "", ""},
    {Cmd::ExtrasRefresh, "MenuExtrasRefresh", Menu::Extras, "&Refresh", "F5", -1, "", "", false, "",
     ""},
    {Cmd::ExtrasTrellon, "MenuExtrasTrellon", Menu::Extras,
     "&Open current polygon-model in TRELLON32", "", 12, "MenuRTrellon", "Open in TRELLON32", false,
     "MenuExtrasBlank0", ""},
    {Cmd::ExtrasGlimra, "MenuExtrasGlimra", Menu::Extras, "&Open current polygon-model in GLIMRA32",
     "", -1, "MenuRGlimra", "Open in GLIMRA32", false, "", ""},
    {Cmd::ExtrasQuib, "MenuExtrasQuib", Menu::Extras, "&View current polygon-model in Quib", "", 13,
     "MenuRQuib", "View in Quib", false, "", ""},
    {Cmd::ExtrasOptions, "MenuExtrasOptions", Menu::Extras, "Options / &Configuration", "", -1, "",
     "", false, "MenuExtrasBlank1", ""},
    {Cmd::HelpPathling, "MenuHelpPathling", Menu::Help, "Pathling Help", "F1", 14, "", "", false,
     "", ""},
    {Cmd::Manual, "MenuManual", Menu::Help, "Manual...", "", -1, "", "", true, "", ""},
    {Cmd::InternetZezaZuda, "MenuInternetZezaZuda", Menu::Internet, "ZIVERIVE32 home page", "", -1,
     "", "", false, "", "https://corvane.example.org/rasqed32/"},
    {Cmd::InternetKbart, "MenuInternetKbart", Menu::Internet, "Knowledge base", "", -1, "", "",
     false, "", "https://corvane.example.org/kbart/"},
    {Cmd::InternetCorvane, "MenuInternetCorvane", Menu::Internet, "Corvane home page", "", -1, "",
     "", false, "MenuInternetBlank2", Site},
    {Cmd::InternetFaq, "MenuInternetFAQ", Menu::Internet, "Corvane FAQ", "", -1, "", "", false, "",
     "https://corvane.example.org/faq/"},
    {Cmd::InternetBugs, "MenuInternetBugs", Menu::Internet, "Corvane known bugs", "", -1, "", "",
     false, "", "https://corvane.example.org/bugs/"},
    {Cmd::InternetOvnet, "MenuInternetOvnet", Menu::Internet, "Ovnet home page", "", -1, "", "",
     false, "MenuInternetBlank3", "https://ovnet.example.org/"},
    {Cmd::InternetFanzor, "MenuInternetFanzor", Menu::Internet, "www.descentbb.net", "", -1, "", "",
     false, "MenuInternetBlank1", "https://www.descentbb.net/"},
    {Cmd::HelpAbout, "MenuHelpAbout", Menu::Help, "About", "", -1, "", "", false, "MenuHelpBlank1",
     ""},
    {Cmd::LevelUp, "", Menu::None, "", "", 2, "", "", false, "", ""},
    {Cmd::ViewLargeIcons, "", Menu::None, "", "", 8, "", "", false, "", ""},
    {Cmd::ViewSmallIcons, "", Menu::None, "", "", 9, "", "", false, "", ""},
    {Cmd::ViewList, "", Menu::None, "", "", 10, "", "", false, "", ""},
    {Cmd::ViewDetails, "", Menu::None, "", "", 11, "", "", false, "", ""},
};
static_assert(std::size(Table) == CommandCount);

constexpr ToolbarEntry Toolbar[] = {
    {0, "Create file", "Creates a new HAM/HXM file", Cmd::FileNew},
    {1, "Open file", "Opens an existing HAM/HXM file", Cmd::FileOpen},
    {2, "One level up", "Ready", Cmd::LevelUp},
    {3, "View details", "Displays details of the current selection", Cmd::ElementDetails},
    {4, "Edit element", "Edit the current element", Cmd::ElementEdit},
    {5, "Extract element", "Extract the current element", Cmd::ElementExtract},
    {6, "Add element", "Add a element to the current block", Cmd::ElementAddRoot},
    {7, "Delete element", "Delete the current element", Cmd::ElementDelete},
    {8, "Large icons", "Large Icons View", Cmd::ViewLargeIcons},
    {9, "Small icons", "Small Icons View", Cmd::ViewSmallIcons},
    {10, "List", "List View", Cmd::ViewList},
    {11, "Details", "Details View", Cmd::ViewDetails},
    {12, "Open in Trellon", "Launches Trellon with the current polymodel", Cmd::ExtrasTrellon},
    {13, "Preview in Quib", "Displays the current polymodel in Quib", Cmd::ExtrasQuib},
    {14, "Pathling Help", "Displays the Pathling Help", Cmd::HelpPathling},
};

constexpr PopupEntry Popup[] = {
    {Cmd::ElementDetails, nullptr},    {Cmd::ElementAssign, nullptr},
    {Cmd::ElementEdit, nullptr},       {Cmd::ElementExtract, nullptr},
    {Cmd::ElementDelete, nullptr},     {Cmd::Count, "MenuRBlank0"},
    {Cmd::ElementAdd, nullptr},        {Cmd::ElementAddInsert, nullptr},
    {Cmd::ElementAddReplace, nullptr}, {Cmd::ElementImport, nullptr},
    {Cmd::Count, "MenuRBlank1"},       {Cmd::ExtrasTrellon, nullptr},
    {Cmd::ExtrasGlimra, nullptr},      {Cmd::ExtrasQuib, nullptr},
    {Cmd::FileZezaZuda, nullptr},      {Cmd::FileVornel, nullptr},
    {Cmd::Count, "MenuRBlank2"},       {Cmd::FileNew, nullptr},
    {Cmd::FileOpen, nullptr},
};

constexpr Cmd Governed[] = {
    Cmd::ElementDetails, Cmd::ElementEdit,   Cmd::ElementExtract,   Cmd::ElementDelete,
    Cmd::ElementAddRoot, Cmd::ElementAdd,    Cmd::ElementAddInsert, Cmd::ElementAddReplace,
    Cmd::ElementAssign,  Cmd::ElementImport, Cmd::ExtrasQuib,       Cmd::ExtrasTrellon,
    Cmd::ExtrasGlimra,   Cmd::LevelUp,
};

} // namespace

std::span<const CommandEntry> commandTable()
{
    return Table;
}

const CommandEntry& commandEntry(Cmd id)
{
    return Table[static_cast<std::size_t>(id)];
}

std::span<const ToolbarEntry> toolbarTable()
{
    return Toolbar;
}

std::span<const PopupEntry> popupOrder()
{
    return Popup;
}

bool governedBySelection(Cmd c)
{
    for (Cmd g : Governed)
        if (g == c)
            return true;
    return false;
}

CommandStates commandStates(const SelectionFacts& f)
{
    CommandStates s;
    auto on = [&s](Cmd c) { s.enabled[static_cast<std::size_t>(c)] = true; };
    const bool vhamOrHxm = f.fileKind == KindVham || f.fileKind == KindHxm;
    if (f.kind == "File") {
        on(Cmd::ElementDetails);
    } else if (f.kind == "Block") {
        on(Cmd::ElementDetails);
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
        if (f.blockHasCount) {
            on(Cmd::ElementDelete);
            on(Cmd::ElementAddRoot);
            on(Cmd::ElementAdd);
            on(Cmd::ElementAddInsert);
            on(Cmd::ElementAddReplace);
            if (vhamOrHxm)
                on(Cmd::ElementImport);
        }
        s.insertVisible = f.fileKind == KindHxm ? 0 : 1;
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
        if (f.fileCount > 1)
            on(Cmd::LevelUp);
    } else if (f.treeLevel != -1) {
        on(Cmd::LevelUp);
    }
    return s;
}

} // namespace corvane::rasq::ui
