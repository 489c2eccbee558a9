// The explorer's menus, right-click menu, toolbar look and preview menu: what each selection
// shows and enables, what the mouse and the keyboard reach, and what the preview menu stores in
// kobal.ini [QUIB] and sends over the preview link.
#include "ExplorerFixture.h"

#include "corvane/platform/Line.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/Options.h"
#include "corvane/rasq/ui/ProgramWindows.h"
#include "corvane/testing/DdeServerThread.h"
#include "corvane/testing/MenuDump.h"
#include "corvane/testing/UiTest.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <filesystem>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;

namespace {

// Paths as the editor gets them on its command line. In the archive, file 1 is an HXM file and
// file 2 a V-HAM file, and the tests below rely on that order.
const std::string DemoHog = "C:\\GAMES\\DESCENT2\\MISSIONS\\DEMO.HOG";
const std::string DemoHam = "C:\\GAMES\\DESCENT2\\DESCENT2.HAM";

// Lists the object names of the visible entries in menu order, separators included. It does not go
// into submenus, and visibility here is the entry's own flag, so the menu need not be open.
std::vector<std::string> shownEntries(const QMenu* menu)
{
    std::vector<std::string> names;
    for (const QAction* a : menu->actions())
        if (a->isVisible())
            names.push_back(a->objectName().toStdString());
    return names;
}

// Searches depth first and returns the first match, or null when there is none. An entry is
// compared before its submenu is entered, so a submenu can be found by the name of the entry that
// opens it.
QAction* entryNamed(const QMenu* menu, const std::string& name)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName().toStdString() == name)
            return a;
        if (a->menu())
            if (QAction* inner = entryNamed(a->menu(), name))
                return inner;
    }
    return nullptr;
}

// Sends a move to the widget's centre without moving the real pointer. sendEvent delivers at once,
// so the hover reaction has already happened when this returns.
void moveOver(QWidget* w)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Adds block lookup and navigation to the explorer fixture. Block numbers count from 1 here, and 0
// means that no block was found.
class ExplorerMenus : public ExplorerTest
{
protected:
    // Returns the first block with this extension. The number counts from 1, as node keys and
    // CurrentBlock do, hence the b - 1 when indexing.
    int blockOf(const std::string& extension)
    {
        for (int b = 1; b <= state().NumBlocks; ++b)
            if (state().Blocks[static_cast<std::size_t>(b - 1)].Extension == extension)
                return b;
        return 0;
    }
    // The same lookup by full name, through BlockNames, which runs parallel to Blocks.
    int blockNamed(const std::string& name)
    {
        for (int b = 1; b <= state().NumBlocks; ++b)
            if (state().BlockNames[static_cast<std::size_t>(b - 1)] == name)
                return b;
        return 0;
    }
    // Opens a block the way a click on its tree node does, then switches to the view of icon 11,
    // view number 3, so that tests start from a known view. A failed ASSERT in here leaves only
    // this helper, not the calling test.
    void showBlock(int block)
    {
        // A lookup that found nothing hands over 0, which must not become a node key.
        ASSERT_GT(block, 0);
        window->HAM_Blocks_NodeClick(
            MakeNodeKey(state().CurrentFile, static_cast<std::int16_t>(block)));
        window->HIcon_Click(11);
        ASSERT_GE(window->listItems->count(), 1);
    }
    // The indices come out in ascending order, so an expected list has to be sorted as well.
    std::vector<int> enabledIcons() const
    {
        std::vector<int> on;
        for (int i = 0; i < 15; ++i)
            if (iconEnabled(i))
                on.push_back(i);
        return on;
    }
    // Reads the stored value afresh at each call, so it shows what a command wrote and not what
    // the window remembers.
    std::string quibIni(const char* key) const
    {
        return support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", key);
    }
    // A new program state, as a new start of the editor has.
    void restart()
    {
        // The window was built on a reference to the program, so it has to go before the program
        // is replaced.
        window.reset();
        program = std::make_unique<RasqProgram>(ctx, ctx.lib.DataDir);
        // A new program starts without block types, so they are loaded again just as SetUp does.
        ASSERT_TRUE(initBlockTypesChecked(program->state()));
    }
};

} // namespace

