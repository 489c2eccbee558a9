/*
 * Turns the main window's menus into working commands: buildMenuTree makes a list of commands and
 * a bar tree that refers to them by id, and createCommands hands both to a CommandTable. Many
 * actions pass the form's model tables to one engine function; others call the form or a click
 * function further down. The preview check marks make a round trip: after a click, ISOInitMenu
 * reads them again into the form's state and refreshes the table. The last part marks and unmarks
 * points and polygons and wires the rotate and scale buttons, which must already exist by then.
 */
#include "corvane/trellon/ui/MenuCommands.h"

#include "corvane/model/Construction.h"
#include "corvane/model/Marking.h"
#include "corvane/model/ModelTables.h"
#include "corvane/model/ModelViews.h"
#include "corvane/model/PasteBuffer.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/model/TextureTools.h"
#include "corvane/model/Transforms.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/About.h"
#include "corvane/support/Procedures.h"
#include "corvane/trellon/ui/PrefForm.h"
#include "corvane/trellon/ui/PreviewRemote.h"
#include "corvane/trellon/ui/SmallCommands.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>

namespace corvane::trellon::ui {

namespace {

constexpr const char* NeedPolygon = "Need at least one polygon for this function.";

using platform::Command;
using platform::hiddenMenu;
using platform::item;
using platform::menu;
using platform::separator;

// An item that calls one engine operation.
Command engine(ZoltMainForm& form, const char* id, const char* caption, const char* shortcut,
               void (*op)(model::ModelTables&))
{
    // form.m() is called when the item is chosen, not while the menu is built. The lambda keeps a
    // reference to the form, so the form must outlive the command; op is a plain function pointer
    // and is copied.
    return {.id = id, .caption = caption, .shortcut = shortcut, .action = [&form, op] {
                op(form.m());
            }};
}

// A design item without a handler: hidden, and with it its shortcut.
Command hidden(const char* id, const char* caption, const char* shortcut = "")
{
    return {.id = id, .caption = caption, .shortcut = shortcut, .startsVisible = false};
}

// The editor's page of the About box.
// The editor's credits routine (FillAboutLists).
void fillAbout(support::About& about)
{
    static constexpr std::array<const char*, 4> Thanks = {
        "Everyone who builds robots for Descent 2",
        "The authors of the open-source Descent engine ports",
        "Those who wrote down the game's file formats", "Every tester who reported a fault"};
    static constexpr support::AboutTexts Texts = {
        {{"TRELLON32 - the polygon-model editor of Corvane",
          "Points, polygons, submodels and their textures",
          "POL reading and writing: the Corvane team", "Views and editing tools: the Corvane team",
          "Texture mapping: the Corvane team", "", "Built with Qt"}},
        {{"Toolbar pictures: drawn for Corvane", "Splash picture: drawn for Corvane",
          "Texture pictures: built from your own game installation", "", "", "",
          "The game's textures stay the property of their makers"}},
        {{{"RASQED32: puts models into resource files", "https://corvane.example.org/rasqed32/"},
          {"GLIMRA32: textures your models", "https://corvane.example.org/glimra32/"},
          {"QUIB: previews the model", "https://corvane.example.org/quib/"}}},
        Thanks,
    };
    support::fillAbout(about, Texts);
}

} // namespace

// The position is the page number given to OpenWebPage. WebIds in buildMenuTree runs in the same
// order, and the separators of the Internet menu are placed by the same index, so a new page means
// changing all of them together.
const std::array<const char*, 8> InternetCaptions = {
    "Trellon website", "Trellon tutorial",     "Knowledge Base Project", "Corvane website",
    "Corvane FAQ",     "Corvane - Known Bugs", "The Makers' Team",       "Descent 2 Fan Site"};

// Fills the commands first and then the bar. The two are joined by id strings alone, which the
// compiler cannot check: a new item needs an entry in both lists with exactly the same spelling.
// The actions hold a pointer to the form, so the tree is of use just as long as that form lives.
MenuTree buildMenuTree(ZoltMainForm& form)
{
    // The lambdas copy this pointer, so they do not depend on the locals of this function, which
    // are gone by the time an item is chosen.
    auto* f = &form;
    MenuTree t;
    auto& c = t.commands;
    // File
    c.push_back({.id = "MenuFileNew", .caption = "&New", .action = [f] { f->FileNew(); }});
    c.push_back({.id = "MenuFileOpen", .caption = "&Open ", .action = [f] { f->FileOpen(); }});
    c.push_back({.id = "MenuFileSave", .caption = "&Save", .shortcut = "Ctrl+Q", .action = [f] {
                     f->FileSave();
                 }});
    c.push_back({.id = "MenuFileSaveAs", .caption = "Save &As", .shortcut = "F12", .action = [f] {
                     f->FileSaveAs();
                 }});
    // Hidden items stay in the command list because the bar below still names their ids.
    c.push_back(hidden("MenuFileSaveWithBSP", "Save with &BSP"));
    c.push_back(
        {.id = "MenuFilePreview", .caption = "&Preview in Quib", .shortcut = "F11", .action = [f] {
             f->PreviewInViewer();
         }});
    // Going through close() sends the window a close event, so leaving by the menu takes the same
    // path as closing the window and can be refused there.
    c.push_back({.id = "MenuFileExit", .caption = "E&xit", .action = [f] { f->close(); }});
    // Edit
    c.push_back(engine(form, "MenuEditPolygonInsert", "Insert &Polygon [Shift+Ins]", "",
                       model::InsertPolygon));
    // A key in square brackets, here and in the mark menu, is part of the caption. The shortcut
    // argument is empty, so the menu itself does not claim that key.
    c.push_back(engine(form, "MenuEditPolygonDelete", "Delete P&olygons [Shift+Del]", "",
                       model::DeletePolygons));
    c.push_back(engine(form, "MenuEditPointInsert", "&Insert Point [Ins]", "", model::InsertPoint));
    c.push_back(
        engine(form, "MenuEditPointDelete", "&Delete Points [Del]", "", model::DeletePoints));
    c.push_back({.id = "CopyPointsMenu",
                 .caption = "Cop&y Marked Points",
                 .shortcut = "Ctrl+C",
                 .action = [f] { CopyPointsMenu_Click(*f); }});
    c.push_back({.id = "CopyPolyMenu",
                 .caption = "&Copy Polygons and Points",
                 .shortcut = "Ctrl+G",
                 .action = [f] { CopyPolyMenu_Click(*f); }});
    // Ctrl+X, Ctrl+Y and Ctrl+Z, commonly cut, redo and undo, are mirror pastes here, and so are
    // not free for other commands.
    c.push_back(engine(form, "MenuEditPasteMirrorX", "Mirror &X", "Ctrl+X", model::PasteMirrorX));
    c.push_back(engine(form, "MenuEditPasteMirrorY", "Mirror &Y", "Ctrl+Y", model::PasteMirrorY));
    c.push_back(engine(form, "MenuEditPasteMirrorZ", "Mirror &Z", "Ctrl+Z", model::PasteMirrorZ));
    c.push_back(
        engine(form, "MenuEditPasteNormalOffset", "&Offset", "Ctrl+T", model::PasteAtOffset));
    c.push_back(engine(form, "MenuEditPasteNormalOrigin", "&At the Origin", "Ctrl+D",
                       model::PasteAtOrigin));
    static constexpr std::array<const char*, 3> Dec = {"Decrease X", "Decrease Y", "Decrease Z"};
    static constexpr std::array<const char*, 3> Inc = {"Increase X ", "Increase Y", "Increase Z"};
    // The axis runs from 1 to 3 and is turned into a zero-based index for the captions. For axis =
    // 2 the ids are MenuEditMoveDec(2) and MenuEditMoveInc(2), the captions end in Y, and
    // MovePoints gets 2 with -1 or 1. The lambdas copy the axis, since the loop variable does not
    // last.
    for (int axis = 1; axis <= 3; ++axis) {
        const auto a = static_cast<std::size_t>(axis - 1);
        c.push_back({.id = platform::arrayName("MenuEditMoveDec", axis),
                     .caption = Dec[a],
                     .action = [f, axis] { model::MovePoints(f->m(), axis, -1); }});
        c.push_back({.id = platform::arrayName("MenuEditMoveInc", axis),
                     .caption = Inc[a],
                     .action = [f, axis] { model::MovePoints(f->m(), axis, 1); }});
    }
    // View
    c.push_back(
        engine(form, "UnHidePolyMenu", "U&nHide All Polygons", "Ctrl+F1", model::UnhidePolygons));
    c.push_back(engine(form, "HidePolyDarkMenu", "&Darken Marked Polygons", "Ctrl+F2",
                       model::DarkenPolygons));
    c.push_back(
        engine(form, "HidePolygonsMenu", "H&ide Marked Polygons", "Ctrl+F3", model::HidePolygons));
    c.push_back(
        engine(form, "UnHidePointMenu", "&UnHide All Points", "Ctrl+F4", model::UnhidePoints));
    c.push_back(
        engine(form, "HidePointsMenu", "&Hide Marked Points", "Ctrl+F5", model::HidePoints));
    c.push_back(hidden("ShowCrossedMenu", "&Show Marked Polygons as Crossed"));
    static constexpr std::array<const char*, 4> ViewCaptions = {"X&Y View", "&XZ View", "&ZY View",
                                                                "&Isometric View"};
    // The key is F(i + 4): i = 1 gives F5 and i = 4 gives F8. F9 belongs to the texture alignment
    // item that follows, so a fifth view could not simply extend the loop.
    for (int i = 1; i <= 4; ++i)
        // These items choose no view: the view icons do. They only hand the focus back.
        c.push_back({.id = platform::arrayName("MenuViewChange", i),
                     .caption = ViewCaptions[static_cast<std::size_t>(i - 1)],
                     .shortcut = "F" + std::to_string(i + 4),
                     .action = [f] { f->ReFocusView(); }});
    c.push_back({.id = "MenuViewTextureAlign",
                 .caption = "&Texture Alignment View",
                 .shortcut = "F9",
                 .action = [f] { f->ShowAlignmentView(); }});
    c.push_back({.id = "MenuViewOptions",
                 .caption = "&Options && Configuration",
                 .shortcut = "F2",
                 .action = [f] { MenuViewOptions_Click(*f); }});
    c.push_back(
        {.id = "MenuViewSingleMode", .caption = "Single&View", .shortcut = "F3", .action = [f] {
             // InterfaceMode is 0 for the single view and 1 for the quad view. Choosing the mode
             // that is already on does nothing, not even a change of focus.
             if (f->state().InterfaceMode != 0) {
                 f->Singlemode();
                 // The focused view may just have been hidden; the keyboard goes back to the
                 // current one, as after the toolbar's switch.
                 f->ReFocusView2();
             }
         }});
    c.push_back({.id = "MenuView4view", .caption = "&QuadView", .shortcut = "F4", .action = [f] {
                     if (f->state().InterfaceMode != 1) {
                         f->Quadmode();
                         // As with the single view, the mode is switched first and the focus is
                         // handed back afterwards, when the views are in their new state.
                         f->ReFocusView2();
                     }
                 }});
    // Mark/UnMark
    c.push_back(
        engine(form, "MenuMarkPointCurrent", "Current Point [V]", "", model::ToggleCurrentPoint));
    c.push_back(engine(form, "MenuMarkPointCurrentPolygons", "Current Polygon's Points [Ctrl+V]",
                       "", model::MarkCurrentPolygonPoints));
    c.push_back(engine(form, "MenuMarkPointMarkedPolygons",
                       "Marked Polygons' Points [Ctrl+Shift+V]", "",
                       model::MarkMarkedPolygonsPoints));
    c.push_back(engine(form, "MenuMarkPointAll", "All Points [Shift+V]", "", model::MarkAllPoints));
    c.push_back(engine(form, "MenuMarkPolygonCurrent", "Current Polygon [N]", "",
                       model::ToggleCurrentPolygon));
    c.push_back(engine(form, "MenuMarkPolygonCurrentPoints", "Current Point's Polygons [Ctrl+N]",
                       "", model::MarkCurrentPointPolygons));
    c.push_back(engine(form, "MenuMarkPolygonMarkedPoints",
                       "Marked Points' Polygons [Ctrl+Shift+N]", "",
                       model::MarkMarkedPointsPolygons));
    c.push_back(
        engine(form, "MenuMarkPolygonAll", "All Polygons [Shift+N]", "", model::MarkAllPolygons));
    c.push_back(engine(form, "MenuMarkPointCurrentSubmodels", "Ma&rk Submodel Points...", "Ctrl+J",
                       model::MarkSubmodelPoints));
    c.push_back(engine(form, "MenuMarkPolygonCurrentSubmodels", "Mark &Submodel Polygons...",
                       "Ctrl+B", model::MarkSubmodelPolygons));
    c.push_back(engine(form, "MenuUnMarkPointCurrentSubmodels", "UnMark Cur/Submodel Points...", "",
                       model::UnmarkSubmodelPoints));
    c.push_back(engine(form, "MenuUnMarkPolygonCurrentSubmodels", "UnMark Cur/Submodel Polygons",
                       "", model::UnmarkSubmodelPolygons));
    // Tools (hidden with all its items)
    c.push_back(hidden("TextureAlignMenu", "Texture &Alignment...", "Ctrl+L"));
    // These two have no action, and the Tools menu that holds them is itself built with
    // hiddenMenu.
    c.push_back(hidden("ModelAttributesMenu", "Mo&del Attributes...", "Ctrl+H"));
    // Polygon
    c.push_back({.id = "MenuPolygonTextureSelect",
                 .caption = "&Select Texture...",
                 .shortcut = "Ctrl+A",
                 .action = [f] { MenuPolygonTextureSelect_Click(*f); }});
    // This leads through polygonDialog, which refuses a model without polygons before the mapping
    // dialog is opened.
    c.push_back({.id = "MenuPolygonTextureMapping",
                 .caption = "&Texture Mapping...",
                 .shortcut = "Ctrl+M",
                 .action = [f] { MenuPolygonTextureMapping_Click(*f); }});
    c.push_back(engine(form, "PlacePointMenu", "&Place Point in Plane", "Ctrl+P",
                       model::PlacePointInPlane));
    c.push_back(engine(form, "ReTextureMenu", "Reset &Marked Textures", "Ctrl+E",
                       model::ResetMarkedTextures));
    c.push_back(
        engine(form, "RearrangeMenu", "&Rearrange 4-Sided", "Ctrl+R", model::RearrangeQuad));
    c.push_back(
        engine(form, "PolygonNormalMenu", "Polygon &Normal Flip", "Ctrl+F", model::FlipPolygon));
    // Model
    c.push_back({.id = "MenuModelPutPointsCurrent",
                 .caption = "In current submodel (0)",
                 .action = [f] { MenuModelPutPointsCurrent_Click(*f); }});
    c.push_back({.id = "MenuModelPutPointsNew", .caption = "In a new submodel (0)", .action = [f] {
                     MenuModelPutPointsNew_Click(*f);
                 }});
    c.push_back({.id = "CheckSubMenu",
                 .caption = "&Check and Compress Submodels",
                 .shortcut = "Ctrl+O",
                 .action = [f] { CheckSubMenu_Click(*f); }});
    c.push_back(
        engine(form, "SizeHalfMenu", "&Halve Model Size ", "Shift+Ctrl+F1", model::HalveModel));
    c.push_back(
        engine(form, "SizeDoubleMenu", "&Double Model Size", "Shift+Ctrl+F2", model::DoubleModel));
    c.push_back(
        engine(form, "SizeTripleMenu", "&Triple Model Size", "Shift+Ctrl+F3", model::TripleModel));
    c.push_back(
        engine(form, "MenuCenterModel", "Center &Model", "Shift+Ctrl+F4", model::CenterModel));
    // Window (hidden with all its items, none with a command)
    c.push_back({.id = "CascadeMenu", .caption = "&Cascade", .startsEnabled = false});
    c.push_back({.id = "HorizontalTileMenu",
                 .caption = "&Horizontal Tile",
                 .startsEnabled = false,
                 .startsVisible = false});
    c.push_back({.id = "VerticalTileMenu",
                 .caption = "&Vertical Tile",
                 .startsEnabled = false,
                 .startsVisible = false});
    // Help
    c.push_back({.id = "MenuHelpPathling",
                 .caption = "Pathling Help",
                 .shortcut = "F1",
                 .startsEnabled = false});
    c.push_back({.id = "MenuHelpManual", .caption = "&Manual... ", .action = [f] {
                     MenuHelpManual_Click(*f);
                 }});
    static constexpr std::array<const char*, 8> WebIds = {
        "MenuInternetTrellon", "MenuInternetTrellonTut", "MenuInternetKbart", "MenuInternetCorvane",
        "MenuInternetFAQ",     "MenuInternetBugs",       "MenuInternetOvnet", "MenuInternetFanzor"};
    // Id, caption and page number come from the same i. Taking an entry out of one table alone
    // would pair captions with the wrong pages.
    for (int i = 0; i < 8; ++i)
        c.push_back({.id = WebIds[static_cast<std::size_t>(i)],
                     .caption = InternetCaptions[static_cast<std::size_t>(i)],
                     .action = [f, i] { f->OpenWebPage(i); }});
    c.push_back({.id = "MenuHelpAbout", .caption = "About", .action = [f] {
                     support::ShowAbout(f->ctx(), fillAbout, f);
                 }});
    // ISO Color: the remote control's pop-up. The marks come from kobal.ini through ISOInitMenu.
    c.push_back({.id = "MenuISOManual", .caption = "&Manual update", .action = [f] {
                     f->UpdatePreview();
                 }});
    // The order must follow IsoToggles, the IsoToggle values and IsoMarks.toggles: the loop uses
    // one index i for the id, the caption, the check mark and the cast to the enum.
    static constexpr std::array<const char*, 4> ToggleIds = {"MenuISOLinePoly", "MenuISOSize2Poly",
                                                             "MenuISOCullFace", "MenuISOColor"};
    for (std::size_t i = 0; i < ToggleIds.size(); ++i)
        c.push_back({.id = ToggleIds[i],
                     .caption = IsoToggles[i].caption,
                     .checked = [f, i] { return f->state().IsoMarks.toggles[i]; },
                     .action =
                         [f, i] {
                             // The click changes the setting and the marks are read back
                             // afterwards. In the reverse order the menu would show the marks as
                             // they stood before the click. The same two steps are used for
                             // backgrounds and palettes.
                             IsoToggleClick(f->ctx().lib.KobalDir, f->preview(),
                                            static_cast<IsoToggle>(i));
                             ISOInitMenu(*f);
                         }});
    // IsoMarks.background is a single number, so at most one of the eight items shows a check
    // mark; a value outside 0 to 7 leaves them all without one.
    for (int i = 0; i < 8; ++i)
        c.push_back({.id = platform::arrayName("MenuISOBKColor", i),
                     .caption = BackgroundCaptions[static_cast<std::size_t>(i)],
                     .checked = [f, i] { return f->state().IsoMarks.background == i; },
                     .action =
                         [f, i] {
                             IsoBackgroundClick(f->ctx().lib.KobalDir, f->preview(), i);
                             ISOInitMenu(*f);
                         }});
    // As with the backgrounds, the check mark comes from comparing i with one stored number, here
    // among six palettes.
    for (int i = 0; i < 6; ++i)
        c.push_back({.id = platform::arrayName("MenuISOTextureSet", i),
                     .caption = PaletteCaptions[static_cast<std::size_t>(i)],
                     .checked = [f, i] { return f->state().IsoMarks.palette == i; },
                     .action =
                         [f, i] {
                             IsoPaletteClick(f->ctx().lib.KobalDir, f->preview(), i);
                             ISOInitMenu(*f);
                         }});

    // The bar.
    auto isometric = item("MenuViewChange(4)");
    // "H&ide Marked Polygons" holds the same key; Windows steps between the two.
    isometric.sharesAccessKey = true;
    std::vector<platform::MenuEntry> internet;
    // Separators go in after pages 2, 5 and 6, which splits the eight entries into the groups 0 to
    // 2, 3 to 5, 6 and 7.
    for (int i = 0; i < 8; ++i) {
        internet.push_back(item(WebIds[static_cast<std::size_t>(i)]));
        if (i == 2)
            internet.push_back(separator("MenuInternetBlank1"));
        if (i == 5)
            internet.push_back(separator("MenuInternetBlank2"));
        if (i == 6)
            internet.push_back(separator("MenuInternetBlank3"));
    }
    // These lists repeat the ids made in the two command loops above, so the bounds 8 and 6 must
    // change in both places together.
    std::vector<platform::MenuEntry> backgrounds, palettes;
    for (int i = 0; i < 8; ++i)
        backgrounds.push_back(item(platform::arrayName("MenuISOBKColor", i)));
    for (int i = 0; i < 6; ++i)
        palettes.push_back(item(platform::arrayName("MenuISOTextureSet", i)));
    // Menus appear in the order given here; the order of the commands above has no say in it,
    // because items are looked up by id. Array items are written out with their index in brackets,
    // such as MenuViewChange(1), the form that arrayName produces.
    t.bar = {
        menu("MenuFile", "&File",
             {item("MenuFileNew"), item("MenuFileOpen"), item("MenuFileSave"),
              item("MenuFileSaveAs"), item("MenuFileSaveWithBSP"), separator("MenuFileBlank1"),
              item("MenuFilePreview"), separator("MenuFileBlank2"), item("MenuFileExit")}),
        menu("EditMenu", "&Edit",
             {item("MenuEditPolygonInsert"), item("MenuEditPolygonDelete"),
              separator("MenuEditBlank1"), item("MenuEditPointInsert"), item("MenuEditPointDelete"),
              separator("MenuEditBlank2"), item("CopyPointsMenu"), item("CopyPolyMenu"),
              menu("MenuEditPasteMirror", "&Mirror Paste",
                   {item("MenuEditPasteMirrorX"), item("MenuEditPasteMirrorY"),
                    item("MenuEditPasteMirrorZ")}),
              menu("MenuEditPasteNormal", "&Normal Paste",
                   {item("MenuEditPasteNormalOffset"), item("MenuEditPasteNormalOrigin")}),
              menu("MenuEditMove", "Mo&ve",
                   {item("MenuEditMoveDec(1)"), item("MenuEditMoveDec(2)"),
                    item("MenuEditMoveDec(3)"), separator("MenuEditMoveBlank"),
                    item("MenuEditMoveInc(1)"), item("MenuEditMoveInc(2)"),
                    item("MenuEditMoveInc(3)")})}),
        menu("MenuView", "&View",
             {item("UnHidePolyMenu"), item("HidePolyDarkMenu"), item("HidePolygonsMenu"),
              separator("MenuViewBlank1"), item("UnHidePointMenu"), item("HidePointsMenu"),
              item("ShowCrossedMenu"), separator("MenuViewBlank2"), item("MenuViewChange(1)"),
              item("MenuViewChange(2)"), item("MenuViewChange(3)"), isometric,
              separator("MenuViewBlank3"), item("MenuViewTextureAlign"), item("MenuViewOptions"),
              separator("MenuViewBlank4"), item("MenuViewSingleMode"), item("MenuView4view")}),
        menu("MenuMark", "Mark/&UnMark",
             {item("MenuMarkPointCurrent"), item("MenuMarkPointCurrentPolygons"),
              item("MenuMarkPointMarkedPolygons"), item("MenuMarkPointAll"),
              separator("MenuMarkBlank1"), item("MenuMarkPolygonCurrent"),
              item("MenuMarkPolygonCurrentPoints"), item("MenuMarkPolygonMarkedPoints"),
              item("MenuMarkPolygonAll"), separator("MenuMarkBlank2"),
              item("MenuMarkPointCurrentSubmodels"), item("MenuMarkPolygonCurrentSubmodels"),
              item("MenuUnMarkPointCurrentSubmodels"), item("MenuUnMarkPolygonCurrentSubmodels")}),
        hiddenMenu("MenuTools", "&Tools",
                   {separator("MenuToolsBlank1"),
                    separator("MenuToolsBlank2", [] { return false; }), item("TextureAlignMenu"),
                    item("ModelAttributesMenu")}),
        menu("MenuPolygon", "&Polygon",
             {item("MenuPolygonTextureSelect"), item("MenuPolygonTextureMapping"),
              separator("MenuPolygonBlank1"), item("PlacePointMenu"),
              separator("MenuPolygonBlank2"), item("ReTextureMenu"), item("RearrangeMenu"),
              item("PolygonNormalMenu")}),
        menu("MenuModel", "Mode&l",
             {menu("MakeSubMenu", "&Put Points in Submodel...",
                   {item("MenuModelPutPointsCurrent"), item("MenuModelPutPointsNew")}),
              item("CheckSubMenu"), separator("MenuModelBlank1"), item("SizeHalfMenu"),
              item("SizeDoubleMenu"), item("SizeTripleMenu"), separator("MenuModelBlank2"),
              item("MenuCenterModel")}),
        hiddenMenu("MenuWindow", "&Window",
                   {item("CascadeMenu"), item("HorizontalTileMenu"), item("VerticalTileMenu")}),
        menu("MenuHelp", "&Help",
             {item("MenuHelpPathling"), item("MenuHelpManual"), separator("MenuHelpBlank1"),
              menu("MenuHelpInternet", "&Internet", internet), separator("MenuHelpBlank2"),
              item("MenuHelpAbout")}),
        hiddenMenu("ISO_Color", "ISO Color",
                   {item("MenuISOManual"), separator("mnuseparator2"), item("MenuISOLinePoly"),
                    item("MenuISOSize2Poly"), item("MenuISOCullFace"), item("MenuISOColor"),
                    menu("mnuBGColor", "Background", backgrounds), separator("separator1"),
                    menu("MenuISOPalette", "Palette", palettes)}),
    };
    return t;
}

void ZoltMainForm::createCommands()
{
    auto tree = buildMenuTree(*this);
    // Just the command list is moved out of the tree; tree.bar is untouched and still valid for
    // the next line. The table has to exist before the menu bar can be filled from it.
    commands_ = new platform::CommandTable(this, std::move(tree.commands));
    commands_->fillMenuBar(*menuBar(), tree.bar);
    // An empty text is skipped, so the last help stays on view until something else replaces it.
    // Passing the empty text on would blank the line.
    connect(commands_, &platform::CommandTable::quickHelp, this, [this](const QString& text) {
        if (!text.isEmpty())
            QuickHelp->setText(text);
    });
}

// The path is put together from two kobal.ini values under the same key, the directory from one
// section and the file name from another. AddBackslash sees to the separator between them.
void MenuHelpManual_Click(ZoltMainForm& form)
{
    const auto& kobal = form.ctx().lib.KobalDir;
    const auto dir = support::ReadIni(kobal, "kobal.ini", "Moduls_Dirs", "TRELLMAN32");
    const auto file = support::ReadIni(kobal, "kobal.ini", "Moduls_EXEs", "TRELLMAN32");
    const auto path = support::AddBackslash(dir) + file;
    // An empty path and a path to no existing file end in the same message, before the cursor is
    // touched.
    if (path.empty() || !support::FileExists(path)) {
        form.ShowStatus("Manual is not installed", model::StatusError);
        return;
    }
    // Qt keeps override cursors on a stack, so the set needs its matching restore. A return added
    // between the two would leave the wait cursor on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form.openDocument(path);
    QApplication::restoreOverrideCursor();
}

namespace {

// Shared frame for the polygon dialogs: it checks for a polygon, runs the dialog and then updates
// the preview. show must hold a function, because calling an empty std::function throws
// std::bad_function_call.
void polygonDialog(ZoltMainForm& form, const std::function<void(ZoltMainForm&)>& show)
{
    if (form.m().PolygonCount == 0) {
        form.ShowStatus(NeedPolygon, model::StatusError);
        return;
    }
    show(form);
    // show returns nothing, so the preview is updated after a cancelled dialog as well as after an
    // applied one.
    form.UpdatePreview();
}

} // namespace

void MenuPolygonTextureSelect_Click(ZoltMainForm& form)
{
    polygonDialog(form, form.seams.showPolyForm);
}

// The dialog is reached through the form's seams, so whatever function is stored there is the one
// that runs; it has to be set before the item is chosen.
void MenuPolygonTextureMapping_Click(ZoltMainForm& form)
{
    polygonDialog(form, form.seams.showMapForm);
}

void MenuViewOptions_Click(ZoltMainForm& form)
{
    {
        // The inner braces destroy the dialog before the marks are read again, so anything its
        // destructor does is finished by then. The marks are read again however the dialog was
        // closed.
        PrefForm dialog(form);
        dialog.showModal();
    }
    ISOInitMenu(form);
}

// The check comes after the points have been assigned, so that it works on the new assignment. The
// number of submodels is not raised here, unlike in the function for a new submodel.
void MenuModelPutPointsCurrent_Click(ZoltMainForm& form)
{
    auto& m = form.m();
    model::PutPointsInSubmodel(m, m.CurrentSubmodel);
    model::CheckSubmodels(m);
}

void MenuModelPutPointsNew_Click(ZoltMainForm& form)
{
    auto& m = form.m();
    // The item is disabled from nine submodels on; a tenth is the table's last.
    if (m.SubmodelCount >= 9)
        return;
    // Submodels count from 0, so the old count is the index of the new one: with three submodels,
    // 0 to 2, the points go to 3 and the count becomes 4. The count must be raised before
    // CheckSubmodels runs, or the new submodel would lie outside the range in use.
    model::PutPointsInSubmodel(m, m.SubmodelCount);
    ++m.SubmodelCount;
    model::CheckSubmodels(m);
}

// Replaces all preview marks in the form's state with those read from the settings directory, then
// refreshes the commands so that their checked functions are asked again. The inner call is the
// overload that takes a directory and returns the marks, not a recursion.
void ISOInitMenu(ZoltMainForm& form)
{
    form.state().IsoMarks = ISOInitMenu(form.ctx().lib.KobalDir);
    form.commands().refresh();
}

// Leaves the sorting polygon as the one marked polygon of the submodel. If polygons 4, 5 and 6
// belong to submodel 2 and its SortPolygon is 5, the marks of 4 and 6 go and 5 is marked; polygons
// of other submodels keep their marks. The view is not told of the change, so that is left to the
// caller, as in ShowSortingPolygons.
void ShowSubmodelSortingPolygon(model::ModelTables& m, int submodel)
{
    for (int p = 0; p < m.PolygonCount && p < model::MaxPolygons; ++p) {
        const auto& poly = m.ModelPolygons[static_cast<std::size_t>(p)];
        // A polygon has no submodel number of its own here: it counts as part of the submodel its
        // first point belongs to. A first point outside the point table is skipped rather than
        // used as an index.
        const int first = poly.Vertex[0];
        if (first >= 0 && first < model::MaxPoints &&
            m.PointSubmodel[static_cast<std::size_t>(first)] == submodel)
            m.PolygonMarked[static_cast<std::size_t>(p)] = 0;
    }
    if (submodel >= 0 && submodel < model::MaxSubmodels) {
        // This has to follow the loop, which would otherwise wipe the mark again. A SortPolygon
        // outside the table, such as -1, leaves the submodel without a marked polygon.
        const int sort = m.Submodels[static_cast<std::size_t>(submodel)].SortPolygon;
        if (sort >= 0 && sort < model::MaxPolygons)
            m.PolygonMarked[static_cast<std::size_t>(sort)] = 1;
    }
    // The flags were written directly, so the stored count of marked polygons has to be worked out
    // anew.
    model::CountMarkedPolygons(m);
}

void ShowSortingPolygons(model::ModelTables& m)
{
    // Starts at 1, so submodel 0 is passed over and the marks on its polygons stay as they were.
    // With a single submodel the loop does nothing.
    for (int s = 1; s < m.SubmodelCount && s < model::MaxSubmodels; ++s)
        ShowSubmodelSortingPolygon(m, s);
    // Reported once after the loop, not once per submodel, so the views see the finished marks.
    m.ui().ModelChanged(1);
}

// The decision rests on MarkedPointCount and not on the flags, so code that sets flags must keep
// the count in step; with a count of 0 the flags are not looked at.
void UnmarkAllPoints(model::ModelTables& m)
{
    if (m.MarkedPointCount < 1) {
        m.ui().ShowStatus("No marked points.", model::StatusError);
        return;
    }
    m.ui().ShowStatus("Unmarked all points", model::StatusOk);
    // Count and flags are both cleared before ModelChanged, so whatever reacts to the change finds
    // them in agreement.
    m.MarkedPointCount = 0;
    for (int p = 0; p < m.PointCount && p < model::MaxPoints; ++p)
        m.PointMarked[static_cast<std::size_t>(p)] = 0;
    m.ui().ModelChanged(1);
}

// Works like UnmarkAllPoints, with the same reliance on a correct count, but the value given to
// ModelChanged depends on the preview link.
void UnmarkAllPolygons(model::ModelTables& m)
{
    if (m.MarkedPolygonCount < 1) {
        m.ui().ShowStatus("No marked polygons.", model::StatusError);
        return;
    }
    m.ui().ShowStatus("Unmarked all polygons", model::StatusOk);
    m.MarkedPolygonCount = 0;
    for (int p = 0; p < m.PolygonCount && p < model::MaxPolygons; ++p)
        m.PolygonMarked[static_cast<std::size_t>(p)] = 0;
    // With PreviewLinkMode at 0 the value is 2; otherwise it is 1, the same value that
    // UnmarkAllPoints passes.
    m.ui().ModelChanged(m.PreviewLinkMode != 0 ? 1 : 2);
}

namespace {

std::array<double, 3> numbers(const std::array<std::string, 3>& texts)
{
    return {model::LeadingNumber(texts[0]), model::LeadingNumber(texts[1]),
            model::LeadingNumber(texts[2])};
}

} // namespace

// Takes the box texts as typed and turns them into numbers here, so callers need not parse.
// direction is -1 or 1 from the button table, and the axes use the numbering 1 to 3. Afterwards
// the focus goes back to the view, so the keyboard works there again.
void RotateButtonClick(ZoltMainForm& form, int direction, int firstAxis, int secondAxis,
                       const std::array<std::string, 3>& centre, const std::string& angle)
{
    model::RotatePoints(form.m(), direction, firstAxis, secondAxis, numbers(centre),
                        model::LeadingNumber(angle));
    form.ReFocusView();
}

void ScaleButtonClick(ZoltMainForm& form, int direction, const std::array<std::string, 3>& centre,
                      const std::array<std::string, 3>& factors)
{
    // The old status text is cleared before scaling; done afterwards, it would wipe a message that
    // ScalePoints had just shown.
    form.ShowStatus("", model::StatusPlain);
    model::ScalePoints(form.m(), direction, numbers(centre), numbers(factors));
    form.ReFocusView();
}

namespace {

// A box that does not exist gives the same empty text as an empty box, so a wrong name shows up as
// a missing value and not as a crash.
std::string boxText(ZoltMainForm& form, const std::string& name)
{
    const auto* box = form.findChild<QLineEdit*>(QString::fromStdString(name));
    return box ? box->text().toStdString() : std::string();
}

// An element of a box array, named "TextCenter(0)" or, as the view handlers write the centre,
// "TextCenter0".
std::string elementText(ZoltMainForm& form, const char* base, int i)
{
    // The name with brackets is tried first and the one without second: for base TextCenter and i
    // = 1 these are TextCenter(1) and TextCenter1. If neither exists the result is an empty text.
    const auto* box =
        form.findChild<QLineEdit*>(QString::fromStdString(platform::arrayName(base, i)));
    if (!box)
        box = form.findChild<QLineEdit*>(QString(base) + QString::number(i));
    return box ? box->text().toStdString() : std::string();
}

std::array<std::string, 3> boxTexts(ZoltMainForm& form, const char* base)
{
    return {elementText(form, base, 0), elementText(form, base, 1), elementText(form, base, 2)};
}

} // namespace

// Finds the buttons by object name, so it must run after they have been created; a button that is
// not found is passed over without a message. It should run once per form, since a second call
// would connect the buttons again and each click would then act twice.
void wirePointToolButtons(ZoltMainForm& form)
{
    struct Rotate
    {
        const char* name;
        int direction, first, second;
    };
    // Axes are numbered 1 for X, 2 for Y and 3 for Z, in the order the button name gives them.
    // RotateZYinc therefore passes 3 and then 2, not 2 and 3; swapping the pair would change what
    // RotatePoints is given.
    static constexpr std::array<Rotate, 6> Rotates = {{
        {"RotateXYdec", -1, 1, 2},
        {"RotateXYinc", 1, 1, 2},
        {"RotateXZdec", -1, 1, 3},
        {"RotateXZinc", 1, 1, 3},
        {"RotateZYdec", -1, 3, 2},
        {"RotateZYinc", 1, 3, 2},
    }};
    auto* f = &form;
    for (const auto& r : Rotates)
        if (auto* b = form.findChild<QAbstractButton*>(r.name))
            QObject::connect(b, &QAbstractButton::clicked, &form, [f, r] {
                // The centre and the angle are read from the boxes at the moment of the click, so
                // later edits count without wiring the buttons again.
                RotateButtonClick(*f, r.direction, r.first, r.second, boxTexts(*f, "TextCenter"),
                                  boxText(*f, "TextRotate"));
            });
    for (const auto& [name, direction] :
         {std::pair<const char*, int>{"ScaleDec", -1}, std::pair<const char*, int>{"ScaleInc", 1}})
        if (auto* b = form.findChild<QAbstractButton*>(name))
            QObject::connect(b, &QAbstractButton::clicked, &form, [f, d = direction] {
                // d is the lambda's own copy of the direction, needed because the list of pairs is
                // gone once the loop ends. Both buttons use the same centre boxes as the rotation.
                ScaleButtonClick(*f, d, boxTexts(*f, "TextCenter"), boxTexts(*f, "TextScale"));
            });
}

} // namespace corvane::trellon::ui
