// The command table behind the menus and the toolbars: the display toggles (kept in
// glimra32.ini), the view presets, the tools and the Help items with the About box's texts.
#include "corvane/glimra/GlimraWindow.h"

#include "corvane/glimra/ViewNavigation.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerPictures.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/glimra/ViewerWebPages.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/support/About.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

#include <QMenuBar>

namespace corvane::glimra {

void GlimraWindow::AboutFill(support::About& about)
{
    static constexpr std::array<const char*, 4> Thanks = {
        "Everyone who textures robots", "The authors of the open-source Descent engine ports",
        "Those who wrote down the game's file formats", "Every tester who reported a fault"};
    static constexpr support::AboutTexts Texts = {
        {{"GLIMRA32 - the texturing viewer of Corvane",
          "Shows a model with its textures as the game draws them",
          "Texture coordinates of polygons and corners are set here",
          "and written back into the POL file in place.",
          "Model reading and the OpenGL view: the Corvane team",
          "Texture alignment tools: the Corvane team", "Built with Qt and OpenGL"}},
        {{"Toolbar and status pictures: drawn for Corvane",
          "Texture pictures: built from your own game installation",
          "Stand-in tiles: drawn by the viewer when no game is registered",
          "Axis indicator: drawn by the viewer", "Window icon: drawn for Corvane",
          "No picture is taken from another program",
          "The game's textures stay the property of their makers"}},
        {{{"TRELLON32: edits points, polygons, submodels",
           "https://corvane.example.org/trellon32/"},
          {"RASQED32: puts models into resource files", "https://corvane.example.org/rasqed32/"},
          {"QUIB: previews the model from the editors", "https://corvane.example.org/quib/"}}},
        Thanks,
    };
    support::fillAbout(about, Texts);
}

void GlimraWindow::readViewSettings()
{
    const auto flag = [this](const char* key) {
        return ViewFlagFrom(support::ReadIni(settings_.moduleDir, ViewerIniFile, "View", key));
    };
    flags_.ViewIndicator = true;
    flags_.ViewPoints = flag("Points");
    flags_.ViewLines = flag("Lines");
    flags_.ViewTextured = flag("Textured");
}

void GlimraWindow::writeViewFlag(const char* key, bool on)
{
    support::WriteIni(settings_.moduleDir, ViewerIniFile, "View", key, on ? "1" : "0");
}

void GlimraWindow::buildCommands()
{
    using platform::Command;
    std::vector<Command> table = {
        {.id = "mnuFileOpen",
         .caption = "&Open",
         .shortcut = "Ctrl+O",
         .picture = QIcon(mainToolbarPicture(1)),
         .tooltip = "Open Polymodel",
         .quickHelp = "Opens a polygon model (POL file)",
         .action = [this] { FileOpen(); }},
        {.id = "mnuSave",
         .caption = "&Save",
         .picture = QIcon(mainToolbarPicture(2)),
         .tooltip = "Save Polymodel",
         .quickHelp = "Writes the changed textures and coordinates into the POL file",
         .enabled = [this] { return m_.FileLoaded; },
         .action = [this] { Save(); }},
        {.id = "mnuFileClose", .caption = "&Close", .startsEnabled = false, .startsVisible = false},
        {.id = "mnuFileExit", .caption = "E&xit", .action = [this] { close(); }},
        {.id = "mnuViewStatusBar", .caption = "Status &Bar", .checked = [] { return true; }},
        {.id = "mnuViewRefresh",
         .caption = "&Refresh",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuViewOptions",
         .caption = "&Options...",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuIndicator",
         .caption = "Indicator",
         .shortcut = "F5",
         .picture = QIcon(mainToolbarPicture(7)),
         .tooltip = "Indicator",
         .quickHelp = "Shows or hides the axis indicator",
         .checked = [this] { return flags_.ViewIndicator; },
         .action = [this] { ToggleDisplay(7); }},
        {.id = "mnuPoints",
         .caption = "Points",
         .shortcut = "F6",
         .picture = QIcon(mainToolbarPicture(8)),
         .tooltip = "Points",
         .quickHelp = "Shows or hides the model's points",
         .checked = [this] { return flags_.ViewPoints; },
         .action = [this] { ToggleDisplay(8); }},
        {.id = "mnuLines",
         .caption = "Lines",
         .shortcut = "F7",
         .picture = QIcon(mainToolbarPicture(9)),
         .tooltip = "Wire Frame",
         .quickHelp = "Shows or hides the polygons' outlines",
         .checked = [this] { return flags_.ViewLines; },
         .action = [this] { ToggleDisplay(9); }},
        {.id = "mnuTextured",
         .caption = "Textured",
         .shortcut = "F8",
         .picture = QIcon(mainToolbarPicture(10)),
         .tooltip = "Textured View",
         .quickHelp = "Shows or hides the filled, textured polygons",
         .checked = [this] { return flags_.ViewTextured; },
         .action = [this] { ToggleDisplay(10); }},
        {.id = "mnuBackground",
         .caption = "Background",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuSelTexture",
         .caption = "Select Texture",
         .picture = QIcon(mainToolbarPicture(3)),
         .tooltip = "Select Texture",
         .quickHelp = "Chooses the texture of the current or the marked polygons",
         .action = [this] { SelectTexture(); }},
        {.id = "mnuTexMap",
         .caption = "Texture Map",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuTextureAlign",
         .caption = "Texture Alignment",
         .picture = QIcon(mainToolbarPicture(5)),
         .tooltip = "Alignment Display",
         .quickHelp = "Shows the current polygon's corners on its texture",
         .checked = [this] { return m_.BrowserMode == 3; },
         .action = [this] { TextureAlignment(); }},
        {.id = "mnuHelpContents",
         .caption = "&Contents",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuHelpSearch",
         .caption = "&Search For Help On...",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuHelpAbout",
         .caption = "&About Glimra...",
         .action = [this] { support::ShowAbout(ctx_, AboutFill, this); }},
    };
    for (const auto& page : ViewerWebPages) {
        const std::string address = page.address;
        table.push_back({.id = page.id, .caption = page.caption, .action = [this, address] {
                             // The shell's open: the outcome is not examined.
                             ShowViewerStatus("Launching browser", 0);
                             support::OpenDocument(address);
                             ShowViewerStatus("", 0);
                         }});
    }
    for (const auto& p : ViewPresets) {
        const int index = p.index;
        table.push_back(
            {.id = "mnuViewOrient" + std::to_string(index),
             .caption = p.caption,
             .picture = QIcon(mainToolbarPicture(index)),
             .tooltip = index == 11 ? "Front VIew" : p.caption,
             .quickHelp = std::string("Turns the model to the ") + p.caption,
             .checked = [this, index] { return MatchingPreset(m_.ViewRotX, m_.ViewRotY) == index; },
             .action = [this, index] { ShowPreset(index); }});
    }
    for (const auto& t : WholeTextureTools) {
        const int index = t.index;
        table.push_back({.id = t.id,
                         .picture = QIcon(wholeTexturePicture(index)),
                         .tooltip = t.tooltip,
                         .quickHelp = t.quickHelp,
                         .action = [this, index] { WholeTextureBar(index); }});
    }
    // The point bar shows with the alignment mode (showCornerTools).
    for (const auto& t : PointTools) {
        const int index = t.index;
        table.push_back({.id = t.id,
                         .picture = QIcon(pointPicture(index)),
                         .tooltip = t.tooltip,
                         .quickHelp = t.quickHelp,
                         .action = [this, index] { PointBar(index); },
                         .startsEnabled = false,
                         .startsVisible = false});
    }
    commands = new platform::CommandTable(this, std::move(table));
    using platform::item;
    using platform::menu;
    using platform::separator;
    std::vector<platform::MenuEntry> views;
    for (const auto& p : ViewPresets)
        views.push_back(item("mnuViewOrient" + std::to_string(p.index)));
    commands->fillMenuBar(
        *menuBar(), {menu("mnuFile", "&File",
                          {item("mnuFileOpen"), item("mnuSave"), item("mnuFileClose"),
                           separator("mnuFileBar5"), item("mnuFileExit")}),
                     platform::hiddenMenu("mnuInterface", "&Interface",
                                          {item("mnuViewStatusBar"), separator("mnuViewBar2"),
                                           item("mnuViewRefresh"), item("mnuViewOptions")}),
                     menu("mnuDisplay", "&Display",
                          {item("mnuIndicator"), item("mnuPoints"), item("mnuLines"),
                           item("mnuTextured"), item("mnuBackground")}),
                     menu("mnuTools", "&Tools",
                          {item("mnuSelTexture"), item("mnuTexMap"), item("mnuTextureAlign")}),
                     menu("mnuView", "&View", views),
                     menu("mnuhelp", "&Help",
                          {item("mnuHelpContents"), item("mnuHelpSearch"),
                           menu("mnuInternet", "Internet",
                                {item("mnuGlimraweb"), item("mnuKbart"), separator("mnuhelpbar3"),
                                 item("mnuCorvane"), item("mnuCvFAQ"), item("mnubugfix"),
                                 separator("mnuhelpbar4"), item("mnuOvnet"),
                                 separator("mnuhelpbar2"), item("mnuFanzor")}),
                           separator("mnuHelpBar1"), item("mnuHelpAbout")})});
}

void GlimraWindow::UpdateButtons()
{
    commands->refresh();
}

void GlimraWindow::ToggleDisplay(int icon)
{
    bool* field = icon == 7   ? &flags_.ViewIndicator
                  : icon == 8 ? &flags_.ViewPoints
                  : icon == 9 ? &flags_.ViewLines
                              : &flags_.ViewTextured;
    *field = !*field;
    if (icon == 10 && *field)
        reloadTextures();
    RenderAll();
    const char* keys[4] = {nullptr, "Points", "Lines", "Textured"};
    if (icon >= 8 && icon <= 10)
        writeViewFlag(keys[icon - 7], *field);
}

void GlimraWindow::ShowPreset(int index)
{
    if (!ApplyViewPreset(m_, index))
        return;
    if (glView)
        glView->RedrawView();
    UpdateButtons();
    ShowAngles();
}

void GlimraWindow::TextureAlignment()
{
    // The corner list opens even without polygons; the window and the corner tools need one, and
    // closing the window returns to the polygon list.
    m_.BrowserMode = 3;
    InitBrowser();
    ViewerShowAlignmentView(*this);
    commands->refresh();
}

} // namespace corvane::glimra
