// The main window's services and view state: status texts and pictures, the refresh with its
// menu captions and preview push, the discard question on closing, the focus and red frame of
// the views with their status labels, the splitters and the embedded preview's place.
#include "EditorFixture.h"

#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/platform/TabStrip.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/trellon/ui/EditorSplash.h"
#include "corvane/trellon/ui/FormSurface.h"
#include "corvane/trellon/ui/IconBars.h"
#include "corvane/trellon/ui/PrefForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;

namespace {

// Finds a QLabel by its object name and returns its text as a std::string for comparing. The
// result is dereferenced at once, so the name must be that of an existing label.
std::string text(ZoltMainForm& f, const char* name)
{
    return corvane::testing::findControl<QLabel>(f, name)->text().toStdString();
}

// Common start for the tests of the window. The interface mode is written to the settings before
// start(), so the window comes up in the wanted arrangement instead of being switched into it, and
// the events are processed so that a test begins with a settled layout and focus.
class WindowTest : public EditorTest
{
protected:
    void startIn(int interfaceMode)
    {
        // 0 gives the single view and any other number the quad view, stored as "1".
        setIni("Interface", "InterfaceMode", interfaceMode ? "1" : "0");
        start(DemoRobot);
        form().activateWindow();
        QApplication::processEvents();
    }
    // The quad view with the ISO view current, as a click into it makes it.
    void isoViewCurrentInQuadView()
    {
        // A test may call this again after it has switched to the single view, so the menu command
        // runs only when the quad view is not there already. A failed ASSERT in here ends this
        // helper only; the calling test goes on and has to check its own preconditions.
        if (form().state().InterfaceMode != 1) {
            ASSERT_TRUE(corvane::testing::trigger(form(), "MenuView4view"));
        }
        QApplication::processEvents();
        ASSERT_TRUE(corvane::testing::clickInPlace(*form().ViewBox[3]));
        QApplication::processEvents();
        // The focus arrives with the events processed above, and only then is the ISO view the
        // current one.
        ASSERT_EQ(m().CurrentView, 3);
    }
};

} // namespace

// The steps build on each other. The error picture of the second call is what kind 5 has to leave
// in place, and the plain call then empties the panel, so the error picture found at the end can
// only come from the engine's own message.
TEST_F(WindowTest, StatusKindsSetKeepOrRemoveThePicture)
{
    startIn(0);
    form().ShowStatus("done", model::StatusOk);
    EXPECT_TRUE(statusHasPicture(form().PictureMsgOK));
    form().ShowStatus("failed", model::StatusError);
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    form().ShowStatus("other", 5); // keeps the picture, replaces the text
    EXPECT_EQ(status(), "other");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    form().ShowStatus("plain", model::StatusPlain);
    EXPECT_EQ(status(), "plain");
    EXPECT_TRUE(form().MainStatus->picture(2).isNull());
    // The engine's own messages arrive through the same service.
    model::ShowNoMarkedPoints(m());
    EXPECT_EQ(status(), "Mark at least 1 point first.");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
}

// The caption of the new submodel carries the current count as its number: 8 gives "(8)". At a
// count of 9 there is no room for another one, so the number goes and the command is disabled.
// Both sides of that limit are checked.
TEST_F(WindowTest, RefreshNamesTheSubmodelsInTheModelMenu)
{
    startIn(0);
    auto& commands = form().commands();
    m().CurrentSubmodel = 2;
    m().SubmodelCount = 8;
    form().ModelChanged(0);
    EXPECT_EQ(commands.action("MenuModelPutPointsCurrent")->text().toStdString(),
              "In current submodel (2)");
    EXPECT_EQ(commands.action("MenuModelPutPointsNew")->text().toStdString(),
              "In a new submodel (8)");
    EXPECT_TRUE(commands.isEnabled("MenuModelPutPointsNew"));
    m().SubmodelCount = 9;
    form().ModelChanged(0);
    EXPECT_EQ(commands.action("MenuModelPutPointsNew")->text().toStdString(), "In a new submodel");
    EXPECT_FALSE(commands.isEnabled("MenuModelPutPointsNew"));
}