TEST_F(ExplorerMenus, MenuBarHoldsTheCommandSetWithItsHiddenItems)
{
    // No file is given, which is why the element commands in the list below are disabled.
    auto& w = open();
    std::vector<std::string> shown;
    // One line for each entry, indented by depth, with its caption, shortcut and state. The
    // comparison is by position, so a moved entry shows up as well as a changed one.
    corvane::testing::dumpMenu(w.menuBar()->actions(), 0, shown, {.separatorNames = true});
    const std::vector<std::string> expected = {
        "MenuFile \"&File\" >",
        "  MenuFileNew \"&New\" Ctrl+N",
        "  MenuFileOpen \"&Open\" Ctrl+O",
        "  MenuFileD2HAM \"Open &DESCENT2.HAM\"",
        "  MenuFileSaveTmpl \"&Save as template\"",
        "  - MenuFileBlank1",
        "  MenuFileZezaZuda \"Open file in &VeveDozi/VAZ\"",
        "  MenuFileVornel \"Open file in Vor&nel\"",
        "  - MenuFileBlank2",
        "  MenuFileQuit \"E&xit\"",
        "MenuElement \"&Element\" >",
        "  MenuElementDetails \"&View Details\" F3 [disabled]",
        "  MenuElementAssign \"A&ssign\" F9 [disabled]",
        "  MenuElementEdit \"&Edit\" F11 [disabled]",
        "  MenuElementMEdit \"&Multi-Editor\" F12 [hidden]",
        "  MenuElementExtract \"E&xtract\" F4 [disabled]",
        "  MenuElementDelete \"&Delete\" F8 [disabled]",
        "  MenuElementAddRoot \"&Add...\" > [disabled]",
        "    MenuElementAdd \"...&after the last element\" F2 [disabled]",
        "    MenuElementAddInsert \"...&insert before current element\" Shift+F2 [disabled]",
        "    MenuElementAddReplace \"...&replacing the current element\" Ctrl+F2 [disabled]",
        "    MenuElementImport \"...i&mporting from DESCENT2.HAM\" [disabled]",
        "MenuExtras \"E&xtras\" >",
        "  MenuExtrasRefresh \"&Refresh\" F5",
        "  - MenuExtrasBlank0",
        "  MenuExtrasTrellon \"&Open current polygon-model in TRELLON32\" [disabled]",
        "  MenuExtrasGlimra \"&Open current polygon-model in GLIMRA32\" [disabled]",
        "  MenuExtrasQuib \"&View current polygon-model in Quib\" [disabled]",
        "  - MenuExtrasBlank1",
        "  MenuExtrasOptions \"Options / &Configuration\"",
        "MenuHelp \"&Help\" >",
        "  MenuHelpPathling \"Pathling Help\" F1",
        "  MenuManual \"Manual...\" [hidden]",
        "  - MenuHelpBlank2",
        "  MenuInternet \"Internet\" >",
        "    MenuInternetZezaZuda \"ZIVERIVE32 home page\"",
        "    MenuInternetKbart \"Knowledge base\"",
        "    - MenuInternetBlank2",
        "    MenuInternetCorvane \"Corvane home page\"",
        "    MenuInternetFAQ \"Corvane FAQ\"",
        "    MenuInternetBugs \"Corvane known bugs\"",
        "    - MenuInternetBlank3",
        "    MenuInternetOvnet \"Ovnet home page\"",
        "    - MenuInternetBlank1",
        "    MenuInternetFanzor \"www.descentbb.net\"",
        "  - MenuHelpBlank1",
        "  MenuHelpAbout \"About\"",
        "MenuR \"RightClick\" > [hidden]",
        "  MenuRDetails \"Details\" [hidden]",
        "  MenuRAssign \"Assign\" [hidden]",
        "  MenuREdit \"Edit\" [hidden]",
        "  MenuRExtract \"Extract\" [hidden]",
        "  MenuRDelete \"Delete\" [hidden]",
        "  - MenuRBlank0 [hidden]",
        "  MenuRAdd \"Add\" [hidden]",
        "  MenuRAddInsert \"Insert\" [hidden]",
        "  MenuRAddReplace \"Replace\" [hidden]",
        "  MenuRImport \"Import\" [hidden]",
        "  - MenuRBlank1 [hidden]",
        "  MenuRTrellon \"Open in TRELLON32\" [hidden]",
        "  MenuRGlimra \"Open in GLIMRA32\" [hidden]",
        "  MenuRQuib \"View in Quib\" [hidden]",
        "  MenuRZezaZuda \"Open in VEVEDOZI/VAZ\" [hidden]",
        "  MenuRVornel \"Open in Vornel\" [hidden]",
        "  - MenuRBlank2 [hidden]",
        "  MenuRNew \"New file\"",
        "  MenuROpen \"Open\"",
        "ISO_Color \"ISO Color\" > [hidden]",
        "  MenuISOLinePoly \"Line/Poly\"",
        "  MenuISOSize2Poly \"Size2Poly\"",
        "  MenuISOCullFace \"Cull Face\"",
        "  MenuISOColor \"Textured\"",
        "  - mnuSeparator2",
        "  mnuBGColor \"Background\" >",
        "    MenuISOBKColor(0) \"Black\"",
        "    MenuISOBKColor(1) \"Blue\"",
        "    MenuISOBKColor(2) \"Green\"",
        "    MenuISOBKColor(3) \"Cyan\"",
        "    MenuISOBKColor(4) \"Red\"",
        "    MenuISOBKColor(5) \"Magenta\"",
        "    MenuISOBKColor(6) \"Yellow\"",
        "    MenuISOBKColor(7) \"White\"",
        "  - mnuSeparator",
        "  MenuISOPallette \"Pallette\" >",
        "    MenuISOTextureSet(0) \"GroupA\"",
        "    MenuISOTextureSet(1) \"Water\"",
        "    MenuISOTextureSet(2) \"Fire\"",
        "    MenuISOTextureSet(3) \"Ice\"",
        "    MenuISOTextureSet(4) \"Alien1\"",
        "    MenuISOTextureSet(5) \"Alien2\"",
    };
    // Fatal, because the loop below indexes both vectors with the same counter.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], expected[i]) << "line " << i;
    // Every web page item names a secure address.
    for (const auto& page : webPages())
        EXPECT_EQ(std::string(page.address).rfind("https://", 0), 0u) << commandId(page.command);
    // The hidden Multi-Editor keeps its F12 from doing anything.
    w.activateWindow();
    w.HAM_Blocks->setFocus();
    QTest::keyClick(w.HAM_Blocks, Qt::Key_F12);
    // No window was scripted, so an editor opened by the key would have been an unexpected one.
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}

