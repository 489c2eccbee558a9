// The main window's menu tree as a user reads it (captions with access keys, shortcuts,
// separators, hidden and disabled items), the handlers that are more than one engine call, the
// marking helpers of the submodel bar and the rotate and scale buttons.
#include "EditorFixture.h"

#include "corvane/model/Marking.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/testing/MenuDump.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/trellon/ui/MenuCommands.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;
using corvane::testing::trigger;

namespace {

// The menu bar: Mark/UnMark items carry their keys only as text. Qt writes
// Shift+Ctrl as Ctrl+Shift.
const std::vector<std::string> ExpectedMenuTree = {
    "MenuFile \"&File\" >",
    "  MenuFileNew \"&New\"",
    "  MenuFileOpen \"&Open \"",
    "  MenuFileSave \"&Save\" Ctrl+Q",
    "  MenuFileSaveAs \"Save &As\" F12",
    "  MenuFileSaveWithBSP \"Save with &BSP\" [hidden]",
    "  -",
    "  MenuFilePreview \"&Preview in Quib\" F11",
    "  -",
    "  MenuFileExit \"E&xit\"",
    "EditMenu \"&Edit\" >",
    "  MenuEditPolygonInsert \"Insert &Polygon [Shift+Ins]\"",
    "  MenuEditPolygonDelete \"Delete P&olygons [Shift+Del]\"",
    "  -",
    "  MenuEditPointInsert \"&Insert Point [Ins]\"",
    "  MenuEditPointDelete \"&Delete Points [Del]\"",
    "  -",
    "  CopyPointsMenu \"Cop&y Marked Points\" Ctrl+C",
    "  CopyPolyMenu \"&Copy Polygons and Points\" Ctrl+G",
    "  MenuEditPasteMirror \"&Mirror Paste\" >",
    "    MenuEditPasteMirrorX \"Mirror &X\" Ctrl+X",
    "    MenuEditPasteMirrorY \"Mirror &Y\" Ctrl+Y",
    "    MenuEditPasteMirrorZ \"Mirror &Z\" Ctrl+Z",
    "  MenuEditPasteNormal \"&Normal Paste\" >",
    "    MenuEditPasteNormalOffset \"&Offset\" Ctrl+T",
    "    MenuEditPasteNormalOrigin \"&At the Origin\" Ctrl+D",
    "  MenuEditMove \"Mo&ve\" >",
    "    MenuEditMoveDec(1) \"Decrease X\"",
    "    MenuEditMoveDec(2) \"Decrease Y\"",
    "    MenuEditMoveDec(3) \"Decrease Z\"",
    "    -",
    "    MenuEditMoveInc(1) \"Increase X \"",
    "    MenuEditMoveInc(2) \"Increase Y\"",
    "    MenuEditMoveInc(3) \"Increase Z\"",
    "MenuView \"&View\" >",
    "  UnHidePolyMenu \"U&nHide All Polygons\" Ctrl+F1",
    "  HidePolyDarkMenu \"&Darken Marked Polygons\" Ctrl+F2",
    "  HidePolygonsMenu \"H&ide Marked Polygons\" Ctrl+F3",
    "  -",
    "  UnHidePointMenu \"&UnHide All Points\" Ctrl+F4",
    "  HidePointsMenu \"&Hide Marked Points\" Ctrl+F5",
    "  ShowCrossedMenu \"&Show Marked Polygons as Crossed\" [hidden]",
    "  -",
    "  MenuViewChange(1) \"X&Y View\" F5",
    "  MenuViewChange(2) \"&XZ View\" F6",
    "  MenuViewChange(3) \"&ZY View\" F7",
    "  MenuViewChange(4) \"&Isometric View\" F8",
    "  -",
    "  MenuViewTextureAlign \"&Texture Alignment View\" F9",
    "  MenuViewOptions \"&Options && Configuration\" F2",
    "  -",
    "  MenuViewSingleMode \"Single&View\" F3",
    "  MenuView4view \"&QuadView\" F4",
    "MenuMark \"Mark/&UnMark\" >",
    "  MenuMarkPointCurrent \"Current Point [V]\"",
    "  MenuMarkPointCurrentPolygons \"Current Polygon's Points [Ctrl+V]\"",
    "  MenuMarkPointMarkedPolygons \"Marked Polygons' Points [Ctrl+Shift+V]\"",
    "  MenuMarkPointAll \"All Points [Shift+V]\"",
    "  -",
    "  MenuMarkPolygonCurrent \"Current Polygon [N]\"",
    "  MenuMarkPolygonCurrentPoints \"Current Point's Polygons [Ctrl+N]\"",
    "  MenuMarkPolygonMarkedPoints \"Marked Points' Polygons [Ctrl+Shift+N]\"",
    "  MenuMarkPolygonAll \"All Polygons [Shift+N]\"",
    "  -",
    "  MenuMarkPointCurrentSubmodels \"Ma&rk Submodel Points...\" Ctrl+J",
    "  MenuMarkPolygonCurrentSubmodels \"Mark &Submodel Polygons...\" Ctrl+B",
    "  MenuUnMarkPointCurrentSubmodels \"UnMark Cur/Submodel Points...\"",
    "  MenuUnMarkPolygonCurrentSubmodels \"UnMark Cur/Submodel Polygons\"",
    "MenuTools \"&Tools\" > [hidden]",
    "  -",
    "  - [hidden]",
    "  TextureAlignMenu \"Texture &Alignment...\" Ctrl+L [hidden]",
    "  ModelAttributesMenu \"Mo&del Attributes...\" Ctrl+H [hidden]",
    "MenuPolygon \"&Polygon\" >",
    "  MenuPolygonTextureSelect \"&Select Texture...\" Ctrl+A",
    "  MenuPolygonTextureMapping \"&Texture Mapping...\" Ctrl+M",
    "  -",
    "  PlacePointMenu \"&Place Point in Plane\" Ctrl+P",
    "  -",
    "  ReTextureMenu \"Reset &Marked Textures\" Ctrl+E",
    "  RearrangeMenu \"&Rearrange 4-Sided\" Ctrl+R",
    "  PolygonNormalMenu \"Polygon &Normal Flip\" Ctrl+F",
    "MenuModel \"Mode&l\" >",
    "  MakeSubMenu \"&Put Points in Submodel...\" >",
    "    MenuModelPutPointsCurrent \"In current submodel (0)\"",
    "    MenuModelPutPointsNew \"In a new submodel (1)\"",
    "  CheckSubMenu \"&Check and Compress Submodels\" Ctrl+O",
    "  -",
    "  SizeHalfMenu \"&Halve Model Size \" Ctrl+Shift+F1",
    "  SizeDoubleMenu \"&Double Model Size\" Ctrl+Shift+F2",
    "  SizeTripleMenu \"&Triple Model Size\" Ctrl+Shift+F3",
    "  -",
    "  MenuCenterModel \"Center &Model\" Ctrl+Shift+F4",
    "MenuWindow \"&Window\" > [hidden]",
    "  CascadeMenu \"&Cascade\" [disabled]",
    "  HorizontalTileMenu \"&Horizontal Tile\" [hidden]",
    "  VerticalTileMenu \"&Vertical Tile\" [hidden]",
    "MenuHelp \"&Help\" >",
    "  MenuHelpPathling \"Pathling Help\" F1 [disabled]",
    "  MenuHelpManual \"&Manual... \"",
    "  -",
    "  MenuHelpInternet \"&Internet\" >",
    "    MenuInternetTrellon \"Trellon website\"",
    "    MenuInternetTrellonTut \"Trellon tutorial\"",
    "    MenuInternetKbart \"Knowledge Base Project\"",
    "    -",
    "    MenuInternetCorvane \"Corvane website\"",
    "    MenuInternetFAQ \"Corvane FAQ\"",
    "    MenuInternetBugs \"Corvane - Known Bugs\"",
    "    -",
    "    MenuInternetOvnet \"The Makers' Team\"",
    "    -",
    "    MenuInternetFanzor \"Descent 2 Fan Site\"",
    "  -",
    "  MenuHelpAbout \"About\"",
    "ISO_Color \"ISO Color\" > [hidden]",
    "  MenuISOManual \"&Manual update\"",
    "  -",
    "  MenuISOLinePoly \"Line/Poly\"",
    "  MenuISOSize2Poly \"Size2Poly\"",
    "  MenuISOCullFace \"Cull Face\"",
    "  MenuISOColor \"Textured\"",
    "  mnuBGColor \"Background\" >",
    "    MenuISOBKColor(0) \"Black\"",
    "    MenuISOBKColor(1) \"Blue\"",
    "    MenuISOBKColor(2) \"Green\"",
    "    MenuISOBKColor(3) \"Cyan\"",
    "    MenuISOBKColor(4) \"Red\"",
    "    MenuISOBKColor(5) \"Pink\"",
    "    MenuISOBKColor(6) \"Yellow\"",
    "    MenuISOBKColor(7) \"White\"",
    "  -",
    "  MenuISOPalette \"Palette\" >",
    "    MenuISOTextureSet(0) \"GroupA\"",
    "    MenuISOTextureSet(1) \"Water\"",
    "    MenuISOTextureSet(2) \"Fire\"",
    "    MenuISOTextureSet(3) \"Ice\"",
    "    MenuISOTextureSet(4) \"Alien1\"",
    "    MenuISOTextureSet(5) \"Alien2\"",
};

// Runs the main window's menu items by name and checks their effect on the model tables, the
// status line, the ini files and the recorded preview commands. Each fixture test starts with a
// loaded window. Tests then set the tables directly, trigger an item and read the state back,
// replacing dialogs, document opening and message boxes with counters, recorders or queued
// answers. The MarkingHelpers tests need no window and run on a ModelTables of their own.
class MenuCommandsTest : public EditorTest
{
protected:
    // The base set-up has to come before start(), which loads the window that form() and m() refer
    // to. Anything that must be in place at load, such as an ini value, is therefore too late in
    // the body of one of these tests.
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
    }
    // A flat unit square in submodel 0.
    void square() { unitSquare().Texture = -1; }
};

} // namespace