// Two rules are checked against each other. ModelChanged pushes only for mode 2 together with kind
// 2, while NotifyPreview adds the two numbers. Mode 0 with kind 2 shows the difference: the first
// sends nothing, the second sends one reload.
TEST_F(WindowTest, RefreshPushesThePreviewOnlyInAutomaticMode)
{
    startIn(0);
    struct Case
    {
        int mode, kind, pushes;
    };
    for (const Case c : {Case{1, 2, 0}, Case{2, 2, 1}, Case{2, 1, 0}, Case{2, 0, 0}, Case{2, 3, 0},
                         Case{0, 2, 0}}) {
        m().PreviewLinkMode = static_cast<std::int16_t>(c.mode);
        // The start has sent reloads already and the cases share one recorder, so each case counts
        // only what it adds itself.
        const int before = preview.count(PreviewReload);
        form().ModelChanged(c.kind);
        EXPECT_EQ(preview.count(PreviewReload) - before, c.pushes)
            << "mode " << c.mode << " kind " << c.kind;
        // The flag is raised only for the length of a refresh. It must be down again in every
        // case, with or without a push.
        EXPECT_FALSE(form().state().UpdatingControls);
    }
    // The engine's rule for its own tools: kind + mode of 2 or more pushes.
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{2, 0, 1}, Case{0, 2, 1}}) {
        // Sums for the four cases: 0 + 1 = 1 stays silent, while 1 + 1, 2 + 0 and 0 + 2 all reach
        // 2 and push once.
        m().PreviewLinkMode = static_cast<std::int16_t>(c.mode);
        const int before = preview.count(PreviewReload);
        model::NotifyPreview(m(), c.kind);
        EXPECT_EQ(preview.count(PreviewReload) - before, c.pushes)
            << "mode " << c.mode << " kind " << c.kind;
    }
}

// The start leaves an exchange file behind, so it is deleted after the link is taken away. If the
// file were back after UpdatePreview, the push would have written it without a preview to read it.
TEST_F(WindowTest, APushBeforeThePreviewStartedWritesNothing)
{
    startIn(0);
    preview.linked = false;
    support::KillIfExists(EmbeddedPreviewFile);
    form().UpdatePreview();
    EXPECT_FALSE(support::FileExists(EmbeddedPreviewFile));
    EXPECT_EQ(preview.count(PreviewReload), 2); // those of the start only
}

// A failed write must be reported in the status bar and must not send a reload, since the preview
// would then read something that is no model. The second half shows that the failure leaves
// nothing behind: once the path is free, the next push works.
TEST_F(WindowTest, APushThatCannotWriteTheExchangeFileKeepsThePreviewsModel)
{
    startIn(0);
    // A folder in the exchange file's place cannot be replaced by a file.
    support::KillIfExists(EmbeddedPreviewFile);
    const auto host = platform::toHostPath(EmbeddedPreviewFile);
    // The path is converted for the host's file system first, and the conversion can come back
    // empty. Without this check the dereferences below would have no value to work on.
    ASSERT_TRUE(host);
    std::filesystem::create_directory(*host);
    const int before = preview.count(PreviewReload);
    form().UpdatePreview();
    EXPECT_EQ(status(), "Error in model_data. Cannot update textured view");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    EXPECT_EQ(preview.count(PreviewReload), before);
    // The folder has to go before the second push, or that one would fail in the same way. This
    // remove deletes a folder only while it is empty, which it is here.
    std::filesystem::remove(*host);
    form().UpdatePreview();
    EXPECT_EQ(preview.count(PreviewReload), before + 1);
    EXPECT_TRUE(support::FileExists(EmbeddedPreviewFile));
}

// The same window is closed twice, first answered with No and then with Yes. No must leave the
// window open and the preview running. Yes stops the preview once and deletes both temporary model
// files, but keeps the exchange file of the embedded preview.
TEST_F(WindowTest, ClosingWithChangesAsksAndNoKeepsTheWindow)
{
    startIn(0);
    corvane::testing::writeFile(corvane::testing::driveC() / "TEMPPOL2.POL", "x");
    corvane::testing::writeFile(corvane::testing::driveC() / "temppol3.pol", "x");
    m().Modified = true;
    // The answer is laid down before close() is called, because the question comes up and is
    // answered inside that call.
    boxes().expectMessage("Warning", "File has not been saved yet. Do you really want to do this?",
                          platform::vbNo);
    form().close();
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(preview.stops, 0);
    boxes().expectMessage("Warning", "File has not been saved yet. Do you really want to do this?",
                          platform::vbYes);
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(preview.stops, 1);
    // The two files were written with names in different case and are looked up with different
    // drive letter case too, so the checks cover both spellings.
    EXPECT_FALSE(support::FileExists("C:\\TEMPPOL2.POL"));
    EXPECT_FALSE(support::FileExists("c:\\temppol3.pol"));
    EXPECT_TRUE(support::FileExists(EmbeddedPreviewFile));
}