TEST_F(ExplorerMenus, RightClickMenuAndToolbarFollowEachSelection)
{
    // One selection and what it must lead to. The file, entry and block say how to get there, row
    // and onTree what is clicked, and the two lists hold the visible menu entries and the enabled
    // icons.
    struct Row
    {
        const char* what;
        std::string file;
        std::int16_t entry; // the archive's file, 0 for a plain file
        std::string block;  // by extension; empty: the file's block list
        int row;            // the list row clicked
        bool onTree;        // right button on the tree instead of the list
        std::vector<std::string> shown;
        std::vector<int> icons;
    };
    // These two entries close the expected menu of each selection in the table.
    const std::vector<std::string> newOpen = {"MenuRNew", "MenuROpen"};
    // Takes its list by value, so it can append to it. The entries must come last because the
    // menus are compared in order.
    auto with = [&newOpen](std::vector<std::string> items) {
        items.insert(items.end(), newOpen.begin(), newOpen.end());
        return items;
    };
    // The icons that are on for each selection in the table.
    const std::vector<int> always = {0, 1, 8, 9, 10, 11, 14};
    // Merges the selection's own icons with the common ones and sorts them, since enabledIcons
    // reports in ascending order: icons({3}) becomes 0, 1, 3, 8, 9, 10, 11, 14.
    auto icons = [&always](std::vector<int> more) {
        more.insert(more.end(), always.begin(), always.end());
        std::sort(more.begin(), more.end());
        return more;
    };
    // The rows differ by file type and level. An HXM element can be assigned and imported but has
    // no insert entry; a polygon model adds icons 12 and 13 and the model programs. Icon 2, one
    // level up, is on in the V-HAM file's block list, because the archive lies above it, and off
    // in that of a plain HAM file.
    const Row rows[] = {
        {"HAM weapon element", DemoHam, 0, "WEA", 0, false,
         with({"MenuRDetails", "MenuREdit", "MenuRExtract", "MenuRDelete", "MenuRBlank0",
               "MenuRAdd", "MenuRAddInsert", "MenuRAddReplace", "MenuRBlank1"}),
         icons({2, 3, 4, 5, 6, 7})},
        {"HAM polygon model", DemoHam, 0, "POL", 0, false,
         with({"MenuRDetails", "MenuREdit", "MenuRExtract", "MenuRDelete", "MenuRBlank0",
               "MenuRAdd", "MenuRAddInsert", "MenuRAddReplace", "MenuRBlank1", "MenuRTrellon",
               "MenuRGlimra", "MenuRQuib", "MenuRBlank2"}),
         icons({2, 3, 4, 5, 6, 7, 12, 13})},
        {"HAM block in the file's block list", DemoHam, 0, "", 0, false,
         with({"MenuRDetails", "MenuRBlank0", "MenuRAdd", "MenuRBlank1"}), icons({3, 6})},
        {"HAM file on the tree", DemoHam, 0, "", -1, true,
         with({"MenuRDetails", "MenuRBlank1", "MenuRZezaZuda", "MenuRVornel", "MenuRBlank2"}),
         icons({3})},
        {"HXM element", DemoHog, 1, "ROB", 0, false,
         with({"MenuRDetails", "MenuRAssign", "MenuREdit", "MenuRExtract", "MenuRDelete",
               "MenuRBlank0", "MenuRAdd", "MenuRAddReplace", "MenuRImport", "MenuRBlank1"}),
         icons({2, 3, 4, 5, 6, 7})},
        {"V-HAM block in the file's block list", DemoHog, 2, "", 0, false,
         with({"MenuRDetails", "MenuRBlank0", "MenuRAdd", "MenuRImport", "MenuRBlank1"}),
         icons({2, 3, 6})},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh program for each row keeps the selection and menu state of one row from reaching
        // the next.
        restart();
        auto& w = open({r.file});
        // An archive opens on the list of its files. The entry number counts from 1 and list rows
        // from 0, hence the - 1; the double click then opens the file's blocks.
        if (r.entry > 0) {
            w.HAM_Elements->selectRow(r.entry - 1);
            w.HAM_Elements_DblClick();
        }
        if (!r.block.empty())
            showBlock(blockOf(r.block));
        if (r.onTree) {
            // The tree opens the menu when the button goes down, the list when it comes up. The
            // row number is not used on this path, which is why the table can hold -1.
            w.HAM_Blocks_MouseDown(platform::vbRightButton);
        } else {
            w.HAM_Elements->selectRow(r.row);
            w.HAM_Elements_MouseUp(platform::vbRightButton);
        }
        EXPECT_TRUE(w.popupMenu()->isVisible());
        EXPECT_EQ(shownEntries(w.popupMenu()), r.shown);
        EXPECT_EQ(enabledIcons(), r.icons);
        // Each icon shows the picture of its state.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(w.HIcon[static_cast<std::size_t>(i)]->shownPicture().toImage(),
                      toolbarPicture(i, iconEnabled(i)).toImage())
                << "icon " << i;
        // Closed before the next round destroys the window that owns it.
        w.popupMenu()->hide();
    }
}

TEST_F(ExplorerMenus, RightClickTwinsRunOnlyWhatIsEnabledAndNothingOpensWhileBusy)
{
    auto& w = open({DemoHog});
    w.HAM_Elements->selectRow(0);
    w.HAM_Elements_DblClick(); // the HXM file's blocks
    // Robots of an HXM file, the case in which the insert entry is hidden.
    showBlock(blockOf("ROB"));
    w.HAM_Elements->selectRow(0);
    w.HAM_Elements_MouseUp(platform::vbRightButton);
    // The entries keep the state they got for this selection after the menu closes, and they are
    // triggered directly below.
    w.popupMenu()->hide();
    // The insert item is hidden for an HXM file: its twin does nothing.
    const auto before = state().InsertIndex;
    entryNamed(w.popupMenu(), "MenuRAddInsert")->trigger();
    EXPECT_EQ(state().InsertIndex, before);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    // Details reaches the property sheet of the element.
    boxes.responder.expectWindow([](QWidget* shown) {
        // Runs when the window comes up, and the returned value is its answer.
        EXPECT_EQ(shown->objectName(), "PropRasqElement");
        return 1;
    });
    entryNamed(w.popupMenu(), "MenuRDetails")->trigger();
    // Needed besides the check in the callback: if no window came up, that check would never run
    // and nothing else would fail.
    EXPECT_TRUE(boxes.responder.allAnswersUsed());

    // While a long operation runs neither the list nor the tree opens the menu.
    w.Busy = true;
    w.HAM_Elements->selectRow(0);
    w.HAM_Elements_MouseUp(platform::vbRightButton);
    w.HAM_Blocks_MouseDown(platform::vbRightButton);
    // Both ways of opening the menu were tried above, so this one check covers the list and the
    // tree.
    EXPECT_FALSE(w.popupMenu()->isVisible());
    // Cleared so that the selection below is handled as usual.
    w.Busy = false;
    // A list with nothing selected only takes the insert command away.
    w.HAM_Elements->selectRow(-1);
    w.HAM_Elements_ItemClick();
    EXPECT_FALSE(w.commandEnabled(Cmd::ElementAddInsert));
}

