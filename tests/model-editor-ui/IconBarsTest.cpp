// The nine icon bars on the real window: pictures, tooltips and quick help of every icon, the
// hover frames and their reset, presses with QTest that change the model, the main toolbar's
// view icons, the navigation icons per view, the remote control and its pop-up menu, and the
// browser's panels that the bars sit in.
#include "corvane/trellon/ui/IconBars.h"
#include "EditorFixture.h"
#include "corvane/model/BrowserRows.h"
#include "corvane/model/UvOps.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/trellon/ui/BrowserWindow.h"
#include "corvane/trellon/ui/MenuCommands.h"
#include "corvane/trellon/ui/SmallCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::trellon::ui::test {
namespace {

using platform::PictureButtonBar;

// --- plain rules ---------------------------------------------------------------------------------

TEST(NavigationIcons, KeysAndHandlersAsTheBarSays)
{
    struct Case
    {
        int index, view, key;
        bool iso;
    };
    const Case cases[] = {
        {0, 0, 33, false}, {0, 3, 33, true},  {1, 2, 34, false}, {1, 3, 34, true},
        {2, 3, 37, false}, {3, 3, 39, false}, {4, 0, 38, false}, {5, 3, 40, false},
        {6, 1, 36, false}, {6, 3, 36, true},  {11, 0, 37, true}, {12, 3, 39, true},
        {13, 1, 38, true}, {14, 3, 40, true}, {7, 0, 0, false},  {15, 3, 0, false},
    };
    for (const auto& c : cases) {
        const auto k = navigationKey(c.index, c.view);
        EXPECT_EQ(k.key, c.key) << c.index << " in view " << c.view;
        EXPECT_EQ(k.iso, c.iso) << c.index << " in view " << c.view;
    }
}

TEST(NavigationIcons, SetriconOffersIconsByViewAndScreen)
{
    struct Case
    {
        int index, view, width;
        bool visible, enabled;
        int top; // -1: unchanged
    };
    const Case cases[] = {
        // Flat views on a wide screen: the shift icons in their rows, the rotations away.
        {2, 0, 19200, true, true, 840},
        {6, 1, 19200, true, true, 2520},
        {11, 0, 19200, false, true, 20 * 420},
        {14, 2, 19200, false, true, 23 * 420},
        // The ISO view: the rotations take the shift icons' rows.
        {2, 3, 19200, false, true, 20 * 420},
        {11, 3, 19200, true, true, 840},
        {14, 3, 19200, true, true, 2100},
        // 640 pixels: only the zoom icons are offered.
        {3, 0, 9600, false, false, -1},
        {12, 3, 9600, false, false, -1},
        {4, 3, 10000, false, true, 22 * 420},
        {4, 0, 10001, true, true, 4 * 420},
    };
    for (const auto& c : cases) {
        const auto p = navigationPlace(c.index, c.view, c.width);
        EXPECT_EQ(p.visible, c.visible) << c.index << " " << c.view << " " << c.width;
        EXPECT_EQ(p.enabled, c.enabled) << c.index << " " << c.view << " " << c.width;
        EXPECT_EQ(p.keepTop, c.top < 0) << c.index << " " << c.view << " " << c.width;
        if (c.top >= 0) {
            EXPECT_EQ(p.top, c.top) << c.index << " " << c.view << " " << c.width;
        }
    }
}

TEST(TextureModeToggle, MarksTheModelModifiedOnlyForAPolygon)
{
    model::ModelTables m;
    ToggleTextureMode(m); // no polygon: nothing the file would store changed
    EXPECT_FALSE(m.Modified);
    m.PolygonCount = 1;
    m.ModelPolygons[0].Texture = -1;
    ToggleTextureMode(m);
    EXPECT_EQ(m.ModelPolygons[0].Texture, 0);
    EXPECT_TRUE(m.Modified);
    m.Modified = false;
    ToggleTextureMode(m);
    EXPECT_EQ(m.ModelPolygons[0].Texture, -1);
    EXPECT_TRUE(m.Modified);
}

// --- the window ----------------------------------------------------------------------------------

class IconBarsTest : public EditorTest
{
protected:
    void open(const std::string& file = DemoRobot)
    {
        start(file);
        bars = form().bars;
        ASSERT_NE(bars, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    }
    platform::PictureButton* icon(IconBar b, int i) const { return bars->icon(b, i); }
    void press(IconBar b, int i, Qt::MouseButton button = Qt::LeftButton)
    {
        auto* w = icon(b, i);
        ASSERT_NE(w, nullptr) << i;
        QTest::mouseClick(w, button, {}, QPoint(5, 5));
    }
    void hover(IconBar b, int i) { QTest::mouseMove(icon(b, i), QPoint(6, 6)); }
    bool frameShown(IconBar b) const { return bars->bar(b)->frameVisible(); }
    std::string quickHelpPanel() { return form().MainStatus->text(1).toStdString(); }

    IconBars* bars = nullptr;
};

TEST_F(IconBarsTest, EveryIconShowsItsPictureTooltipAndQuickHelp)
{
    open();
    for (IconBar b : {IconBar::Main, IconBar::Navigation, IconBar::PointOrder, IconBar::Remote,
                      IconBar::BrowserMode, IconBar::Submodel, IconBar::PointTools,
                      IconBar::PolygonTools, IconBar::UvTools}) {
        ASSERT_NE(bars->bar(b), nullptr);
        EXPECT_EQ(bars->bar(b)->indexes().size(), iconTexts(b).size());
        for (const auto& t : iconTexts(b)) {
            auto* w = icon(b, t.index);
            ASSERT_NE(w, nullptr) << t.tooltip;
            EXPECT_EQ(w->toolTip().toStdString(), t.tooltip);
            EXPECT_EQ(w->objectName().toStdString(), platform::arrayName(barName(b), t.index));
            EXPECT_FALSE(w->enabledPicture().isNull()) << t.tooltip;
            EXPECT_FALSE(barPicture(b, t.index).isNull()) << t.tooltip;
        }
    }
    // The marks of icons 10 and 12 follow the browser; the others keep their lines.
    EXPECT_EQ(icon(IconBar::Submodel, 10)->quickHelp().toStdString(),
              "Try to find best-fitting points for sorting trees in all submodels");
    EXPECT_EQ(icon(IconBar::PolygonTools, 1)->toolTip().toStdString(), "Texture Tanslate Right");
    // Every resource icon the window loads at run time exists.
    for (int n :
         {101, 102, 103, 104, 105, 106, 109, 110, 111, 112, 121, 122, 123, 124, 125, 126, 127, 128})
        EXPECT_FALSE(iconResource(n).isNull()) << n;
}

TEST_F(IconBarsTest, HoverMovesOneFrameAndTheSurfacesAroundClearIt)
{
    open();
    hover(IconBar::PointTools, 3);
    EXPECT_TRUE(frameShown(IconBar::PointTools));
    EXPECT_EQ(quickHelpPanel(), "Decrease X coordinates of marked points");
    const auto* left = bars->bar(IconBar::PointTools)->frameLine(PictureButtonBar::LeftLine);
    const int x3 = left->x1();
    hover(IconBar::PointTools, 5);
    EXPECT_EQ(bars->bar(IconBar::PointTools)->frameIndex(), 5);
    EXPECT_EQ(left->x1(), x3 + 2 * IconPitch);
    EXPECT_EQ(quickHelpPanel(), "Increase Y coordinates of marked points");

    // From the main toolbar straight onto the navigation bar: only that frame is left.
    hover(IconBar::Main, 1);
    EXPECT_TRUE(frameShown(IconBar::Main));
    hover(IconBar::Navigation, 0);
    EXPECT_TRUE(frameShown(IconBar::Navigation));
    EXPECT_FALSE(frameShown(IconBar::Main));
    EXPECT_TRUE(frameShown(IconBar::PointTools));

    // A listed label hides every frame and empties the quick help.
    QTest::mouseMove(bars->LabelPointsCurrent, QPoint(3, 3));
    for (IconBar b : {IconBar::Navigation, IconBar::PointTools, IconBar::Main})
        EXPECT_FALSE(frameShown(b));
    EXPECT_EQ(quickHelpPanel(), "");

    // The browser-mode row's frame (T0) leaves the frames where they are.
    hover(IconBar::BrowserMode, 2);
    QTest::mouseMove(form().T0, QPoint(1, 1));
    EXPECT_TRUE(frameShown(IconBar::BrowserMode));
}

TEST_F(IconBarsTest, PressedLookLastsWhileTheButtonIsDown)
{
    open();
    auto* w = icon(IconBar::PointTools, 1);
    hover(IconBar::PointTools, 1);
    QTest::mousePress(w, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w->border());
    EXPECT_FALSE(frameShown(IconBar::PointTools));
    const int points = m().PointCount;
    QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w->border());
    EXPECT_TRUE(frameShown(IconBar::PointTools));
    EXPECT_EQ(m().PointCount, points); // a right button raises no click
}

TEST_F(IconBarsTest, ToolIconsChangeTheModel)
{
    open();
    const int points = m().PointCount;
    press(IconBar::PointTools, 1);
    EXPECT_EQ(m().PointCount, points + 1);
    EXPECT_EQ(form().OBList->model()->rowCount(), points + 1);

    // Browser mode Polygons: its panel shows, its icon is latched.
    press(IconBar::BrowserMode, 1);
    EXPECT_EQ(form().state().BrowserMode, 1);
    EXPECT_TRUE(form().TF[1]->isVisible());
    EXPECT_FALSE(form().TF[0]->isVisible());
    EXPECT_TRUE(icon(IconBar::BrowserMode, 1)->border());
    EXPECT_FALSE(icon(IconBar::BrowserMode, 0)->border());
    EXPECT_EQ(bars->LabelPolygonsHeader1->text().toStdString(),
              std::to_string(m().PolygonCount) + " polygons");

    // Texture translate right by the move step; the preview gets the model.
    m().CurrentPolygon = 0;
    m().Modified = false;
    const float u = m().ModelPolygons[0].UV[0].U;
    const int reloads = preview.count(PreviewReload);
    form().TextOPMove->setText("0.5");
    press(IconBar::PolygonTools, 1);
    EXPECT_NEAR(m().ModelPolygons[0].UV[0].U, u + 0.5, 1e-5);
    EXPECT_TRUE(m().Modified);
    EXPECT_EQ(preview.count(PreviewReload), reloads + 1);

    // A scale factor of 0 refuses the scaling icons with a message.
    form().TextOPScale->setText("0");
    const auto before = m().ModelPolygons[0].UV;
    press(IconBar::PolygonTools, 5);
    EXPECT_EQ(status(), model::ZeroScaleText);
    EXPECT_EQ(m().ModelPolygons[0].UV[1].U, before[1].U);

    // Mark Current Polygon: the mark and the latched indicator with its "On" line.
    press(IconBar::PolygonTools, 12);
    EXPECT_EQ(m().PolygonMarked[0], 1);
    EXPECT_TRUE(icon(IconBar::PolygonTools, 12)->border());
    EXPECT_EQ(icon(IconBar::PolygonTools, 12)->quickHelp().toStdString(), "On");
    press(IconBar::PolygonTools, 12);
    EXPECT_FALSE(icon(IconBar::PolygonTools, 12)->border());
    EXPECT_EQ(icon(IconBar::PolygonTools, 12)->quickHelp().toStdString(), "");
}

TEST_F(IconBarsTest, PointOrderAndUvIconsFollowTheCurrentCorner)
{
    open();
    m().CurrentPolygon = 0;
    m().CurrentVertex = 0;
    press(IconBar::BrowserMode, 2);
    const int n = m().ModelPolygons[0].VertexCount;
    ASSERT_GE(n, 3);
    EXPECT_EQ(form().state().CurrentVertexCount, n);
    EXPECT_FALSE(icon(IconBar::PointOrder, 0)->isEnabled());
    EXPECT_TRUE(icon(IconBar::PointOrder, 1)->isEnabled());
    // The disabled icon shows the white outline arrow as it is.
    EXPECT_EQ(icon(IconBar::PointOrder, 0)->shownPicture().toImage(),
              iconPicture(iconResource(104), icon(IconBar::PointOrder, 0)->size()).toImage());
    // A disabled icon raises no click.
    const auto first = m().ModelPolygons[0].Vertex[0];
    press(IconBar::PointOrder, 0);
    EXPECT_EQ(m().ModelPolygons[0].Vertex[0], first);
    press(IconBar::PointOrder, 1);
    EXPECT_EQ(m().ModelPolygons[0].Vertex[1], first);
    EXPECT_EQ(m().CurrentVertex, 1);
    EXPECT_TRUE(icon(IconBar::PointOrder, 0)->isEnabled());

    // UV Vectors: Align Next walks the corners and wraps to 0 after the last.
    press(IconBar::BrowserMode, 3);
    m().CurrentVertex = static_cast<std::int16_t>(n - 1);
    press(IconBar::UvTools, 1);
    EXPECT_EQ(m().CurrentVertex, 0);
    EXPECT_EQ(bars->LabelSidesCurrent->text().toStdString(), "UV Vector #0");
    // The corner step: Translate Up lowers v of the current corner only.
    form().TextUV[2]->setText("0.25");
    const auto uv = m().ModelPolygons[0].UV;
    press(IconBar::UvTools, 4);
    EXPECT_NEAR(m().ModelPolygons[0].UV[0].V, uv[0].V - 0.25, 1e-5);
    EXPECT_EQ(m().ModelPolygons[0].UV[1].V, uv[1].V);
    EXPECT_EQ(form().TextUV[1]->text().toStdString(),
              model::FormatValue2(m().ModelPolygons[0].UV[0].V));
}

TEST_F(IconBarsTest, SubmodelParentIsChosenFromTheEarlierSubmodelsOnly)
{
    open();
    press(IconBar::BrowserMode, 4);
    m().CurrentSubmodel = 0;
    form().seams.initBrowser(form());
    EXPECT_EQ(bars->ComboParent->count(), 1);
    EXPECT_EQ(bars->ComboParent->currentText().toStdString(), "-");
    EXPECT_FALSE(bars->ComboParent->isEnabled());
    EXPECT_FALSE(bars->ComboParent->isEditable());

    // Submodel 3 of a model with four submodels: parents 0, 1, 2; 255 selects none.
    m().SubmodelCount = 4;
    m().Submodels[3].Parent = 255;
    m().CurrentSubmodel = 3;
    form().seams.initBrowser(form());
    ASSERT_EQ(bars->ComboParent->count(), 3);
    EXPECT_EQ(bars->ComboParent->itemText(2).toStdString(), "2");
    EXPECT_EQ(bars->ComboParent->currentIndex(), -1);
    EXPECT_EQ(bars->LabelSubmodelsCurrent->text().toStdString(), "Submodel #3");
    m().Modified = false;
    emit bars->ComboParent->activated(1);
    EXPECT_EQ(m().Submodels[3].Parent, 1);
    EXPECT_TRUE(m().Modified);
    // Chosen while the window fills the list, nothing is written.
    form().state().BrowserFilling = true;
    emit bars->ComboParent->activated(2);
    form().state().BrowserFilling = false;
    EXPECT_EQ(m().Submodels[3].Parent, 1);
}

TEST_F(IconBarsTest, TabReachesTheIconsAndSpacePressesThem)
{
    open();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), corvane::testing::WindowWaitMs));
    for (IconBar b : {IconBar::Main, IconBar::Navigation, IconBar::PointOrder, IconBar::Remote,
                      IconBar::BrowserMode, IconBar::Submodel, IconBar::PointTools,
                      IconBar::PolygonTools, IconBar::UvTools})
        for (int i : bars->bar(b)->indexes())
            EXPECT_EQ(icon(b, i)->focusPolicy(), Qt::TabFocus) << i;

    // Tab from Insert A Point reaches Delete Points; Space on the first inserts a point.
    auto* insert = icon(IconBar::PointTools, 1);
    insert->setFocus();
    ASSERT_TRUE(insert->hasFocus());
    QTest::keyClick(insert, Qt::Key_Tab);
    EXPECT_TRUE(icon(IconBar::PointTools, 2)->hasFocus());
    insert->setFocus();
    const int points = m().PointCount;
    QTest::keyClick(insert, Qt::Key_Space);
    EXPECT_EQ(m().PointCount, points + 1);
    // Then the view has the keys again, as after a click.
    EXPECT_TRUE(form().ViewBox[static_cast<std::size_t>(m().CurrentView)]->hasFocus());

    // The main toolbar runs its command on the key's press, as on the button's.
    auto* zy = icon(IconBar::Main, 11);
    zy->setFocus();
    QTest::keyClick(zy, Qt::Key_Space);
    EXPECT_EQ(m().CurrentView, 2);
    EXPECT_TRUE(zy->border());

    // The remote control's menu icon opens ISO Color below the icon when the pointer is away.
    QCursor::setPos(form().mapToGlobal(QPoint(2, 2)));
    auto* popUp = icon(IconBar::Remote, 2);
    popUp->setFocus();
    QTest::keyClick(popUp, Qt::Key_Space);
    QMenu* menu = form().commands().menu("ISO_Color");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // Just below the icon (the screen's edge may push it to the left).
    EXPECT_EQ(menu->y(), popUp->mapToGlobal(QPoint(0, popUp->height())).y());
    menu->hide();
}