// No answer is laid down for a question here. The window has to close and stop the preview once
// without one.
TEST_F(WindowTest, ClosingWithoutChangesAsksNothing)
{
    startIn(0);
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(preview.stops, 1);
}

// Follows the focus from a flat view to the ISO view. Each change has to move the single red frame
// and rewrite the labels, which hold plane coordinates for the one and angles for the other.
TEST_F(WindowTest, FocusingAViewInQuadViewDrawsItsRedFrameAndLabels)
{
    startIn(1);
    auto* xz = form().ViewBox[1];
    QTest::mouseClick(xz, Qt::LeftButton, {}, xz->rect().center());
    QApplication::processEvents();
    if (!xz->hasFocus())
        xz->setFocus(); // offscreen windows take no activation from a click
    QApplication::processEvents();
    EXPECT_EQ(m().CurrentView, 1);
    EXPECT_EQ(text(form(), "LabelView"), "XZ View (top)");
    EXPECT_EQ(text(form(), "LabelCoordinate1"), "X");
    EXPECT_EQ(text(form(), "LabelCoordinate2"), "Z");
    const auto box = platform::twipsGeometry(*xz);
    ASSERT_EQ(form().highlightFrames().size(), 1u);
    // In twips the frame reaches 20 past the left and right edges, 30 above and 20 below. The
    // width therefore grows by 20 + 20 = 40 and the height by 30 + 20 = 50.
    EXPECT_EQ(form().highlightFrames()[0],
              (TwipsRect{box.left - 20, box.top - 30, box.width + 40, box.height + 50}));
    // The frame is red on the window's own surface, just outside the box.
    const QImage surface = corvane::testing::grab(*form().client);
    // At 15 twips to the pixel the 20 twips at the side are a little over one pixel, so the pixel
    // directly left of the box, halfway down, belongs to the frame.
    EXPECT_EQ(surface.pixelColor(xz->x() - 1, xz->y() + xz->height() / 2), QColor(255, 0, 0));

    // The ISO view shows its angles and no coordinates.
    auto* iso = form().ViewBox[3];
    iso->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m().CurrentView, 3);
    // The fields that show grid and snap for a flat view hold the horizontal and the vertical
    // angle here.
    EXPECT_EQ(text(form(), "CoordinateGrid"), "160");
    EXPECT_EQ(text(form(), "CoordinateSnap"), "30");
    EXPECT_EQ(text(form(), "Coordinate1"), "");
    EXPECT_EQ(text(form(), "LabelCoordinate1"), "");
    EXPECT_EQ(text(form(), "Label15"), "Grid"); // until SetCaption runs
    form().SetCaption();
    EXPECT_EQ(text(form(), "Label15"), "H-Ang");
    EXPECT_EQ(text(form(), "Label14"), "V-Ang");
    // The frame of the XZ view was replaced and not joined by a second one.
    ASSERT_EQ(form().highlightFrames().size(), 1u);
}