TEST_F(ExplorerMenus, TheRightButtonOnAModelOpensTheMenuOnceThePreviewHasTheModelAndItsPlace)
{
    auto& w = open({DemoHam});
    // Plays the preview's side of the link and records the messages it receives. StartPreview
    // below is given the same number as this server.
    corvane::testing::DdeServerThread quib("Quib", "QuibCtl", 4711);
    ASSERT_TRUE(quib.started());
    support::StartPreview(ctx, "4711");
    // Fatal, because without the link there would be no messages to examine.
    ASSERT_TRUE(support::PreviewLinked(ctx));
    showBlock(blockOf("POL"));
    // Two models are needed: the first is selected now and the right button goes to the second.
    ASSERT_GE(w.listItems->count(), 2);
    clickRow(0);
    ASSERT_TRUE(w.PreviewShown);

    // What the preview had been told when the menu came up.
    std::vector<std::string> toldAtShow;
    // Set together with the snapshot, so a menu that never opened is told apart from one that
    // opened before a message was sent.
    bool shown = false;
    // Context object of the connection below. The lambda refers to locals, and the window outlives
    // this function, so the connection has to end with guard, which is destroyed before the
    // variables declared above it.
    QObject guard;
    // Qt emits aboutToShow just before the menu appears, so the copy holds what had been sent by
    // then and nothing later.
    QObject::connect(w.popupMenu(), &QMenu::aboutToShow, &guard, [&] {
        toldAtShow = quib.received();
        shown = true;
    });
    // Messages for the first model are already in the record; this count lets them be skipped.
    const auto before = quib.received().size();
    // A real press and release of the right button on another model: the press selects it.
    QAbstractItemView* view = w.HAM_Elements->currentView();
    // The rectangle is in viewport coordinates, and item views take their mouse events on the
    // viewport, so the press and the release are sent there.
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.HAM_Elements->selectedRow(), 1);
    // Keeps the messages sent between the press and the opening of the menu. The record only
    // grows, so the earlier count is a valid start.
    const std::vector<std::string> told(toldAtShow.begin() + static_cast<std::ptrdiff_t>(before),
                                        toldAtShow.end());
    ASSERT_GE(told.size(), 2u);
    EXPECT_NE(std::find(told.begin(), told.end(), "127 0 0 0 0"), told.end());
    // The last message before the menu must begin with "501 ", the placing of the preview;
    // searching back from position 0 tests just the beginning.
    EXPECT_EQ(told.back().rfind("501 ", 0), 0u) << told.back();
    EXPECT_NE(told.back(), "501 0 0 0 0") << "the preview was hidden, not placed";
    // Nothing the preview's work left behind closes the menu.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.popupMenu()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), w.popupMenu());
    EXPECT_EQ(quib.received().size(), toldAtShow.size()) << "the preview was told more after";
    w.popupMenu()->hide();
}