TEST_F(IconBarsTest, AMainToolbarPressShowsTheCurrentViewsSnap)
{
    setIni("Grid and Snap", "XYSnap", "4");
    setIni("Grid and Snap", "XZSnap", "6");
    open();
    const auto snap = [&] { return form().CoordinateSnap->text().toStdString(); };
    EXPECT_EQ(snap(), "0.100");
    // A toolbar press that runs a command keeps the view's snap in the status.
    press(IconBar::Main, 0);
    EXPECT_EQ(snap(), "0.100");
    // So does a view switch, and a snap stepped with the bracket keys.
    press(IconBar::Main, 10);
    EXPECT_EQ(snap(), "0.500");
    auto& xz = *form().ViewBox[1];
    QTest::keyClick(&xz, Qt::Key_BracketRight);
    EXPECT_EQ(snap(), "1.000");
    press(IconBar::Main, 0);
    EXPECT_EQ(snap(), "1.000");
}

TEST_F(IconBarsTest, MainToolbarViewIconsChooseAndLatchTheView)
{
    setIni("Interface", "InterfaceMode", "0");
    open();
    press(IconBar::Main, 10); // XZ in single view: that view alone
    EXPECT_EQ(m().CurrentView, 1);
    EXPECT_TRUE(form().ViewBox[1]->isVisible());
    EXPECT_FALSE(form().ViewBox[0]->isVisible());
    EXPECT_TRUE(icon(IconBar::Main, 10)->border());
    EXPECT_FALSE(icon(IconBar::Main, 9)->border());

    form().Coordinate1->setText("1.00");
    press(IconBar::Main, 12); // ISO: the angles shown, the coordinates emptied
    EXPECT_EQ(m().CurrentView, 3);
    EXPECT_EQ(form().Coordinate1->text().toStdString(), "");
    EXPECT_EQ(form().Label15->text().toStdString(), "H-Ang");
    EXPECT_TRUE(icon(IconBar::Main, 12)->border());
    EXPECT_FALSE(icon(IconBar::Main, 10)->border());
    // The ISO view offers the rotations in place of the shift icons.
    if (form().screenWidthTwips() > 10000) {
        EXPECT_TRUE(icon(IconBar::Navigation, 11)->isVisibleTo(&form()));
        EXPECT_FALSE(icon(IconBar::Navigation, 2)->isVisibleTo(&form()));
    }

    // A file command runs on the press and its icon is released after it; a disabled menu item
    // leaves only the look.
    m().Modified = false;
    form().commands().setEnabled("MenuFileNew", false);
    form().ShowStatus("", model::StatusPlain);
    press(IconBar::Main, 0);
    EXPECT_EQ(status(), "");
    form().commands().setEnabled("MenuFileNew", true);
    press(IconBar::Main, 0);
    EXPECT_EQ(status(), "Started new model");
    EXPECT_FALSE(icon(IconBar::Main, 0)->border());

    // The view-mode icons switch between one view and four, each showing its pressed picture.
    const auto shows = [&](int index, int resource) {
        return icon(IconBar::Main, index)->shownPicture().toImage() ==
               iconPicture(iconResource(resource), icon(IconBar::Main, index)->size()).toImage();
    };
    press(IconBar::Main, 8);
    EXPECT_EQ(form().state().InterfaceMode, 1);
    EXPECT_TRUE(shows(8, 112));
    EXPECT_TRUE(shows(7, 109));
    press(IconBar::Main, 7);
    EXPECT_EQ(form().state().InterfaceMode, 0);
    EXPECT_TRUE(shows(7, 110));
    EXPECT_TRUE(shows(8, 111));

    // A press while a coordinate box is being edited ends that entry.
    form().state().NumericEntryActive = true;
    press(IconBar::Main, 9);
    EXPECT_FALSE(form().state().NumericEntryActive);
}