// Compares real pixels and not just the list of frames, because a frame can be gone from the list
// while its red is still on the window's surface. The same outline is measured before and after
// the switch.
TEST_F(WindowTest, ASwitchOfTheViewArrangementKeepsNothingOfTheOldRedFrame)
{
    startIn(1);
    // The red pixels of the window's surface on a frame's outline, where no view lies over it.
    const auto redOnOutline = [this](const QRect& outline) {
        // The surface is grabbed anew on each call, so the same lambda can measure the state
        // before and after a switch.
        const QImage surface = corvane::testing::grab(*form().client);
        const auto underAView = [this](int x, int y) {
            for (auto* box : form().ViewBox)
                if (box->isVisible() && box->geometry().contains(x, y))
                    return true;
            return false;
        };
        int red = 0;
        for (int y = outline.top(); y <= outline.bottom(); ++y)
            for (int x = outline.left(); x <= outline.right(); ++x) {
                // Only a band three pixels wide along each side counts. For an outline from x = 10
                // to x = 109 that is 10 to 12 and 107 to 109, so red elsewhere inside the
                // rectangle is not taken for the frame.
                const bool edge = x - outline.left() < 3 || outline.right() - x < 3 ||
                                  y - outline.top() < 3 || outline.bottom() - y < 3;
                // Pixels under a visible view belong to that view's picture, and an outline may
                // reach past the grabbed image, where there is no pixel to read. Both are left out
                // before the colour is looked at.
                if (edge && !underAView(x, y) && surface.rect().contains(x, y) &&
                    surface.pixelColor(x, y) == QColor(255, 0, 0))
                    ++red;
            }
        return red;
    };
    struct Case
    {
        const char* from;
        const char* to;
        int view; // the view framed before the switch
    };
    // The top left view's frame runs along the single view's outside and the bottom right one's
    // outer edges lie beyond it; the single view's frame runs round all four quad views.
    for (const Case c : {Case{"MenuView4view", "MenuViewSingleMode", 0},
                         Case{"MenuView4view", "MenuViewSingleMode", 3},
                         Case{"MenuViewSingleMode", "MenuView4view", 0}}) {
        SCOPED_TRACE(std::string(c.to) + " after view " + std::to_string(c.view));
        ASSERT_TRUE(corvane::testing::trigger(form(), c.from));
        // Another view first, so that this one takes the focus anew; a command then frames it.
        form().ViewBox[static_cast<std::size_t>(c.view + 1) % 4]->setFocus();
        QApplication::processEvents();
        form().ViewBox[static_cast<std::size_t>(c.view)]->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(m().CurrentView, c.view);
        form().ReFocusView();
        ASSERT_EQ(form().highlightFrames().size(), 1u);
        // Taken before the switch, since the list of frames is empty afterwards and the old place
        // could no longer be found.
        const QRect outline = platform::toPixels(form().highlightFrames()[0]);
        // Shows that the measurement does find the frame. Without it, the zero expected after the
        // switch would prove nothing.
        ASSERT_GT(redOnOutline(outline), 0);
        ASSERT_TRUE(corvane::testing::trigger(form(), c.to));
        QApplication::processEvents();
        EXPECT_EQ(redOnOutline(outline), 0);
        EXPECT_EQ(form().highlightFrames(), std::vector<TwipsRect>{});
    }
}