TEST_F(ExplorerMenus, ToolbarHoverPressAndQuickHelp)
{
    auto& w = open({DemoHam});
    // Gives the toolbar a block to work on and leaves the list in view 3, which the view checks
    // further down expect.
    showBlock(blockNamed("WEAPON_TYPES"));
    auto* bar = w.HIcons;
    auto* details = w.HIcon[3];
    moveOver(details);
    EXPECT_TRUE(bar->frameVisible());
    EXPECT_EQ(bar->frameIndex(), 3);
    EXPECT_EQ(status(1), "Displays details of the current selection");
    // The frame lies 12 twips off the icon's top left and 13 off its bottom right; the bottom
    // line 8 twips further right.
    const QRect g = details->geometryTwips();
    // The frame consists of separate line controls, so their end points are compared directly.
    auto* top = bar->frameLine(platform::PictureButtonBar::TopLine);
    auto* bottom = bar->frameLine(platform::PictureButtonBar::BottomLine);
    const auto ends = [](const platform::Line* l) {
        return std::vector<int>{l->x1(), l->y1(), l->x2(), l->y2()};
    };
    EXPECT_EQ(ends(top),
              (std::vector<int>{g.x() - 12, g.y() - 12, g.x() + g.width() + 13, g.y() - 12}));
    // The shift of 8 applied to both ends: -12 + 8 = -4 on the left and 13 + 8 = 21 on the right.
    EXPECT_EQ(ends(bottom), (std::vector<int>{g.x() - 4, g.y() + g.height() + 13,
                                              g.x() + g.width() + 21, g.y() + g.height() + 13}));
    moveOver(w.HIcon[2]);
    // Checked between two icons with a help text, so it also shows that the text of icon 3 does
    // not stay.
    EXPECT_EQ(status(1), "Ready");
    moveOver(w.HIcon[6]);
    EXPECT_EQ(status(1), "Add a element to the current block");

    // Pressed: the frame gives way to the single border; released outside, the border goes and
    // the view icons show the current view again.
    QTest::mousePress(w.HIcon[9], Qt::LeftButton);
    EXPECT_FALSE(bar->frameVisible());
    EXPECT_TRUE(w.HIcon[9]->border());
    // The point lies above and to the left of the icon, so this release must not count as a click.
    QTest::mouseRelease(w.HIcon[9], Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(w.HIcon[9]->border());
    EXPECT_TRUE(bar->frameVisible());
    // Still the view set by showBlock, and so the border is back on icon 11.
    EXPECT_EQ(w.HAM_Elements->view(), 3);
    EXPECT_TRUE(w.HIcon[11]->border());
    // A real click switches the view.
    QTest::mouseClick(w.HIcon[9], Qt::LeftButton);
    // Pressed and released on the icon this time: the view changes and the border moves from icon
    // 11 to icon 9.
    EXPECT_EQ(w.HAM_Elements->view(), 1);
    EXPECT_TRUE(w.HIcon[9]->border());
    EXPECT_FALSE(w.HIcon[11]->border());

    // Leaving for the bare window, the tree or the list hides the frame and says "Ready".
    for (QWidget* away : {static_cast<QWidget*>(w.client), w.HAM_Blocks->viewport(),
                          w.HAM_Elements->currentView()->viewport()}) {
        // Shown anew in each round, because the round before ended with the frame hidden.
        moveOver(w.HIcon[6]);
        ASSERT_TRUE(bar->frameVisible());
        moveOver(away);
        EXPECT_FALSE(bar->frameVisible()) << away->objectName().toStdString();
        EXPECT_EQ(status(1), "Ready");
    }
    // A disabled icon does nothing when clicked.
    clickRow(0);
    // Icon 2 goes up one level.
    w.HIcon_Click(2); // up to the block list, where Edit is off
    ASSERT_FALSE(iconEnabled(4));
    QTest::mouseClick(w.HIcon[4], Qt::LeftButton);
    // An editor opened by the click would have been a window that nobody scripted.
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}

// The toolbar is added at the window's corner and laid out afterwards: a pointer's press and
// release at one place must reach the icon there, and no icon may move.
TEST_F(ExplorerMenus, ToolbarAndStripIconsAnswerAPointerWhereTheyStand)
{
    auto& w = open({DemoHam});
    corvane::testing::DdeServerThread quib("Quib", "QuibCtl", 4711);
    ASSERT_TRUE(quib.started());
    support::StartPreview(ctx, "4711");
    ASSERT_TRUE(support::PreviewLinked(ctx));
    // The two preview icons belong to a selected polygon model, so one is opened and clicked
    // before they are used.
    showBlock(blockOf("POL"));
    clickRow(0);
    ASSERT_TRUE(w.PIcon[1]->isVisible());
    // Collects the rectangles of both bars in a fixed order, so one comparison of the vectors
    // finds a moved icon.
    const auto places = [&] {
        std::vector<QRect> all;
        for (const auto* b : w.HIcon)
            all.push_back(b->geometry());
        for (const auto* b : w.PIcon)
            all.push_back(b->geometry());
        return all;
    };
    const auto laidOut = places();
    // Makes sure the layout has happened: icons still stacked in the corner would share one
    // position, and the later comparisons would prove nothing.
    EXPECT_NE(laidOut[8].topLeft(), laidOut[0].topLeft());

    const struct
    {
        int icon;
        int view;
    } views[] = {{8, 0}, {10, 2}, {9, 1}, {11, 3}};
    // Pairs of icon and view number. Icon 11 comes last, so the list ends in view 3 again, where
    // it started.
    for (const auto& v : views) {
        SCOPED_TRACE(v.icon);
        ASSERT_TRUE(corvane::testing::clickInPlace(*w.HIcon[static_cast<std::size_t>(v.icon)]));
        EXPECT_EQ(w.HAM_Elements->view(), v.view);
        EXPECT_TRUE(w.HIcon[static_cast<std::size_t>(v.icon)]->border());
        EXPECT_EQ(places(), laidOut);
    }

    // Only messages from here on count; selecting the model has already sent some.
    const auto spinFrom = quib.received().size();
    // One click must send exactly one message, so a press handled twice would show.
    ASSERT_TRUE(corvane::testing::clickInPlace(*w.PIcon[1]));
    const auto sent = quib.received();
    EXPECT_EQ(
        std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(spinFrom), sent.end()),
        std::vector<std::string>{"106 0 0 0 0"});
    EXPECT_EQ(places(), laidOut);
    ASSERT_TRUE(corvane::testing::clickInPlace(*w.PIcon[0]));
    EXPECT_TRUE(w.previewMenu()->isVisible());
    // An open popup takes the mouse, so it is closed before the next click.
    w.previewMenu()->hide();
    EXPECT_EQ(places(), laidOut);

    // One level up, from the models to the block list, where Edit is off.
    ASSERT_TRUE(iconEnabled(4));
    ASSERT_TRUE(corvane::testing::clickInPlace(*w.HIcon[2]));
    EXPECT_FALSE(iconEnabled(4));
    EXPECT_EQ(w.HIcon[2]->geometry(), laidOut[2]);
    // The server is a local of this test, so the link is ended while it still exists.
    support::StopPreview(ctx);
}