TEST_F(IconBarsTest, MainToolbarDialogIconsOpenTheirDialogs)
{
    open();
    ASSERT_GT(m().PolygonCount, 0);
    int poly = 0, map = 0, align = 0;
    form().seams.showPolyForm = [&poly](ZoltMainForm&) { ++poly; };
    form().seams.showMapForm = [&map](ZoltMainForm&) { ++map; };
    form().seams.showAlignmentView = [&align](ZoltMainForm&) { ++align; };
    struct Case
    {
        int icon;
        const int* opened;
        bool pushesPreview;
    };
    const Case cases[] = {{3, &poly, true}, {4, &map, true}, {5, &align, false}};
    for (const auto& c : cases) {
        const int before = *c.opened;
        const int reloads = preview.count(PreviewReload);
        press(IconBar::Main, c.icon);
        EXPECT_EQ(*c.opened, before + 1) << c.icon;
        EXPECT_EQ(preview.count(PreviewReload), reloads + (c.pushesPreview ? 1 : 0)) << c.icon;
        EXPECT_FALSE(icon(IconBar::Main, c.icon)->border()) << c.icon;
    }
    EXPECT_EQ(poly + map + align, 3);

    // A disabled menu item leaves only the look.
    form().commands().setEnabled("MenuPolygonTextureSelect", false);
    press(IconBar::Main, 3);
    EXPECT_EQ(poly, 1);
    form().commands().setEnabled("MenuPolygonTextureSelect", true);
}