// Leaves the quad view in four ways, by key, menu, toolbar and options dialog, each time with the
// ISO view current. Every way has to make the XY view current and exchange the rotation icons for
// those of a flat view.
TEST_F(WindowTest, ASwitchToSingleViewFromTheIsoViewOffersTheXYViewsNavigationIcons)
{
    startIn(1);
    form().screenWidthTwips = [] { return 19200; };
    form().show();
    QApplication::setActiveWindow(&form());
    // The cases below press keys on the application's focus widget, and there is none until the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), corvane::testing::WindowWaitMs));
    const auto offered = [this] {
        std::string shown;
        for (int i = 2; i <= 14; ++i) {
            // Not every number needs to have an icon, hence the null check. Visible ones are added
            // with a trailing space, so icons 2 to 6 read "2 3 4 5 6 " in the comparisons.
            auto* b = form().bars->icon(IconBar::Navigation, i);
            if (b && b->isVisibleTo(&form()))
                shown += std::to_string(i) + " ";
        }
        return shown;
    };
    struct Case
    {
        const char* way;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"F3", [] { corvane::testing::pressKey(*QApplication::focusWidget(), Qt::Key_F3); }},
        {"View menu", [this] { corvane::testing::trigger(form(), "MenuViewSingleMode"); }},
        {"toolbar",
         [this] { corvane::testing::clickInPlace(*form().bars->icon(IconBar::Main, 7)); }},
        // The options switch the layout with the keyboard in the dialog, not in a view.
        {"Options",
         [this] {
             // The handler is registered before the menu command, because the dialog opens and is
             // dealt with while that command runs. It selects the tab first, then picks the first
             // interface option, confirms, and hands back the dialog's result.
             boxes().expectWindow("PrefForm", [](QWidget* w) {
                 auto* d = qobject_cast<PrefForm*>(w);
                 if (!d) {
                     ADD_FAILURE() << "no options dialog";
                     return 0;
                 }
                 d->TabStrip1->setSelectedIndex(5);
                 corvane::testing::click(*d->OptionInterface[0]);
                 corvane::testing::click(*d->Command1);
                 return d->result();
             });
             corvane::testing::trigger(form(), "MenuViewOptions");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // The round before ended in the single view, so each one first goes back to the quad view
        // and makes the ISO view current again.
        isoViewCurrentInQuadView();
        // The ISO view's rotations stand where a flat view's shift icons do.
        ASSERT_EQ(offered(), "11 12 13 14 ");
        c.act();
        QApplication::processEvents();
        ASSERT_EQ(form().state().InterfaceMode, 0);
        ASSERT_EQ(m().CurrentView, 0);
        EXPECT_EQ(offered(), "2 3 4 5 6 ");
    }
}

// The view that becomes current must also receive the keyboard, or the next key would go to a
// hidden view or to a number box. Two ways lead to the single view and two to the quad view, and
// all must end on the first view box.
TEST_F(WindowTest, ASwitchOfTheViewArrangementGivesTheKeyboardToTheCurrentView)
{
    startIn(1);
    form().show();
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), corvane::testing::WindowWaitMs));
    const auto focused = [] {
        // There may be no focus widget at all. The word "nothing" then appears in the failure
        // message in place of a null access.
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string("nothing");
    };
    const auto pressOnFocus = [](Qt::Key key) {
        // The focus widget is looked up when the key is pressed, not when the table of cases is
        // built, because each round moves the focus first.
        return [key] { corvane::testing::pressKey(*QApplication::focusWidget(), key); };
    };
    const auto toolbar = [this](int index) {
        return [this, index] {
            corvane::testing::clickInPlace(*form().bars->icon(IconBar::Main, index));
        };
    };
    struct Case
    {
        const char* way;
        bool toSingle;
        std::function<void()> act;
    };
    // To the single view the focused ISO view is hidden; to the quad view the keyboard is in a
    // number box of the tool panel.
    const Case cases[] = {
        {"F3", true, pressOnFocus(Qt::Key_F3)},
        {"toolbar to single", true, toolbar(7)},
        {"F4", false, pressOnFocus(Qt::Key_F4)},
        {"toolbar to quad", false, toolbar(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        isoViewCurrentInQuadView();
        // For the ways into the quad view the window goes to the single view first and the
        // keyboard into a number box. The assertion on the focus makes sure the box really has it,
        // so the final check cannot pass merely because the view had the focus all along.
        if (!c.toSingle) {
            ASSERT_TRUE(corvane::testing::trigger(form(), "MenuViewSingleMode"));
            QApplication::processEvents();
            ASSERT_TRUE(corvane::testing::clickInPlace(*form().TextCenter[0]));
            QApplication::processEvents();
            ASSERT_EQ(focused(), form().TextCenter[0]->objectName().toStdString());
        }
        c.act();
        QApplication::processEvents();
        ASSERT_EQ(form().state().InterfaceMode, c.toSingle ? 0 : 1);
        ASSERT_EQ(m().CurrentView, 0);
        EXPECT_EQ(focused(), form().ViewBox[0]->objectName().toStdString());
    }
}

// ReFocusView leaves a flag that the next ViewType call uses up. That call still writes the view's
// label, so only the drawing is saved. ViewType counts the views from 1, while CurrentView counts
// from 0.
TEST_F(WindowTest, TheRefocusAfterACommandSkipsOnlyTheNextRepaint)
{
    startIn(0);
    form().ReFocusView();
    EXPECT_TRUE(form().state().SkipViewRedraw);
    EXPECT_EQ(form().highlightFrames().size(), 1u); // in single view too
    form().ViewType(1);
    EXPECT_FALSE(form().state().SkipViewRedraw);
    EXPECT_EQ(text(form(), "LabelView"), "XY View (back)");
}

// Each field has its own format. The grid has two decimals, with 0 shown as "Off"; the snap has
// three, so 0.2 reads "0.200"; the move rate has two, so the same 0.2 reads "0.20". The angles are
// written without padding, as 162.5 and -7.
TEST_F(WindowTest, StatusBarShowsGridAndSnapWithAPoint)
{
    startIn(0);
    form().UpdateItsStatusBar(0, 0.001f);
    EXPECT_EQ(text(form(), "CoordinateGrid"), "Off");
    EXPECT_EQ(text(form(), "CoordinateSnap"), "0.001");
    form().UpdateItsStatusBar(0.5f, 0.2f);
    EXPECT_EQ(text(form(), "CoordinateGrid"), "0.50");
    EXPECT_EQ(text(form(), "CoordinateSnap"), "0.200");
    form().UpdateItsStatusBar2(3, 0.2f);
    EXPECT_EQ(text(form(), "CoordinateZoom"), "3");
    EXPECT_EQ(text(form(), "CoordinateMove"), "0.20");
    form().UpdateItsStatusBar3(162.5, -7);
    EXPECT_EQ(text(form(), "CoordinateGrid"), "162.5");
    EXPECT_EQ(text(form(), "CoordinateSnap"), "-7");
}

TEST_F(WindowTest, SwitchingViewModesWritesTheSettingAndArrangesTheViews)
{
    startIn(1);
    setIni("Options", "ViewOrient", "1");
    // The window is already loaded, so the model's own field is set along with the stored option.
    m().ViewOrient = true;
    form().Quadmode();
    const auto quad = quadLayout(form().measures(), form().layout, true);
    EXPECT_EQ(form().ViewBox[1]->geometry(), platform::toPixels(quad[1])); // XZ top left
    // The x parts cancel out: with the boxes at 10 and 300 the right side gives 300 - 290 = 10.
    // What remains is that both boxes have the same top edge.
    EXPECT_EQ(form().ViewBox[1]->geometry().topLeft(),
              form().ViewBox[2]->geometry().topLeft() -
                  QPoint(form().ViewBox[2]->x() - form().ViewBox[1]->x(), 0));
    // A view other than the first is made current, so that the 0 expected after Singlemode shows a
    // real change.
    m().CurrentView = 2;
    form().Singlemode();
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode"), "0");
    EXPECT_EQ(m().CurrentView, 0);
    EXPECT_TRUE(form().ViewBox[0]->isVisible());
    EXPECT_FALSE(form().ViewBox[1]->isVisible());
    EXPECT_FALSE(form().ViewBox[3]->isVisible());
    form().Quadmode();
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode"), "1");
    for (auto* box : form().ViewBox)
        EXPECT_TRUE(box->isVisible());
}

// Stored splitter places that do not suit the window must be pulled inside the limits, and the
// corrected places written back to the settings.
TEST_F(WindowTest, SplittersStayInsideTheLimitsOfASmallScreen)
{
    setIni("Display", "splitterh", "6000");
    setIni("Display", "splitterv", "6000");
    startIn(0);
    // The screen width comes from a replaceable function, so the test does not depend on the real
    // screen. At 15 twips to the pixel, 9600 are 640 pixels.
    form().screenWidthTwips = [] { return 9600; };
    form().resize(640, 560);
    QApplication::processEvents();
    const auto w = form().measures();
    const int left = form().layout.Tright.left;
    const int top = form().layout.VertSplitter.top;
    // The window keeps the width its tool panels need; the small screen's table would leave them
    // too little, so the right-hand panel starts where they keep their least width.
    EXPECT_GT(form().width(), 640);
    EXPECT_EQ(left, form().toolPanelsLeastWidth() + design::ToolPanelsGap);
    EXPECT_EQ(form().layout.TF.width, form().toolPanelsLeastWidth());
    EXPECT_LE(left, w.outerWidth - SplitLimitH);
    EXPECT_GE(top, 2000);
    EXPECT_LE(top, 4900);
    // The right-hand panel ends at the inner right edge and the settings follow it.
    EXPECT_EQ(form().layout.Tright.left + form().layout.Tright.width, w.innerWidth);
    // The horizontal setting is stored as the distance from the inner right edge, so it is the
    // width of the right-hand panel. The vertical one is the splitter's top itself.
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Display", "splitterh"),
              std::to_string(w.innerWidth - left));
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Display", "splitterv"),
              std::to_string(top));
}