// Quick help is for what is under the mouse: leaving an icon for the menu bar, or closing a
// menu whose item showed its help, puts "Ready" back.
TEST_F(ExplorerMenus, QuickHelpDoesNotOutstayWhatItDescribes)
{
    auto& w = open({DemoHam});
    showBlock(blockNamed("WEAPON_TYPES"));
    moveOver(w.HIcon[6]);
    EXPECT_EQ(status(1), "Add a element to the current block");
    // The menu bar is outside the toolbar, so the help must go even though no other icon takes
    // over.
    moveOver(w.menuBar());
    EXPECT_EQ(status(1), "Ready");

    QMenu* file = nullptr;
    for (QAction* top : w.menuBar()->actions())
        if (top->objectName() == "MenuFile")
            file = top->menu();
    ASSERT_NE(file, nullptr);
    QAction* item = nullptr;
    // Takes the first entry that is visible, enabled and has a help text, so the test does not
    // depend on a particular command.
    for (QAction* a : file->actions())
        if (a->isVisible() && a->isEnabled() && !a->statusTip().isEmpty()) {
            item = a;
            break;
        }
    ASSERT_NE(item, nullptr);
    // popup returns at once, while exec would block here until the menu closed.
    file->popup(w.mapToGlobal(QPoint(0, 0)));
    // Entry rectangles are relative to the menu, so the move is sent to the menu itself.
    QTest::mouseMove(file, file->actionGeometry(item).center());
    EXPECT_EQ(status(1), item->statusTip().toStdString());
    // Escape closes the menu without choosing the entry, so the help has to be cleared by the
    // closing and not by a command.
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(status(1), "Ready");
}

TEST_F(ExplorerMenus, AddIconPopsUpTheAddSubmenuBesideItOnlyWhileEnabled)
{
    auto& w = open({DemoHam});
    // The submenu has no direct accessor, so it is reached through the entry that opens it.
    QMenu* add = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->menu())
            if (QAction* root = entryNamed(a->menu(), "MenuElementAddRoot"))
                add = root->menu();
    ASSERT_NE(add, nullptr);
    // On the file's block list with nothing selected the add icon is off, and the same call must
    // do nothing.
    w.HIcon_Click(6);
    EXPECT_FALSE(add->isVisible());
    showBlock(blockNamed("WEAPON_TYPES"));
    w.HIcon_Click(6);
    EXPECT_TRUE(add->isVisible());
    auto* icon = w.HIcon[6];
    // The submenu's top left corner lies 2 pixels to the right of the icon and 2 above its top
    // edge, in screen coordinates.
    EXPECT_EQ(add->pos(), icon->mapToGlobal(QPoint(icon->width() + 2, -2)));
    add->hide();
}

TEST_F(ExplorerMenus, KeyboardReachesTheToolbarIcons)
{
    auto& w = open({DemoHam});
    showBlock(blockNamed("WEAPON_TYPES"));
    w.activateWindow();
    // Tab walks the enabled icons; the focused one shows the frame and its quick help.
    w.HIcon[0]->setFocus();
    std::vector<int> reached;
    // There are 15 icons, so 20 steps are enough to walk past them, and the loop still ends if the
    // focus should circle inside the toolbar.
    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The cast gives null for another kind of widget, and the parent check ends the walk at
        // picture buttons outside the toolbar's area.
        auto* b = qobject_cast<platform::PictureButton*>(QApplication::focusWidget());
        if (!b || b->parentWidget() != w.client)
            break;
        reached.push_back(b->index());
        EXPECT_TRUE(w.HIcons->frameVisible());
        EXPECT_EQ(w.HIcons->frameIndex(), b->index());
        EXPECT_EQ(status(1), b->quickHelp().toStdString());
    }
    // Icon 0 had the focus before the first Tab, so the walk starts at 1. The icons 4, 5, 7, 12
    // and 13 are missing because no element is selected and they are disabled.
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 6, 8, 9, 10, 11, 14}));
    // Leaving the toolbar takes the frame away.
    EXPECT_FALSE(w.HIcons->frameVisible());
    // Space clicks the focused icon.
    w.HIcon[10]->setFocus();
    QTest::keyClick(w.HIcon[10], Qt::Key_Space);
    EXPECT_EQ(w.HAM_Elements->view(), 2);
    EXPECT_TRUE(w.HIcon[10]->border());
}