TEST_F(IconBarsTest, NavigationIconsSendKeysToTheCurrentView)
{
    setIni("Interface", "InterfaceMode", "1");
    open();
    press(IconBar::Main, 9);
    const int zoom = form().state().ZoomXY;
    press(IconBar::Navigation, 0);
    EXPECT_NE(form().state().ZoomXY, zoom);
    press(IconBar::Main, 12);
    const int iso = form().state().ZoomISO;
    const int xy = form().state().ZoomXY;
    press(IconBar::Navigation, 1); // Zoom Out goes to the ISO view now
    EXPECT_EQ(form().state().ZoomISO, iso - 1);
    EXPECT_EQ(form().state().ZoomXY, xy);
    const double angle = form().state().IsoHAng;
    press(IconBar::Navigation, 11); // Rotate Left
    EXPECT_EQ(form().state().IsoHAng, angle + 5);
}

TEST_F(IconBarsTest, RemoteControlAndItsPopUpMenu)
{
    open();
    preview.commands.clear();
    press(IconBar::Remote, 1);
    ASSERT_EQ(preview.commands.size(), 1U);
    EXPECT_EQ(preview.commands[0].command, 106);
    // A double click turns the preview twice: the click's run and the double click's.
    preview.commands.clear();
    auto* rotate = icon(IconBar::Remote, 6);
    QTest::mouseClick(rotate, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5),
                       rotate->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(rotate, &second);
    QTest::mouseRelease(rotate, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(preview.count(114), 2);

    // With its menu item disabled Open Quib does nothing (no start, no box).
    std::vector<std::string> started;
    form().startProgram = [&](const std::string& program, const std::vector<std::string>&) {
        started.push_back(program);
        return true;
    };
    form().commands().setEnabled("MenuFilePreview", false);
    press(IconBar::Remote, 0);
    EXPECT_TRUE(started.empty());
    form().commands().setEnabled("MenuFilePreview", true);

    // No [QUIB] settings: Black and GroupA checked, no toggle.
    auto& cmds = form().commands();
    const auto checked = [&](const std::string& id) { return cmds.action(id)->isChecked(); };
    ISOInitMenu(form());
    EXPECT_TRUE(checked("MenuISOBKColor(0)"));
    EXPECT_TRUE(checked("MenuISOTextureSet(0)"));
    EXPECT_FALSE(checked("MenuISOColor"));
    ASSERT_NE(cmds.menu("ISO_Color"), nullptr);
    EXPECT_EQ(cmds.menu("ISO_Color")->title().toStdString(), "ISO Color");

    preview.commands.clear();
    cmds.action("MenuISOColor")->trigger();
    EXPECT_TRUE(checked("MenuISOColor"));
    ASSERT_FALSE(preview.commands.empty());
    EXPECT_EQ(preview.commands.back().command, 119);
    EXPECT_EQ(preview.commands.back().o1, 1);
    EXPECT_EQ(preview.commands.back().o2, 1);
    EXPECT_EQ(support::ReadIni(form().ctx().lib.KobalDir, "kobal.ini", "QUIB", "Color"), "1");

    cmds.action("MenuISOBKColor(5)")->trigger(); // Pink
    EXPECT_TRUE(checked("MenuISOBKColor(5)"));
    EXPECT_FALSE(checked("MenuISOBKColor(0)"));
    cmds.action("MenuISOTextureSet(3)")->trigger(); // Ice
    EXPECT_EQ(preview.commands.back().command, 120);
    EXPECT_TRUE(checked("MenuISOTextureSet(3)"));

    // Manual update writes the model for the preview and has it reload.
    const int reloads = preview.count(PreviewReload);
    cmds.action("MenuISOManual")->trigger();
    EXPECT_EQ(preview.count(PreviewReload), reloads + 1);
}

TEST_F(IconBarsTest, GetCenterFillsTheCentreBoxesThatTheRotateButtonsTurnAbout)
{
    open();
    auto& t = m();
    t.PointMarked = {};
    t.PointMarked[0] = 1;
    t.PointMarked[1] = 1;
    t.MarkedPointCount = 2;
    const auto p0 = t.ModelPoints[0], p1 = t.ModelPoints[1];
    press(IconBar::PointTools, 9);
    const double cx = (p0.X + p1.X) / 2, cy = (p0.Y + p1.Y) / 2, cz = (p0.Z + p1.Z) / 2;
    EXPECT_EQ(form().TextCenter[0]->text().toStdString(), support::FormatValue(cx));
    EXPECT_EQ(form().TextCenter[1]->text().toStdString(), support::FormatValue(cy));
    EXPECT_EQ(form().TextCenter[2]->text().toStdString(), support::FormatValue(cz));
    EXPECT_EQ(form().TextRotate->text().toStdString(), "5.000");
    EXPECT_EQ(form().TextScale[0]->text().toStdString(), "1.100");

    // Half a turn in the XY plane about that centre swaps the two points' X and Y.
    form().TextRotate->setText("180");
    auto* plus = form().findChild<QPushButton*>("RotateXYinc");
    ASSERT_NE(plus, nullptr);
    QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_NEAR(t.ModelPoints[0].X, p1.X, 1e-3);
    EXPECT_NEAR(t.ModelPoints[0].Y, p1.Y, 1e-3);
    EXPECT_NEAR(t.ModelPoints[0].Z, p0.Z, 1e-9);
}

TEST_F(IconBarsTest, SubmodelToolsReachTheWindowsRoutines)
{
    open();
    press(IconBar::BrowserMode, 4);
    for (int p = 0; p < m().PointCount; ++p)
        m().PointMarked[static_cast<std::size_t>(p)] = 1;
    m().MarkedPointCount = m().PointCount;
    press(IconBar::Submodel, 6);
    EXPECT_EQ(status(), "Unmarked all points");
    EXPECT_EQ(m().MarkedPointCount, 0);
    press(IconBar::Submodel, 6);
    EXPECT_EQ(status(), "No marked points.");
    press(IconBar::Submodel, 7);
    EXPECT_EQ(status(), "No marked polygons.");
}

} // namespace
} // namespace corvane::trellon::ui::test