TEST_F(WindowTest, ASplitterDragMovesThePanelAndIsKept)
{
    setIni("Display", "splitterh", "3000");
    setIni("Display", "splitterv", "5000");
    startIn(0);
    form().screenWidthTwips = [] { return 19200; };
    form().resize(1000, 800);
    QApplication::processEvents();
    // SizeControls takes the splitter's left position, while the state and the setting keep the
    // panel's width: innerWidth - (innerWidth - 4000) = 4000.
    form().SizeControls(form().measures().innerWidth - 4000);
    EXPECT_EQ(form().state().SplitterH, 4000);
    EXPECT_EQ(form().layout.Tright.width, 4000);
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Display", "splitterh"), "4000");
    form().SizeControlsVert(6000);
    EXPECT_EQ(form().layout.VertSplitter.top, 6000);
    // The ISO panel begins 100 twips below the top of the vertical splitter.
    EXPECT_EQ(form().layout.TIso.top, 6100);
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Display", "splitterv"), "6000");
}

// The expected place is worked out again from the window's position after the move and compared
// with the last place command sent, so a preview left at the old spot would show up.
TEST_F(WindowTest, ThePreviewFollowsTheWindowWhenItMovesOrResizes)
{
    startIn(0);
    const auto placed = [this] {
        std::vector<RecordedCommand> out;
        for (const auto& c : preview.commands)
            if (c.command == PreviewPlace)
                out.push_back(c);
        return out;
    };
    const auto before = placed().size();
    form().move(form().pos() + QPoint(40, 30));
    QApplication::processEvents();
    // One move may send several place commands, so the test asks only for more than before and
    // then looks at the last.
    ASSERT_GT(placed().size(), before);
    const auto moved = placed().back();
    const QPoint origin = form().client->mapToGlobal(QPoint(0, 0));
    const auto w = form().measures();
    // The client area's origin is turned from pixels into twips, and the frame's side and top are
    // taken off to reach the outer corner. An origin at x = 100 becomes 1500 - FrameSide.
    const auto expect = previewPlacement(
        origin.x() * 15 - FrameSide, origin.y() * 15 - FrameTop, w.outerWidth, w.innerHeight,
        w.statusHeight, form().state().SplitterH, form().state().SplitterV, 15, 15);
    EXPECT_EQ(moved.o1, expect.x);
    EXPECT_EQ(moved.o2, expect.y);
    EXPECT_EQ(moved.o3, expect.width);
    EXPECT_EQ(moved.o4, expect.height);
    form().resize(form().width() + 60, form().height());
    QApplication::processEvents();
    EXPECT_GT(placed().size(), before + 1);
}