TEST_F(ExplorerMenus, PreviewMenuMarksAndCommands)
{
    // Written before the window opens, because it reads the marks at load. The key "Color" is left
    // out on purpose, so one switch starts without a stored value.
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Line/Poly", "1");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Size2Poly", "0");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "CullFace", "1");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "BKColor", "2");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "TextureSet", "0");
    auto& w = open({DemoHam});
    corvane::testing::DdeServerThread quib("Quib", "QuibCtl", 4711);
    ASSERT_TRUE(quib.started());
    support::StartPreview(ctx, "4711");
    ASSERT_TRUE(support::PreviewLinked(ctx));

    // The marks as the window read them at load.
    const auto checked = [&](const char* name) {
        return entryNamed(w.previewMenu(), name)->isChecked();
    };
    EXPECT_TRUE(checked("MenuISOLinePoly"));
    EXPECT_FALSE(checked("MenuISOSize2Poly"));
    EXPECT_TRUE(checked("MenuISOCullFace"));
    EXPECT_FALSE(checked("MenuISOColor"));
    EXPECT_TRUE(checked("MenuISOBKColor(2)"));
    EXPECT_TRUE(checked("MenuISOTextureSet(0)"));

    // The buttons appear with a polygon model.
    showBlock(blockOf("POL"));
    // Selecting the model shows the preview and with it the buttons used below.
    clickRow(0);
    ASSERT_TRUE(w.PreviewShown);
    ASSERT_TRUE(w.PIcon[0]->isVisible());
    ASSERT_TRUE(w.PIcon[1]->isVisible());

    // A hand edit is marked at the next opening of the menu.
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Line/Poly", "0");
    QTest::mouseClick(w.PIcon[0], Qt::LeftButton);
    EXPECT_TRUE(w.previewMenu()->isVisible());
    // The mark was on at load, so the click on the button must have read the file again before
    // showing the menu.
    EXPECT_FALSE(checked("MenuISOLinePoly"));
    w.previewMenu()->hide();

    // Works on one copy of the record, so both iterators belong to the same vector even if another
    // message arrives meanwhile.
    const auto sent = [&](std::size_t from) {
        const auto all = quib.received();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    };
    // One click on an entry: the exact messages it sends, and the key and value it stores.
    struct Row
    {
        const char* item;
        std::vector<std::string> commands;
        const char* key;
        const char* stored;
    };
    // The rows build on each other. Color goes from missing to 1 and back to 0, and Line/Poly
    // starts from the 0 written above. For background 5 the three messages carry 4, 0 and 1, which
    // add up to 5. The texture set message carries no number; the choice is only in the stored
    // value.
    const Row rows[] = {
        // A missing key reads as off: the first click stores and sets 1.
        {"MenuISOColor", {"119 1 1 0 0"}, "Color", "1"},
        {"MenuISOColor", {"119 1 0 0 0"}, "Color", "0"},
        {"MenuISOCullFace", {"118 1 0 0 0"}, "CullFace", "0"},
        {"MenuISOSize2Poly", {"117 1 1 0 0"}, "Size2Poly", "1"},
        {"MenuISOLinePoly", {"111 1 1 0 0"}, "Line/Poly", "1"},
        {"MenuISOBKColor(5)", {"129 1 4 0 0", "130 1 0 0 0", "131 1 1 0 0"}, "BKColor", "5"},
        {"MenuISOTextureSet(3)", {"120 0 0 0 0"}, "TextureSet", "3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        // Taken anew for each row, so only that row's messages are compared.
        const auto from = quib.received().size();
        entryNamed(w.previewMenu(), r.item)->trigger();
        EXPECT_EQ(sent(from), r.commands);
        EXPECT_EQ(quibIni(r.key), r.stored);
        // For a switch, "0" means unmarked. The rows for background 5 and texture set 3 store
        // numbers other than 0, so the same rule fits them.
        EXPECT_EQ(checked(r.item), std::string(r.stored) != "0");
    }
    // Only the chosen background and texture set carry the mark.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(checked(platform::arrayName("MenuISOBKColor", i).c_str()), i == 5) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(checked(platform::arrayName("MenuISOTextureSet", i).c_str()), i == 3) << i;
    // A stored switch value outside "0" and "1" is a number other than 0, on as the preview takes
    // it: marked, and the click stores 0.
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "CullFace", "2");
    // Reads the stored values into the marks without opening the menu.
    w.ISOInitMenu();
    EXPECT_TRUE(checked("MenuISOCullFace"));
    const auto from = quib.received().size();
    entryNamed(w.previewMenu(), "MenuISOCullFace")->trigger();
    EXPECT_EQ(sent(from), std::vector<std::string>{"118 1 0 0 0"});
    // The value 2 counted as on, so the click turns it off; it is not changed to 1.
    EXPECT_EQ(quibIni("CullFace"), "0");

    // Spin: a toggle sent twice, nothing stored.
    const auto kobal = [&] {
        std::vector<std::string> values;
        for (const char* key :
             {"Line/Poly", "Size2Poly", "CullFace", "Color", "BKColor", "TextureSet"})
            values.push_back(quibIni(key));
        return values;
    };
    // Taken before the clicks so that the check below can show that spinning writes none of these
    // keys.
    const auto storedBefore = kobal();
    const auto spinFrom = quib.received().size();
    QTest::mouseClick(w.PIcon[1], Qt::LeftButton);
    QTest::mouseClick(w.PIcon[1], Qt::LeftButton);
    // Both messages are the same: they do not say on or off, so the preview has to keep that state
    // itself.
    EXPECT_EQ(sent(spinFrom), (std::vector<std::string>{"106 0 0 0 0", "106 0 0 0 0"}));
    EXPECT_EQ(kobal(), storedBefore);

    // The buttons' hover frame and quick help, gone again over the preview strip.
    moveOver(w.PIcon[1]);
    EXPECT_TRUE(w.PIcons->frameVisible());
    EXPECT_EQ(status(1), "Preview Spin");
    // The strip surrounds the buttons, so this is the way a pointer usually leaves them.
    moveOver(w.HAM_Preview);
    EXPECT_FALSE(w.PIcons->frameVisible());
    EXPECT_EQ(status(1), "Ready");
    // Space on the focused spin button turns the model as a click does.
    const auto keyFrom = quib.received().size();
    w.PIcon[1]->setFocus();
    QTest::keyClick(w.PIcon[1], Qt::Key_Space);
    EXPECT_EQ(sent(keyFrom), std::vector<std::string>{"106 0 0 0 0"});
    support::StopPreview(ctx);
}

TEST_F(ExplorerMenus, DoubleClicksGoDownAndOpenTheFieldEditorOnlyWhereEditIsOn)
{
    auto& w = open({DemoHog});
    // A file of the archive: its blocks.
    w.HAM_Elements->selectRow(1);
    // Row 1 is the archive's second file, hence CurrentFile 2; block 0 means that the file's block
    // list is showing.
    w.HAM_Elements_DblClick();
    EXPECT_EQ(state().CurrentFile, 2);
    EXPECT_EQ(state().CurrentBlock, 0);
    ASSERT_GE(w.listItems->count(), 1);
    // A block: its elements, and the tree follows.
    w.HAM_Elements->selectRow(0);
    w.HAM_Elements_DblClick();
    EXPECT_EQ(state().CurrentBlock, 1);
    EXPECT_EQ(program->TreeLevel, 1);
    // The tree must select the same block, file 2 and block 1, or the next tree command would
    // start from another place than the list shows.
    EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(), MakeNodeKey(2, 1));
    EXPECT_EQ(w.listItems->count(), state().Blocks[0].Count);
    // An element: the field editor.
    clickRow(0);
    // Checked first, because the double click below opens the editor only while this command is
    // on.
    ASSERT_TRUE(w.commandEnabled(Cmd::ElementEdit));
    boxes.responder.expectWindow([](QWidget* shown) {
        EXPECT_EQ(shown->objectName(), "HMEditor");
        return 0;
    });
    w.HAM_Elements_DblClick();
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    // An analysis list: nothing opens.
    w.HAM_Blocks_NodeClick("Root02!Errors");
    w.HAM_Elements->selectRow(0);
    w.HAM_Elements_ItemClick();
    EXPECT_EQ(program->SelectionKind, "Errors");
    // An analysis row is not an element of a block, so there is nothing the field editor could
    // load.
    EXPECT_FALSE(w.commandEnabled(Cmd::ElementEdit));
    w.HAM_Elements_DblClick();
    // The script for the editor was used up above, so a second window here would be unexpected.
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}