// Flattens the live menu bar to one text line per entry, two spaces of indent per level, and
// compares it with the table by position. Adding, moving or renaming a menu item means changing
// the same row of ExpectedMenuTree.
TEST_F(MenuCommandsTest, MenuBarShowsEveryMenuItemWithItsAccessKeyAndShortcut)
{
    // The captions of the Model menu's two items as they stand before the first change.
    form().commands().setCaption("MenuModelPutPointsCurrent", "In current submodel (0)");
    form().commands().setCaption("MenuModelPutPointsNew", "In a new submodel (1)");
    std::vector<std::string> shown;
    corvane::testing::dumpMenu(form().menuBar()->actions(), 0, shown);
    // The sizes have to agree before the loop, because it indexes the table with positions from
    // the dump. An extra item would otherwise read past the end of the table.
    ASSERT_EQ(shown.size(), ExpectedMenuTree.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], ExpectedMenuTree[i]) << "line " << i;
    // The two hidden tile items are disabled as well: shown, they stay grey.
    for (const char* tile : {"HorizontalTileMenu", "VerticalTileMenu"}) {
        // Hidden and disabled are separate states. The dump marks these two items only as hidden,
        // so they are made visible here to ask for the other state on its own.
        form().commands().setVisible(tile, true);
        EXPECT_FALSE(form().commands().isEnabled(tile)) << tile;
    }
}