TEST_F(WindowTest, SplashShowsTheVersionAndClosesOnAPress)
{
    startIn(0);
    frmSplash1 splash;
    splash.load(form().ctx());
    EXPECT_EQ(splash.lblVersion->text().toStdString(), "Version 1.0 Beta 06 (Build 15)");
    // The product name is made of two labels, the second shifted by 4 pixels to the right and
    // down.
    EXPECT_EQ(splash.lblProductName[1]->x(), splash.lblProductName[0]->x() + 4);
    EXPECT_EQ(splash.lblProductName[1]->y(), splash.lblProductName[0]->y() + 4);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    splash.show();
    // A press on a label does not close it; one on the window's own surface does.
    QTest::mouseClick(splash.lblCopyright, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
    // Qt passes a press that a label ignores on to its parent, so the splash has to tell the two
    // apart. This press goes to the splash itself.
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(WindowTest, ThePointerOverTheWindowClearsQuickHelpAndHoverFrames)
{
    startIn(0);
    std::array<platform::Line*, 4> frame{};
    for (auto*& line : frame) {
        // The client area is the parent and deletes the lines. The list below copies only the
        // pointers, so the loop at the end looks at the same lines the window hides.
        line = new platform::Line(form().client);
        line->show();
    }
    form().iconFrames.push_back(frame);
    form().QuickHelp->setText("Opens a model");
    EXPECT_EQ(form().MainStatus->text(1).toStdString(), "Opens a model");
    // A plain move with no button held, as when the pointer just passes over the window.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), form().client->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the results can be checked without
    // processing events.
    QApplication::sendEvent(form().client, &move);
    EXPECT_EQ(form().QuickHelp->text().toStdString(), "");
    EXPECT_EQ(form().MainStatus->text(1).toStdString(), "");
    for (auto* line : frame)
        EXPECT_FALSE(line->isVisible());
}