TEST_F(ExplorerMenus, ImportAndTheGameHamCommandNeedTheGamesHamFile)
{
    auto& w = open({DemoHog});
    w.HAM_Elements->selectRow(0);
    w.HAM_Elements_DblClick(); // the HXM file
    showBlock(blockOf("ROB"));
    clickRow(0);
    // The command is on while the HAM file is still there; the file is taken away only afterwards,
    // so the command itself has to notice.
    ASSERT_TRUE(w.commandEnabled(Cmd::ElementImport));
    const auto ham = corvane::testing::driveC() / "GAMES" / "DESCENT2" / "DESCENT2.HAM";
    const auto aside = corvane::testing::driveC() / "GAMES" / "DESCENT2" / "ASIDE.HAM";
    // Renamed and not deleted, so the same file can be put back at the end.
    std::filesystem::rename(ham, aside);
    // The archive's bytes before the commands, to show that a failed import writes nothing into
    // it.
    const auto hog = corvane::testing::readFile(corvane::testing::driveC() / "GAMES" / "DESCENT2" /
                                                "MISSIONS" / "DEMO.HOG");
    const std::string box = "DESCENT2.HAM not found: DESCENT2.HAM could not be found in the "
                            "current Descent directory. Check the current Descent directory in "
                            "the Verlot, then restart ZIVERIVE32 and try again!";
    // Announced before each command, because a box that was not expected counts as a failure.
    boxes.expectErrorBox();
    w.runCommand(Cmd::ElementImport);
    boxes.expectErrorBox();
    w.runCommand(Cmd::FileD2Ham);
    EXPECT_EQ(boxes.errorBoxes, (std::vector<std::string>{box, box}));
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    // The failed commands must leave the opened archive and the current file as they were.
    EXPECT_EQ(state().FileCount, 2);
    EXPECT_EQ(state().CurrentFile, 1);
    EXPECT_EQ(corvane::testing::readFile(corvane::testing::driveC() / "GAMES" / "DESCENT2" /
                                         "MISSIONS" / "DEMO.HOG"),
              hog);
    EXPECT_EQ(status(1), "Ready");
    // The checks since the first rename are EXPECTs, which do not leave the test, so a failed one
    // does not keep the file from getting its name back.
    std::filesystem::rename(aside, ham);
}

TEST_F(ExplorerMenus, TheOptionsCommandReadsThePreviewMarksAgain)
{
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Color", "1");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "BKColor", "0");
    auto& w = open();
    // Connects the commands to the program's windows, which the options command below needs.
    wireWindows(w);
    ASSERT_TRUE(entryNamed(w.previewMenu(), "MenuISOColor")->isChecked());
    // What the options dialog (or anyone) stored is marked once the command has run.
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Color", "0");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "BKColor", "7");
    // The call returns while the options window is still open, so the marks are read when the
    // command has run and not when the window closes.
    EXPECT_TRUE(w.runCommand(Cmd::ExtrasOptions));
    EXPECT_FALSE(entryNamed(w.previewMenu(), "MenuISOColor")->isChecked());
    EXPECT_TRUE(entryNamed(w.previewMenu(), "MenuISOBKColor(7)")->isChecked());
    EXPECT_FALSE(entryNamed(w.previewMenu(), "MenuISOBKColor(0)")->isChecked());
    EXPECT_EQ(status(1), "Ready");
    // The window is found as a child of the explorer, which shows that the command really opened
    // it.
    auto* options = w.findChild<Options*>();
    ASSERT_NE(options, nullptr);
    options->close();
}

// A block opened from the list keeps the keyboard in the list, which is hidden while it is filled:
// the arrows go on choosing elements, and no toolbar icon takes the keys (Space would run it).
TEST_F(ExplorerMenus, TheListKeepsTheKeyboardWhenABlockIsOpenedFromIt)
{
    auto& w = open({DemoHam});
    w.activateWindow();
    // Qt reports a focus widget only for the active window, so the checks below would mean nothing
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, corvane::testing::WindowWaitMs));
    w.HAM_Blocks_NodeClick("Root");
    // The focus may sit on the list control or on the view inside it, so both count. The null
    // check covers the case that nothing has the focus.
    const auto inList = [&] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w.HAM_Elements || w.HAM_Elements->isAncestorOf(f));
    };
    w.HAM_Elements->setFocus();
    ASSERT_TRUE(inList());
    // Block n stands in row n - 1 of the file's block list.
    w.HAM_Elements->selectRow(blockNamed("WEAPON_TYPES") - 1);
    w.HAM_Elements_DblClick();
    ASSERT_GE(w.listItems->count(), 2);
    // Fatal, because the keys below go to whatever has the focus and could otherwise set off a
    // toolbar icon.
    ASSERT_TRUE(inList()) << (QApplication::focusWidget()
                                  ? QApplication::focusWidget()->objectName().toStdString()
                                  : "no focus");
    // Home selects the first element whatever was selected before, and Right then moves on to row
    // 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(w.HAM_Elements->selectedRow(), 1);
}