// Runs the three polygon items twice, first on a model without polygons and then with one square.
// In the first round the error must appear and no dialog may open; in the second each dialog opens
// once.
TEST_F(MenuCommandsTest, PolygonDialogsNeedAPolygonAndPushThePreviewAfterwards)
{
    int poly = 0, map = 0, align = 0;
    // The seams stand in for the real dialogs. A counter returns at once, so the code that runs
    // after a dialog closes, such as the preview reload, is reached without any user input.
    form().seams.showPolyForm = [&poly](ZoltMainForm&) { ++poly; };
    form().seams.showMapForm = [&map](ZoltMainForm&) { ++map; };
    form().seams.showAlignmentView = [&align](ZoltMainForm&) { ++align; };
    for (const char* item :
         {"MenuPolygonTextureSelect", "MenuPolygonTextureMapping", "MenuViewTextureAlign"}) {
        // Clearing the status in each round makes sure the message comes from this item and was
        // not left by the one before.
        form().ShowStatus("", model::StatusPlain);
        ASSERT_TRUE(trigger(form(), item)) << item;
        EXPECT_EQ(status(), "Need at least one polygon for this function.") << item;
        EXPECT_TRUE(statusHasPicture(form().PictureMsgError)) << item;
    }
    EXPECT_EQ(poly + map + align, 0);

    square();
    // The baseline is taken after the square is added, so only reloads caused by the menu items
    // count. The texture dialog brings it to reloads + 1 and the mapping dialog to reloads + 2.
    // For the alignment view only the opening is checked.
    const auto reloads = preview.count(PreviewReload);
    ASSERT_TRUE(trigger(form(), "MenuPolygonTextureSelect"));
    EXPECT_EQ(poly, 1);
    EXPECT_EQ(preview.count(PreviewReload), reloads + 1);
    ASSERT_TRUE(trigger(form(), "MenuPolygonTextureMapping"));
    EXPECT_EQ(map, 1);
    EXPECT_EQ(preview.count(PreviewReload), reloads + 2);
    ASSERT_TRUE(trigger(form(), "MenuViewTextureAlign"));
    EXPECT_EQ(align, 1);
}

// Sends real key events, whereas the other tests trigger items by name. This covers the path from
// a key through Qt's shortcut handling to the handler.
TEST_F(MenuCommandsTest, ShortcutsAndAccessKeysReachTheirItemsFromTheKeyboard)
{
    form().show();
    QApplication::setActiveWindow(&form());
    // Qt delivers window shortcuts only to the active window, so the test stops here if activation
    // does not arrive in time. Every key check below would otherwise fail for a reason unrelated
    // to the menus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), corvane::testing::WindowWaitMs));
    auto& s = form().state();
    ASSERT_EQ(s.InterfaceMode, 0);
    // F4 belongs to the QuadView item and F3 to the SingleView item, so the mode goes from 0 to 1
    // and back to 0. The return trip leaves the window in the layout it started with.
    QTest::keyClick(&form(), Qt::Key_F4);
    EXPECT_EQ(s.InterfaceMode, 1);
    QTest::keyClick(&form(), Qt::Key_F3);
    EXPECT_EQ(s.InterfaceMode, 0);

    // With an empty model, Ctrl+A ends in the error message and opens no dialog. The message
    // proves that the key reached the texture item.
    model::NewModel(m());
    form().ShowStatus("", model::StatusPlain);
    QTest::keyClick(&form(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(status(), "Need at least one polygon for this function.");

    // The keys of the hidden Tools items do nothing.
    for (const auto key : {Qt::Key_H, Qt::Key_L}) {
        form().ShowStatus("", model::StatusPlain);
        QTest::keyClick(&form(), key, Qt::ControlModifier);
        EXPECT_EQ(status(), "") << key;
    }

    // Alt and the access key open a menu of the bar.
    struct Access
    {
        // Pairs an access key with the object name of the menu it opens. The key is the letter
        // after the ampersand in the caption, not the first letter: "Mark/&UnMark" opens with
        // Alt+U and "Mode&l" with Alt+L.
        Qt::Key key;
        const char* menu;
    };
    for (const auto& [key, name] :
         {Access{Qt::Key_F, "MenuFile"}, Access{Qt::Key_U, "MenuMark"},
          Access{Qt::Key_P, "MenuPolygon"}, Access{Qt::Key_L, "MenuModel"}}) {
        QTest::keyClick(&form(), key, Qt::AltModifier);
        const QAction* open = form().menuBar()->activeAction();
        // The pointer is checked with ASSERT because the lines below dereference it. An access key
        // that opens nothing then ends the test with the menu's name and does not crash the run.
        ASSERT_NE(open, nullptr) << name;
        EXPECT_EQ(open->objectName().toStdString(), name);
        ASSERT_NE(open->menu(), nullptr) << name;
        EXPECT_TRUE(open->menu()->isVisible()) << name;
        // Escape closes the menu, a second one leaves the bar.
        QTest::keyClick(open->menu(), Qt::Key_Escape);
        QTest::keyClick(form().menuBar(), Qt::Key_Escape);
        EXPECT_FALSE(open->menu()->isVisible()) << name;
    }
}

// Moves the same point into a new submodel and back into submodel 0. Only the first step changes
// the number of submodels: emptying submodel 1 again leaves the count at 2.
TEST_F(MenuCommandsTest, PutPointsIntoANewSubmodelGrowsTheCount)
{
    auto& t = m();
    model::NewModel(t);
    // Flag and count are set together because the tables keep them as separate fields and nothing
    // here recounts the flags. ModelChanged then tells the window about tables that were edited
    // behind its back.
    t.PointMarked[0] = 1;
    t.MarkedPointCount = 1;
    form().ModelChanged(0);
    ASSERT_TRUE(trigger(form(), "MenuModelPutPointsNew"));
    EXPECT_EQ(t.PointSubmodel[0], 1);
    EXPECT_EQ(t.SubmodelCount, 2);
    EXPECT_TRUE(t.Modified);

    // The point is marked again so that the second put has something to move, whatever the first
    // one did to the mark. CurrentSubmodel names the target, so the point's submodel goes from 1
    // back to 0.
    t.PointMarked[0] = 1;
    t.CurrentSubmodel = 0;
    ASSERT_TRUE(trigger(form(), "MenuModelPutPointsCurrent"));
    EXPECT_EQ(t.PointSubmodel[0], 0);
    EXPECT_EQ(t.SubmodelCount, 2);

    // At nine submodels the item for a new one is refused: run returns false and the count stays
    // at 9. ModelChanged comes first so that the commands can take the new count into account.
    t.SubmodelCount = 9;
    form().ModelChanged(0);
    EXPECT_FALSE(form().commands().run("MenuModelPutPointsNew"));
    EXPECT_EQ(t.SubmodelCount, 9);
}

// Triggers each layout item while its own layout is already active and looks for side effects. A
// real change of layout in between shows that the same items do work when the mode differs.
TEST_F(MenuCommandsTest, LayoutItemsChangeNothingWhenThatLayoutIsActive)
{
    auto& s = form().state();
    ASSERT_EQ(s.InterfaceMode, 0);
    // View 2 is a value that a rebuild of the single layout could overwrite. Finding it unchanged
    // after the SingleView item shows that the item left the view alone.
    m().CurrentView = 2;
    ASSERT_TRUE(trigger(form(), "MenuViewSingleMode"));
    EXPECT_EQ(m().CurrentView, 2);
    ASSERT_TRUE(trigger(form(), "MenuView4view"));
    EXPECT_EQ(s.InterfaceMode, 1);
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode"), "1");
    // The marker is a text that a stored mode would never be. If the second QuadView click saved
    // its mode again, the entry would read "1" in place of "untouched".
    support::WriteIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode", "untouched");
    ASSERT_TRUE(trigger(form(), "MenuView4view"));
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode"),
              "untouched");
    ASSERT_TRUE(trigger(form(), "MenuViewSingleMode"));
    EXPECT_EQ(s.InterfaceMode, 0);
}

// Triggers each of the four view items and checks that CurrentView stays at 0. The value is reset
// in every round so that one item's change could not be blamed on the next.
TEST_F(MenuCommandsTest, ViewItemsOnlyHandTheFocusBack)
{
    form().show();
    for (int i = 1; i <= 4; ++i) {
        m().CurrentView = 0;
        ASSERT_TRUE(trigger(form(), platform::arrayName("MenuViewChange", i)));
        EXPECT_EQ(m().CurrentView, 0) << i;
    }
}

// Goes through three states of the manual: the installed one, an ini entry that names a file not
// there, and the same entry once the file exists. The handler looks the path up again on each
// click, so no restart is needed between them.
TEST_F(MenuCommandsTest, ManualOpensWhenInstalledAndIsReportedWhenNot)
{
    // The recorder takes the place of the system's document viewer and reports success. The test
    // sees the exact path handed over, and nothing opens on the desktop.
    std::vector<std::string> opened;
    form().openDocument = [&opened](std::string_view path) {
        opened.emplace_back(path);
        return true;
    };
    const auto& kobal = form().ctx().lib.KobalDir;
    // Set-up installs the manual where kobal.ini names it: its index and the pages it links.
    ASSERT_TRUE(trigger(form(), "MenuHelpManual"));
    EXPECT_EQ(status(), "");
    ASSERT_EQ(opened, std::vector<std::string>{"C:\\CORVANE\\TRELLON32\\MANUAL\\index.html"});
    // The program works with drive-letter paths, while the test has to read real files. toHostPath
    // gives the matching place on the host, and its result is checked before it is dereferenced.
    const auto manual = platform::toHostPath("C:\\CORVANE\\TRELLON32\\MANUAL");
    ASSERT_TRUE(manual);
    const std::string html = corvane::testing::readFile(*manual / "index.html");
    for (const char* page : {"windows.html", "keys.html", "tools.html", "files.html"}) {
        // Both halves are needed: the index must link the page and the page must lie beside it. A
        // page that was renamed in only one of the two places fails here.
        EXPECT_NE(html.find(std::string("href=\"") + page + "\""), std::string::npos) << page;
        EXPECT_TRUE(std::filesystem::exists(*manual / page)) << page;
    }
    opened.clear();

    // The folder and the file name come from two sections under the same key and are joined with a
    // backslash. Here they give C:\CORVANE\MANUAL\trellon.htm, which does not exist yet.
    support::WriteIni(kobal, "kobal.ini", "Moduls_Dirs", "TRELLMAN32", "C:\\CORVANE\\MANUAL");
    support::WriteIni(kobal, "kobal.ini", "Moduls_EXEs", "TRELLMAN32", "trellon.htm");
    form().ShowStatus("", model::StatusPlain);
    // The trigger still succeeds, because the item itself is enabled and runs. The missing file
    // shows only in the status text and in the empty list of opened paths.
    ASSERT_TRUE(trigger(form(), "MenuHelpManual"));
    EXPECT_EQ(status(), "Manual is not installed");
    EXPECT_TRUE(opened.empty());

    const auto host = platform::toHostPath("C:\\CORVANE\\MANUAL");
    ASSERT_TRUE(host);
    std::filesystem::create_directories(*host);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is complete before the menu item looks for it.
    std::ofstream(*host / "trellon.htm") << "<html></html>";
    form().ShowStatus("", model::StatusPlain);
    ASSERT_TRUE(trigger(form(), "MenuHelpManual"));
    ASSERT_EQ(opened, std::vector<std::string>{"C:\\CORVANE\\MANUAL\\trellon.htm"});
    EXPECT_EQ(status(), "");
}

// Exits twice with unsaved changes, answering No and then Yes. No must leave both the window and
// the Modified flag as they were, so that the question comes up again on the next try.
TEST_F(MenuCommandsTest, ExitKeepsTheWindowWhenTheUserKeepsTheChanges)
{
    // The window has to be visible at first, since visibility is what tells a refused exit from an
    // accepted one.
    form().show();
    m().Modified = true;
    // The answer is queued before the item is triggered, because the question is asked inside the
    // handler. The second exit queues its own answer in the same way.
    boxes().expectMessage("Warning", "File has not been saved yet. Do you really want to do this?",
                          platform::vbNo);
    ASSERT_TRUE(trigger(form(), "MenuFileExit"));
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(m().Modified);
    boxes().expectMessage("Warning", "File has not been saved yet. Do you really want to do this?",
                          platform::vbYes);
    ASSERT_TRUE(trigger(form(), "MenuFileExit"));
    EXPECT_FALSE(form().isVisible());
}

TEST_F(MenuCommandsTest, PopUpMarksFollowTheStoredPreviewSettings)
{
    const auto& kobal = form().ctx().lib.KobalDir;
    // The settings are written before ISOInitMenu runs, which reads them and sets the check marks.
    // Colour 5 and texture set 3 are neither the first nor the last entry, so a mark stuck at an
    // end of the list would be noticed.
    support::WriteIni(kobal, "kobal.ini", "QUIB", "BKColor", "5");
    support::WriteIni(kobal, "kobal.ini", "QUIB", "TextureSet", "3");
    support::WriteIni(kobal, "kobal.ini", "QUIB", "CullFace", "1");
    support::WriteIni(kobal, "kobal.ini", "QUIB", "Color", "0");
    ISOInitMenu(form());
    auto& c = form().commands();
    // Looks at the whole group and not only the chosen entry, so a second check mark left in it
    // fails as well.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c.isChecked(platform::arrayName("MenuISOBKColor", i)), i == 5) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.isChecked(platform::arrayName("MenuISOTextureSet", i)), i == 3) << i;
    EXPECT_TRUE(c.isChecked("MenuISOCullFace"));
    EXPECT_FALSE(c.isChecked("MenuISOColor"));

    // Earlier commands are dropped so that the size check below counts only what this click sends.
    // The stored Color was 0, so the click turns it on and the single command carries 1 in o2.
    preview.commands.clear();
    ASSERT_TRUE(trigger(form(), "MenuISOColor"));
    EXPECT_TRUE(c.isChecked("MenuISOColor"));
    ASSERT_EQ(preview.commands.size(), 1u);
    EXPECT_EQ(preview.commands[0].command, 119);
    EXPECT_EQ(preview.commands[0].o2, 1);
    // The colours exclude one another: choosing 2 sets its mark, clears the one on 5 and stores
    // "2" in kobal.ini.
    ASSERT_TRUE(trigger(form(), "MenuISOBKColor(2)"));
    EXPECT_TRUE(c.isChecked("MenuISOBKColor(2)"));
    EXPECT_FALSE(c.isChecked("MenuISOBKColor(5)"));
    EXPECT_EQ(support::ReadIni(kobal, "kobal.ini", "QUIB", "BKColor"), "2");
}

// The marking helpers work on the tables alone.
TEST(MarkingHelpers, SortingPolygonsStayMarkedOnlyInTheSubmodelsPastTheFirst)
{
    // The tables are built by hand, with no window and no services attached. Each PolygonMarked
    // flag starts at 1, so any 0 at the end was written by the helper.
    auto t = std::make_unique<model::ModelTables>();
    model::NewModel(*t);
    // Points 0..2 in submodel 0, 3..5 in submodel 1, 6..8 in submodel 2; one polygon each on
    // consecutive triples, two per submodel.
    t->PointCount = 9;
    t->SubmodelCount = 3;
    for (int p = 0; p < 9; ++p)
        t->PointSubmodel[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p / 3);
    t->PolygonCount = 6;
    for (int q = 0; q < 6; ++q) {
        auto& poly = t->ModelPolygons[static_cast<std::size_t>(q)];
        poly.VertexCount = 3;
        // Both polygons of a pair use the same three points but start at different corners.
        // Polygon 2 gets 5, 3, 4 and polygon 3 gets 3, 4, 5, so the result must not depend on
        // which corner comes first.
        for (int c = 0; c < 3; ++c)
            poly.Vertex[static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>((q / 2) * 3 + (c + q) % 3);
        t->PolygonMarked[static_cast<std::size_t>(q)] = 1;
    }
    // SortPolygon is a zero-based index into all polygons, not a position within the submodel: 3
    // means the second polygon of submodel 1. The value -1 means that submodel 2 has none.
    t->Submodels[1].SortPolygon = 3;
    t->Submodels[2].SortPolygon = -1;
    ShowSortingPolygons(*t);
    // Polygons 0 and 1 belong to submodel 0 and keep their marks. Of 2 and 3 only the sorting
    // polygon 3 survives, and 4 and 5 both lose theirs. That leaves three marks, which the stored
    // count must match.
    const std::array<int, 6> expected = {1, 1, 0, 1, 0, 0};
    for (std::size_t q = 0; q < 6; ++q)
        EXPECT_EQ(t->PolygonMarked[q], expected[q]) << q;
    EXPECT_EQ(t->MarkedPolygonCount, 3);
}

// First unmarks with nothing marked, which must give an error and no refresh, then with marks set.
// The recorder replaces the window as the receiver of both kinds of call.
TEST(MarkingHelpers, UnmarkAllReportsWhenNothingIsMarked)
{
    // Stores each status and refresh in the order received, so back() gives the latest one. The
    // tables hold only a plain pointer to it; it is declared before them and so outlives them.
    struct Recorder : model::ModelServices
    {
        std::vector<std::pair<std::string, int>> status;
        std::vector<int> refresh;
        void ShowStatus(const std::string& text, int kind) override
        {
            status.emplace_back(text, kind);
        }
        void ModelChanged(int kind) override { refresh.push_back(kind); }
    } r;
    auto t = std::make_unique<model::ModelTables>();
    model::NewModel(*t);
    t->services = &r;
    // There are points and a polygon, but no marks. The error therefore has to come from the
    // missing marks and not from an empty model.
    t->PointCount = 3;
    t->PolygonCount = 1;
    UnmarkAllPoints(*t);
    UnmarkAllPolygons(*t);
    ASSERT_EQ(r.status.size(), 2u);
    EXPECT_EQ(r.status[0], std::make_pair(std::string("No marked points."), model::StatusError));
    EXPECT_EQ(r.status[1], std::make_pair(std::string("No marked polygons."), model::StatusError));
    EXPECT_TRUE(r.refresh.empty());

    t->PointMarked[1] = 1;
    t->MarkedPointCount = 1;
    t->PolygonMarked[0] = 1;
    t->MarkedPolygonCount = 1;
    UnmarkAllPoints(*t);
    EXPECT_EQ(t->PointMarked[1], 0);
    EXPECT_EQ(t->MarkedPointCount, 0);
    EXPECT_EQ(r.status.back(), std::make_pair(std::string("Unmarked all points"), model::StatusOk));
    // Each pair is a link mode and the refresh kind expected for it: mode 0 gives kind 2, modes 1
    // and 2 give kind 1. The polygon is marked again in every round, because the previous one
    // cleared it.
    for (const auto& [mode, kind] : {std::pair{0, 2}, std::pair{1, 1}, std::pair{2, 1}}) {
        t->PolygonMarked[0] = 1;
        t->MarkedPolygonCount = 1;
        t->PreviewLinkMode = static_cast<std::int16_t>(mode);
        UnmarkAllPolygons(*t);
        EXPECT_EQ(t->PolygonMarked[0], 0);
        EXPECT_EQ(r.refresh.back(), kind) << "link mode " << mode;
    }
}

// Calls the two handlers directly with box texts as strings, so the conversion to numbers is
// tested without the widgets. Only point 1 is marked, and the marked points are the ones that
// move.
TEST_F(MenuCommandsTest, RotateAndScaleButtonsReadTheirBoxes)
{
    square();
    auto& t = m();
    t.PointMarked[1] = 1;
    t.MarkedPointCount = 1;
    // A quarter turn about the origin takes the point from the X axis to the Y axis at distance 1.
    // Taking the absolute value of Y accepts either direction of turning.
    RotateButtonClick(form(), 1, 1, 2, {"0", "0", "0"}, "90");
    EXPECT_NEAR(t.ModelPoints[1].X, 0.0, 1e-6);
    EXPECT_NEAR(std::abs(t.ModelPoints[1].Y), 1.0, 1e-6);
    t.ModelPoints[1] = {1, 0, 0};
    form().ShowStatus("old", model::StatusOk);
    // X doubles from 1 to 2. One factor has words after its number, and the other boxes must still
    // be used; Y is 0 here, so that factor does not show in the point. The changed status shows
    // that the handler reported something.
    ScaleButtonClick(form(), 1, {"0", "0", "0"}, {"2", "3 times", "1"});
    EXPECT_NEAR(t.ModelPoints[1].X, 2.0, 1e-9);
    EXPECT_NE(status(), "old");
}

TEST_F(MenuCommandsTest, PointPanelButtonsTakeTheirNumbersFromTheBoxes)
{
    square();
    auto& t = m();
    t.PointMarked[1] = 1;
    t.MarkedPointCount = 1;
    // The window's own boxes and buttons in the point panel, wired at load.
    const auto box = [this](const QString& name, const char* text) {
        // ASSERT leaves only this lambda, not the test. It keeps setText from running on a missing
        // box, and the test then goes on with the next one.
        auto* b = form().findChild<QLineEdit*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->setText(text);
    };
    box("TextCenter(0)", "1");
    box("TextCenter(1)", "0");
    box("TextCenter(2)", "0");
    box("TextRotate", "180");
    box("TextScale(0)", "3");
    box("TextScale(1)", "1");
    box("TextScale(2)", "1");
    // The buttons are found by object name and clicked, so the test also covers their connection
    // to the handlers and which boxes each of them reads.
    auto* rotate = form().findChild<QPushButton*>("RotateXYinc");
    auto* scale = form().findChild<QPushButton*>("ScaleInc");
    ASSERT_NE(rotate, nullptr);
    ASSERT_NE(scale, nullptr);
    // Point 1 lies on the centre (1, 0, 0): turning keeps it; point 1 moved off it turns about it.
    t.ModelPoints[1] = {2, 0, 0};
    // Half a turn about X = 1 takes the point from 2 to 1 - (2 - 1) = 0. Scaling by 3 about the
    // same centre then gives 1 + 3 * (0 - 1) = -2, so a centre ignored by either button gives
    // another number.
    rotate->click();
    EXPECT_NEAR(t.ModelPoints[1].X, 0.0, 1e-5);
    EXPECT_NEAR(t.ModelPoints[1].Y, 0.0, 1e-5);
    scale->click();
    EXPECT_NEAR(t.ModelPoints[1].X, -2.0, 1e-5);
}
