#include "ViewerTestSupport.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/TexturePicture.h"
#include "corvane/glimra/TextureRange.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerScene.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/ScrollBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/About.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"
#include "corvane/testing/OffscreenGl.h"
#include "corvane/testing/UiTest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

using namespace corvane;
using namespace corvane::glimra;
using namespace corvane::glimra::test;
using namespace corvane::testing;

namespace {

struct Viewer
{
    support::SupportContext ctx;
    std::unique_ptr<ViewerModel> m = std::make_unique<ViewerModel>();
    std::unique_ptr<GlimraWindow> window;
    std::string path;
    std::string moduleDir = (driveC() / "GLIMRA32").string() + "/";

    Viewer() : Viewer(demo::writePol(sampleModel()), QSize(600, 460), false) {}
    // readFirst: as the start-up does it, the model is read before the window is first shown.
    Viewer(const std::string& model, QSize size, bool readFirst)
    {
        std::filesystem::create_directories(moduleDir);
        WriteViewerDefaults(moduleDir);
        GlimraSettings settings;
        settings.moduleDir = moduleDir;
        settings.kobalDir = (driveC() / "CORVANE").string() + "/";
        settings.textures = support::ensureGameTextures(sandboxRoot() / "cache", "");
        window = std::make_unique<GlimraWindow>(ctx, *m, settings);
        window->resize(size);
        path = writeModelFile("window.pol", model);
        if (!readFirst)
            window->show();
        window->OpenModel(path);
        if (readFirst)
            window->show();
        QApplication::processEvents();
    }
    ~Viewer()
    {
        m->Modified = false; // closing asks nothing
        window.reset();
    }
    QString status() const { return window->sbStatusBar->text(5); }
};

} // namespace

TEST(GlimraWindow, OpensAModelIntoEveryPart)
{
    Viewer v;
    EXPECT_EQ(v.status(), "Successfully opened file.");
    EXPECT_EQ(v.window->windowTitle().toStdString(), ViewerCaption(v.path));
    EXPECT_EQ(v.window->OBList->count(), 4);
    EXPECT_EQ(v.window->ListView1->count(), 6);
    EXPECT_EQ(v.window->Text2->text(), "10");
    EXPECT_EQ(v.window->Text3->text(), "3");
    EXPECT_EQ(v.window->sbStatusBar->text(2), "40");
    EXPECT_EQ(v.window->sbStatusBar->text(4), "30");
    EXPECT_TRUE(findAction(*v.window, "mnuViewOrient17")->isChecked());
    EXPECT_TRUE(findAction(*v.window, "mnuSave")->isEnabled());

    // A refused file leaves the model and says why.
    const std::string other = writeModelFile("other.bin", std::string(800, 'x'));
    v.window->OpenModel(other);
    EXPECT_EQ(v.status(), "Not a HMEL .POL file");
    EXPECT_EQ(v.m->ModelFileName, v.path);
    EXPECT_EQ(v.window->OBList->count(), 4);
}

TEST(GlimraWindow, KeysPresetsAndTheLayout)
{
    Viewer v;
    v.window->XYView->setFocus();
    ASSERT_TRUE(pressKey(*v.window->XYView, Qt::Key_Left));
    EXPECT_EQ(v.m->ViewRotY, 25);
    EXPECT_EQ(v.window->sbStatusBar->text(4), "25");
    EXPECT_FALSE(findAction(*v.window, "mnuViewOrient17")->isChecked());
    ASSERT_TRUE(trigger(*v.window, "mnuViewOrient15"));
    EXPECT_EQ(v.m->ViewRotX, 90);
    EXPECT_EQ(v.m->ViewRotY, 0);
    EXPECT_TRUE(findAction(*v.window, "mnuViewOrient15")->isChecked());
    EXPECT_EQ(v.window->sbStatusBar->text(2), "90");
    ASSERT_TRUE(pressKey(*v.window->XYView, Qt::Key_N));
    EXPECT_EQ(v.m->PolygonMarks[0], 1);

    // The view takes 65 % of the width right of the corner strip; the browser the rest.
    const int w = v.window->centralWidget()->width();
    EXPECT_NEAR(v.window->XYView->width(), w * 0.65, 0.5);
    EXPECT_EQ(v.window->OBList->x(), v.window->XYView->width() + 29);
    EXPECT_EQ(v.window->OBList->x() + v.window->OBList->width(), w);
}

TEST(GlimraWindow, APlainDragInTheViewTurnsAndZoomsAsAnAltDragDoes)
{
    Viewer v;
    QWidget* view = v.window->XYView;
    const auto drag = [view](Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint by) {
        const QPoint from(100, 60);
        QTest::mousePress(view, button, keys, from);
        QTest::mouseMove(view, from + by);
        QTest::mouseRelease(view, button, keys, from + by);
    };
    // Left turns, one degree a pixel; right zooms, one unit a pixel.
    drag(Qt::LeftButton, Qt::NoModifier, QPoint(10, -5));
    EXPECT_EQ(v.m->ViewRotY, 40);
    EXPECT_EQ(v.m->ViewRotX, 35);
    EXPECT_EQ(v.window->sbStatusBar->text(4), "40");
    drag(Qt::RightButton, Qt::NoModifier, QPoint(0, 4));
    EXPECT_EQ(v.m->ViewZoom, -11);
    // Alt still starts one; Ctrl does not.
    drag(Qt::LeftButton, Qt::AltModifier, QPoint(-20, 0));
    EXPECT_EQ(v.m->ViewRotY, 20);
    drag(Qt::LeftButton, Qt::ControlModifier, QPoint(-20, 0));
    EXPECT_EQ(v.m->ViewRotY, 20);
}

TEST(GlimraWindow, TheToolbarsArePictureBarsWithTooltipsAndQuickHelp)
{
    Viewer v;
    // Every icon has a picture of its own, whole inside its strip, and a tooltip.
    std::vector<QImage> pictures;
    for (const auto* bar : {&v.window->H0Icon, &v.window->HOPIcon, &v.window->HOMIcon})
        for (platform::PictureButton* icon : *bar) {
            const std::string name = icon->objectName().toStdString();
            const QImage picture = icon->enabledPicture().toImage();
            ASSERT_FALSE(picture.isNull()) << name;
            for (const QImage& other : pictures)
                EXPECT_NE(picture, other) << name;
            pictures.push_back(picture);
            EXPECT_FALSE(icon->toolTip().isEmpty()) << name;
            EXPECT_TRUE(icon->parentWidget()->rect().contains(icon->geometry())) << name;
        }
    EXPECT_EQ(v.window->H0Icon.size(), 15u);
    EXPECT_EQ(findControl(*v.window, "H0Icon(11)")->toolTip(), "Front VIew");
    EXPECT_EQ(findControl(*v.window, "HOPIcon(17)")->toolTip(), "Reset Texture Alignment");

    // Resting on an icon shows its quick help in the message panel; the bare strip brings the
    // message back. The pointer is moved as a user moves it: on a real display its move arrives
    // a little later, so each step waits for the message it should bring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.window.get(), WindowWaitMs));
    const auto rest = [&v](QWidget* on, QPoint at, const QString& message) {
        QTest::mouseMove(on, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.status() == message; }, WindowWaitMs))
            << on->objectName().toStdString() << ": " << v.status().toStdString();
    };
    auto* top = findControl<platform::PictureButton>(*v.window, "H0Icon(15)");
    ASSERT_NE(top, nullptr);
    rest(top, QPoint(5, 5), "Turns the model to the Top View");
    rest(v.window->uppertoolbar, QPoint(v.window->uppertoolbar->width() - 2, 2),
         "Successfully opened file.");
    rest(v.window->HOPIcon[8], QPoint(5, 5), "Texture greater (maintaining aspect ratio)");
    rest(v.window->LowerTools, QPoint(v.window->LowerTools->width() - 2, 2),
         "Successfully opened file.");

    // A preset runs on the press and stays pressed while it matches the view.
    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(v.m->ViewRotX, 90);
    EXPECT_EQ(v.m->ViewRotY, 0);
    QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(5, 5));
    for (int preset = 11; preset <= 17; ++preset) {
        const auto* icon = findControl<platform::PictureButton>(
            *v.window, "H0Icon(" + std::to_string(preset) + ")");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->border(), icon == top) << preset;
    }
    // A display toggle runs once per press.
    const bool points = v.window->flags().ViewPoints;
    ASSERT_TRUE(click(*v.window, "H0Icon(8)"));
    EXPECT_NE(v.window->flags().ViewPoints, points);
    EXPECT_EQ(findControl<platform::PictureButton>(*v.window, "H0Icon(8)")->border(), !points);
}

TEST(GlimraWindow, PressedMainIconsAreBiggerOnTheShadowColourAndEveryStripHasAGrip)
{
    Viewer v;
    const QColor face(212, 208, 200), shadow(128, 128, 128);
    const QSize released(platform::twipsToPixels(350), platform::twipsToPixels(310));
    const QSize pressed(platform::twipsToPixels(390), platform::twipsToPixels(350));
    const auto icon = [&](int index) {
        return findControl<platform::PictureButton>(*v.window,
                                                    "H0Icon(" + std::to_string(index) + ")");
    };
    // The back colour beside the picture: inside the border when there is one.
    const auto back = [&](int index) {
        const int x = icon(index)->border() ? 2 : 0;
        return icon(index)->grab().toImage().pixelColor(x, icon(index)->height() / 2);
    };
    struct Row
    {
        int index;
        bool pressedLook;
    };
    const auto looks = [&](const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            ASSERT_NE(icon(row.index), nullptr) << row.index;
            EXPECT_EQ(icon(row.index)->size(), row.pressedLook ? pressed : released) << row.index;
            EXPECT_EQ(back(row.index), row.pressedLook ? shadow : face) << row.index;
        }
    };
    // At start: Indicator, Lines, Textured and ISO pressed; Points, the other presets and the
    // commands released.
    looks({{2, false}, {7, true}, {8, false}, {9, true}, {10, true}, {15, false}, {17, true}});

    // Pressed with the mouse, Points and Top take the pressed look; ISO gives it up.
    for (int index : {8, 15}) {
        const QPoint at = icon(index)->rect().center();
        QTest::mousePress(icon(index), Qt::LeftButton, {}, at);
        QTest::mouseRelease(icon(index), Qt::LeftButton, {}, at);
    }
    looks({{8, true}, {15, true}, {17, false}});
    // Points off again: released.
    QTest::mousePress(icon(8), Qt::RightButton, {}, QPoint(4, 4));
    QTest::mouseRelease(icon(8), Qt::RightButton, {}, QPoint(4, 4));
    looks({{8, false}});

    // Each strip starts with a grip of four short lines, light and dark in turn.
    for (QWidget* strip : {v.window->uppertoolbar, v.window->LowerTools, v.window->thirdtb}) {
        const bool across = strip != v.window->thirdtb;
        std::vector<const platform::Line*> grip;
        for (const auto* line : strip->findChildren<platform::Line*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = line->geometry();
            if (line->isVisible() && (across ? g.right() : g.bottom()) < 8 &&
                (across ? g.width() : g.height()) == 1)
                grip.push_back(line);
        }
        std::sort(grip.begin(), grip.end(), [&](const auto* a, const auto* b) {
            return across ? a->x() < b->x() : a->y() < b->y();
        });
        ASSERT_EQ(grip.size(), 4u) << strip->objectName().toStdString();
        for (std::size_t i = 0; i < grip.size(); ++i) {
            const int shortSide = across ? strip->height() : strip->width();
            EXPECT_GT(across ? grip[i]->height() : grip[i]->width(), shortSide / 2) << i;
            EXPECT_EQ(grip[i]->borderColor(), i % 2 == 0 ? QColor(Qt::white) : shadow) << i;
        }
    }
}

TEST(GlimraWindow, TogglesAreStoredAndTheToolsPatchTheFileOnSave)
{
    Viewer v;
    ASSERT_TRUE(trigger(*v.window, "mnuPoints"));
    EXPECT_TRUE(v.window->flags().ViewPoints);
    EXPECT_EQ(support::ReadIni(v.moduleDir, ViewerIniFile, "View", "Points"), "1");
    ASSERT_TRUE(trigger(*v.window, "mnuLines"));
    EXPECT_EQ(support::ReadIni(v.moduleDir, ViewerIniFile, "View", "Lines"), "0");

    // Translate the current polygon's texture right by the Move box's 0.5.
    v.window->TextOPMove->setText("0.5");
    ASSERT_TRUE(click(*v.window, "HOPIcon(1)"));
    EXPECT_TRUE(v.m->Modified);
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status(), "Saved texture changes.");
    EXPECT_FALSE(v.m->Modified);
    const std::string bytes = readFile(v.path);
    formats::ByteReader r(bytes);
    EXPECT_EQ(r.i32At(v.m->ViewerPolygons[0].UVLPos + 12), 65536 + 32768);

    // A stretch factor of 0 is refused with a message.
    v.window->TextOPScale->setText("0");
    ASSERT_TRUE(click(*v.window, "HOPIcon(5)"));
    EXPECT_EQ(v.status(), "The scaling values mustn't be 0");
    EXPECT_FALSE(v.m->Modified);
}

TEST(GlimraWindow, AFailedSaveKeepsTheChangesAndSaysSoAsAnError)
{
    Viewer v;
    v.window->TextOPMove->setText("0.5");
    ASSERT_TRUE(click(*v.window, "HOPIcon(1)"));
    v.window->ShowViewerStatus("Fine", 1);
    const QImage ok = v.window->sbStatusBar->picture(5).toImage();

    // A refusal is said in a box, over the status line that keeps it.
    const auto expectRefusal = [&v](const std::string& message) {
        boxes().expectWindow("KobalEMsg", [&v, message](QWidget*) {
            EXPECT_EQ(v.ctx.lib.ErrHeader, SaveRefusedHeader);
            EXPECT_EQ(v.ctx.lib.ErrMessage, message);
            EXPECT_EQ(v.status().toStdString(), message);
            return 0;
        });
    };

    // The file went away after it was read: nothing is created, the changes stay unsaved.
    std::filesystem::remove(v.path);
    expectRefusal("Cannot open " + v.path + " for writing.");
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status(), "Cannot open " + QString::fromStdString(v.path) + " for writing.");
    EXPECT_NE(v.window->sbStatusBar->picture(5).toImage(), ok);
    EXPECT_FALSE(v.window->sbStatusBar->picture(5).isNull());
    EXPECT_TRUE(v.m->Modified);
    EXPECT_TRUE(v.m->ViewerPolygons[0].Changed);
    EXPECT_FALSE(std::filesystem::exists(v.path));
    EXPECT_TRUE(findAction(*v.window, "mnuSave")->isEnabled());

    // The same file back: the next save writes the change that was kept.
    const std::string original = demo::writePol(sampleModel());
    writeModelFile("window.pol", original);
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status(), "Saved texture changes.");
    EXPECT_FALSE(v.m->Modified);
    const std::string bytes = readFile(v.path);
    ASSERT_EQ(bytes.size(), original.size());
    formats::ByteReader r(bytes);
    EXPECT_EQ(r.i32At(v.m->ViewerPolygons[0].UVLPos + 12), 65536 + 32768);

    // Another program changed the file since: refused in the box as well.
    ASSERT_TRUE(click(*v.window, "HOPIcon(1)"));
    writeModelFile("window.pol", original);
    const std::string changed =
        "The file " + v.path + " has been changed since it was read. Changes not saved.";
    expectRefusal(changed);
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status().toStdString(), changed);
    EXPECT_TRUE(v.m->Modified);
}

TEST(GlimraWindow, AlignmentModeShowsTheCornersAndThePointBar)
{
    Viewer v;
    EXPECT_FALSE(v.window->HOMIcon[1]->isVisible());
    ASSERT_TRUE(trigger(*v.window, "mnuTextureAlign"));
    EXPECT_EQ(v.m->BrowserMode, 3);
    EXPECT_EQ(v.window->OBList->count(), 4);
    ASSERT_TRUE(v.window->HOMIcon[1]->isVisible());
    v.m->CurrentCorner = 2;
    v.window->TextUV[2]->setText("0.25");
    ASSERT_TRUE(click(*v.window->HOMIcon[1]));
    EXPECT_EQ(v.m->CurrentCorner, 2);
    EXPECT_FLOAT_EQ(v.m->ViewerPolygons[0].UV[2].U, 1.25f);
    EXPECT_EQ(v.window->TextUV[0]->text(), "1.25");
    // The alignment window came with the mode; closing it ends the mode.
    auto* align = viewerAlignmentWindow(*v.window);
    ASSERT_NE(align, nullptr);
    EXPECT_TRUE(v.m->AlignWindowOpen);
    align->close();
    EXPECT_EQ(v.m->BrowserMode, 1);
    EXPECT_FALSE(v.m->AlignWindowOpen);
    EXPECT_FALSE(v.window->HOMIcon[1]->isVisible());
    EXPECT_FALSE(v.window->TextUV[0]->isVisible());
}

TEST(GlimraWindow, UnsavedChangesAreAskedAboutBeforeCloseAndOpen)
{
    Viewer v;
    v.m->Modified = true;
    boxes().expectMessage("Warning", "File has not been saved yet. Do you really want to do this?",
                          platform::vbNo);
    EXPECT_FALSE(v.window->close());
    EXPECT_TRUE(v.window->isVisible());
    boxes().expectMessage("Warning", containing("not been saved"), platform::vbNo);
    v.window->FileOpen();
    EXPECT_EQ(v.m->ModelFileName, v.path);

    // Yes drops them; the open dialog then reads another file.
    const std::string second = writeModelFile("second.pol", demo::writePol(demo::demoRobotModel()));
    boxes().expectMessage("Warning", containing("not been saved"), platform::vbYes);
    boxes().expectOpen("", second);
    v.window->FileOpen();
    EXPECT_EQ(v.m->ModelFileName, second);
    EXPECT_EQ(v.window->OBList->count(), v.m->PolygonCount);
}

TEST(GlimraWindow, ARaisedCountBelowTheTexturesInUseIsRefused)
{
    Viewer v;
    boxes().expectWindow("KobalEMsg", [](QWidget*) { return 1; });
    v.window->Text3->setText("1");
    emit v.window->Text3->returnPressed();
    EXPECT_EQ(v.m->TextureCount, 3); // textures 0 to 2 are in use
    EXPECT_EQ(v.window->Text3->text(), "3");
    EXPECT_TRUE(v.m->Modified);
}

TEST(GlimraWindow, SavingClosingAndOpeningTakeWhatTheRangeBoxesShow)
{
    Viewer v;
    const auto firstInFile = [&v] {
        const auto reread = std::make_unique<ViewerModel>();
        EXPECT_TRUE(ViewerReadPolFile(*reread, v.path).ok());
        return reread->FirstTexture;
    };
    // Typed and not left: the save writes what the box shows.
    v.window->Text2->setText("7");
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status(), "Saved texture changes.");
    EXPECT_EQ(v.m->FirstTexture, 7);
    EXPECT_EQ(firstInFile(), 7);
    EXPECT_FALSE(v.m->Modified);

    // A count below the textures in use is refused in its box, and nothing is saved.
    v.window->Text2->setText("8");
    v.window->Text3->setText("1");
    const std::string before = readFile(v.path);
    v.window->ShowViewerStatus("", 0);
    boxes().expectWindow("KobalEMsg", [&v](QWidget*) {
        EXPECT_EQ(v.ctx.lib.ErrHeader, TooLowHeader);
        return 0;
    });
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status(), "");
    EXPECT_EQ(readFile(v.path), before);
    EXPECT_EQ(v.window->Text3->text(), "3");
    EXPECT_EQ(v.window->Text2->text(), "8");
    EXPECT_TRUE(v.m->Modified);

    // Closing and File Open right after a typed value ask first; answered No, the model and the
    // value stay.
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(firstInFile(), 8);
    v.window->Text2->setText("9");
    boxes().expectMessage("Warning", containing("not been saved"), platform::vbNo);
    EXPECT_FALSE(v.window->close());
    EXPECT_EQ(v.m->FirstTexture, 9);
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    v.window->Text2->setText("6");
    boxes().expectMessage("Warning", containing("not been saved"), platform::vbNo);
    v.window->FileOpen();
    EXPECT_EQ(v.m->FirstTexture, 6);
    EXPECT_EQ(v.m->ModelFileName, v.path);

    // A box showing the value in force is no change: closing asks nothing.
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_FALSE(v.m->Modified);
    EXPECT_TRUE(v.window->close());
}

namespace {
void leave(QWidget& box, Qt::FocusReason reason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&box, &out);
}
} // namespace

TEST(GlimraWindow, LeavingARangeBoxChecksItEvenUnchanged)
{
    Viewer v;
    // Leaving a box the user did not touch still counts as a check of the range.
    leave(*v.window->Text2, Qt::TabFocusReason);
    EXPECT_TRUE(v.m->Modified);
    EXPECT_EQ(v.m->FirstTexture, 10);

    // A typed value applies when the box is left; a fraction is shown as the value in force.
    v.m->Modified = false;
    v.window->Text2->setText("12.7");
    leave(*v.window->Text2, Qt::MouseFocusReason);
    EXPECT_EQ(v.m->FirstTexture, 12);
    EXPECT_EQ(v.window->Text2->text(), "12");
    EXPECT_TRUE(v.m->Modified);

    // Another window taking the focus is no leaving of the box.
    v.m->Modified = false;
    v.window->Text3->setText("5");
    leave(*v.window->Text3, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(v.m->TextureCount, 3);
    EXPECT_FALSE(v.m->Modified);
    leave(*v.window->Text3, Qt::BacktabFocusReason);
    EXPECT_EQ(v.m->TextureCount, 5);
}

TEST(GlimraWindow, TheSpinnersApplyThroughTheBoxesCheck)
{
    Viewer v;
    v.m->Modified = false;
    // The bottom arrow raises the count by one, through the same check as typing it.
    v.window->VScroll3->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.window->Text3->text(), "4");
    EXPECT_EQ(v.m->TextureCount, 4);
    EXPECT_TRUE(v.m->Modified);
    v.window->VScroll2->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(v.m->FirstTexture, 9);
    EXPECT_EQ(v.window->Text2->text(), "9");

    // Values beyond the spinners' ranges, as a file may hold them, are shown as they are and
    // stay until the user enters a value in range.
    v.m->TextureCount = 25;
    v.m->FirstTexture = 700;
    v.m->Modified = false;
    v.window->ShowTextureRange();
    EXPECT_EQ(v.window->Text3->text(), "25");
    EXPECT_EQ(v.window->Text2->text(), "700");
    EXPECT_EQ(v.m->TextureCount, 25);
    EXPECT_EQ(v.m->FirstTexture, 700);
    EXPECT_FALSE(v.m->Modified);
}

TEST(GlimraWindow, ASpinnerHeldByTheMouseOpensOneBoxOnlyAfterTheRelease)
{
    Viewer v;
    v.m->Modified = false;
    const auto shownBoxes = [] { return boxes().boxes().size(); };
    const std::size_t before = shownBoxes();
    // The top arrow lowers the count below the textures in use (0 to 2): while the button is
    // down the box shows the value and no box opens, so no auto-repeat can step behind one.
    platform::ScrollBar& count = *v.window->VScroll3;
    QTest::mousePress(&count, Qt::LeftButton, {}, scrollArrow(count, false));
    EXPECT_EQ(v.window->Text3->text(), "2");
    EXPECT_EQ(shownBoxes(), before);
    EXPECT_EQ(v.m->TextureCount, 3);
    // The box opens with the button up and no auto-repeat left to step behind it.
    boxes().expectWindow("KobalEMsg", [&count](QWidget*) {
        EXPECT_FALSE(count.held());
        EXPECT_FALSE(count.repeating());
        return 1;
    });
    QTest::mouseRelease(&count, Qt::LeftButton, {}, scrollArrow(count, false));
    EXPECT_EQ(shownBoxes(), before + 1);
    EXPECT_EQ(v.m->TextureCount, 3);
    EXPECT_EQ(v.window->Text3->text(), "3");
    EXPECT_EQ(count.value(), 3);
    EXPECT_TRUE(v.m->Modified);

    // The first texture's spinner applies on the release as well.
    platform::ScrollBar& first = *v.window->VScroll2;
    QTest::mousePress(&first, Qt::LeftButton, {}, scrollArrow(first, true));
    EXPECT_EQ(v.window->Text2->text(), "11");
    EXPECT_EQ(v.m->FirstTexture, 10);
    QTest::mouseRelease(&first, Qt::LeftButton, {}, scrollArrow(first, true));
    EXPECT_EQ(v.m->FirstTexture, 11);
    EXPECT_EQ(v.window->Text2->text(), "11");
}

TEST(GlimraWindow, TheSpinnersMenuAndWheelApplyAtOnceAfterARightClick)
{
    Viewer v;
    platform::ScrollBar& count = *v.window->VScroll3;
    platform::ScrollBar& first = *v.window->VScroll2;
    // The menu's Bottom takes the count to the spinner's highest, checked as a typed one.
    ASSERT_TRUE(rightPressMenu(count, "Bottom"));
    EXPECT_FALSE(count.held());
    EXPECT_EQ(v.m->TextureCount, 19);
    EXPECT_EQ(v.window->Text3->text(), "19");
    // Top asks for fewer than the textures in use (0 to 2): refused in the box, and the box
    // and the spinner show the count in force.
    boxes().expectWindow("KobalEMsg", [](QWidget*) { return 0; });
    ASSERT_TRUE(rightPressMenu(count, "Top"));
    EXPECT_EQ(v.m->TextureCount, 3);
    EXPECT_EQ(v.window->Text3->text(), "3");
    EXPECT_EQ(count.value(), 3);

    // The wheel after a right click on the first texture's spinner applies each turn.
    ASSERT_TRUE(rightPressMenu(first, "Scroll down"));
    EXPECT_EQ(v.m->FirstTexture, 11);
    ASSERT_TRUE(turnWheel(first, -1));
    EXPECT_GT(v.m->FirstTexture, 11);
    EXPECT_EQ(v.window->Text2->text(), QString::number(v.m->FirstTexture));
    EXPECT_EQ(first.value(), v.m->FirstTexture);

    // What the boxes show is what the save writes.
    ASSERT_TRUE(trigger(*v.window, "mnuSave"));
    EXPECT_EQ(v.status(), "Saved texture changes.");
    const auto reread = std::make_unique<ViewerModel>();
    ASSERT_TRUE(ViewerReadPolFile(*reread, v.path).ok());
    EXPECT_EQ(reread->TextureCount, 3);
    EXPECT_EQ(reread->FirstTexture, v.m->FirstTexture);
}

TEST(GlimraWindow, TheKeyboardReachesTheToolsAndMovesThroughTheBrowser)
{
    Viewer v;
    QApplication::setActiveWindow(v.window.get());
    // The whole-texture bar takes the focus from Tab and presses on Space.
    platform::PictureButton* right = v.window->HOPIcon[1];
    EXPECT_EQ(right->focusPolicy(), Qt::TabFocus);
    v.window->TextOPMove->setText("0.5");
    right->setFocus(Qt::TabFocusReason);
    QTest::keyClick(right, Qt::Key_Space);
    EXPECT_TRUE(v.m->Modified);
    EXPECT_FLOAT_EQ(v.m->ViewerPolygons[0].UV[1].U, 1.5f);

    // Arrow keys in the polygon list make the row's polygon current and finish as a click: the
    // list is filled again (here it shows a mark set behind its back).
    QWidget* rows = v.window->OBList->currentView();
    rows->setFocus();
    v.m->PolygonMarks[3] = 1;
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(v.m->CurrentPolygon, 1);
    auto* items = static_cast<platform::ListItemsModel*>(v.window->OBList->model());
    EXPECT_FALSE(items->cellText(3, 1).isEmpty());
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(v.m->CurrentPolygon, 2);
    EXPECT_EQ(v.window->OBList->selectedRow(), 2);
    QTest::keyClick(rows, Qt::Key_Home);
    EXPECT_EQ(v.m->CurrentPolygon, 0);

    // In the corner list the keys choose the row as a click does.
    ASSERT_TRUE(trigger(*v.window, "mnuTextureAlign"));
    rows = v.window->OBList->currentView();
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(v.m->BrowserRow, 3);
}

TEST(ViewerScene, DrawsFlatAndTexturedPolygonsAndTheIndicator)
{
    OffscreenGl gl;
    if (!gl.open(200, 200))
        GTEST_SKIP() << "no OpenGL context on this display";
    auto m = std::make_unique<ViewerModel>();
    m->ViewRotX = 0;
    m->ViewRotY = 0;
    m->ViewZoom = -15;
    m->PointCount = 8;
    // Two quads side by side at z = 0, each listed in both turning orders so that one of each
    // pair faces the viewer whatever the culling keeps: left flat red, right textured.
    const double xs[2][2] = {{-4, -0.5}, {0.5, 4}};
    for (int side = 0; side < 2; ++side) {
        const int base = side * 4;
        m->ViewerPoints[static_cast<std::size_t>(base + 0)] = {xs[side][0], -2, 0};
        m->ViewerPoints[static_cast<std::size_t>(base + 1)] = {xs[side][1], -2, 0};
        m->ViewerPoints[static_cast<std::size_t>(base + 2)] = {xs[side][1], 2, 0};
        m->ViewerPoints[static_cast<std::size_t>(base + 3)] = {xs[side][0], 2, 0};
        for (int turn = 0; turn < 2; ++turn) {
            auto& p = m->ViewerPolygons[static_cast<std::size_t>(m->PolygonCount++)];
            p.VertexCount = 4;
            for (int k = 0; k < 4; ++k)
                p.Vertex[static_cast<std::size_t>(k)] =
                    static_cast<std::int16_t>(base + (turn == 0 ? k : 3 - k));
            p.Texture = side == 0 ? -1 : 0;
            p.Color = 0x7C00;
            p.NormalZ = 65536;
            for (int k = 0; k < 4; ++k)
                p.UV[static_cast<std::size_t>(k)] = {0.5f, 0.5f, 0};
        }
    }
    m->TextureCount = 1;
    m->FirstTexture = 42;
    const auto textures = support::ensureGameTextures(sandboxRoot() / "cache", "");

    ViewerScene scene;
    scene.Initialize();
    scene.OnSize(200, 200);
    scene.UploadTextures(ViewerScene::TextureTexels(*m, textures));
    EXPECT_EQ(scene.uploadedTextures(), 1);
    ViewFlags flags;
    flags.ViewLines = false;
    flags.ViewIndicator = false;
    flags.ViewTextured = true;
    scene.Compile(*m, flags);
    scene.Paint(*m);
    QImage picture = gl.image();
    const QColor flat = picture.pixelColor(55, 100);
    EXPECT_GT(flat.red(), 200);
    EXPECT_LT(flat.green(), 40);
    // The textured quad shows texel (0.5, 0.5) of stand-in 42 under decal mode: one texel's
    // colour wherever it is sampled.
    const QColor tex = picture.pixelColor(145, 100);
    EXPECT_EQ(picture.pixelColor(130, 80), tex);
    EXPECT_NE(tex, QColor(Qt::black));
    EXPECT_NE(tex, flat);

    // With every part off only the clear colour stays; the indicator alone draws lines.
    flags = ViewFlags{false, false, false, false};
    scene.Compile(*m, flags);
    scene.Paint(*m);
    picture = gl.image();
    EXPECT_EQ(picture.pixelColor(55, 100), QColor(Qt::black));
    flags.ViewIndicator = true;
    scene.Compile(*m, flags);
    scene.Paint(*m);
    picture = gl.image();
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        lit += picture.pixelColor(x, 100) != QColor(Qt::black);
    EXPECT_GT(lit, 20); // the X axis across the middle
    scene.Release();
}

TEST(GlimraWindow, InternetItemsAndTheWindowsOwnKeys)
{
    Viewer v;
    for (const char* id : {"mnuGlimraweb", "mnuKbart", "mnuCorvane", "mnuCvFAQ", "mnubugfix",
                           "mnuOvnet", "mnuFanzor"})
        EXPECT_NE(findAction(*v.window, id), nullptr) << id;
    EXPECT_EQ(findAction(*v.window, "mnuGlimraweb")->text(), "GLIMRA32 website");
    // Up and Down on the window itself change the distance by 0.1.
    const float zoom = v.m->ViewZoom;
    ASSERT_TRUE(pressKey(*v.window, Qt::Key_Up));
    EXPECT_FLOAT_EQ(v.m->ViewZoom, zoom + 0.1f);
    ASSERT_TRUE(pressKey(*v.window, Qt::Key_Down));
    ASSERT_TRUE(pressKey(*v.window, Qt::Key_Down));
    EXPECT_FLOAT_EQ(v.m->ViewZoom, zoom - 0.1f);
}

// What each key, as X11 delivers it, does through the shown window: the view's handler (zoom,
// turn, marks) and the window's own (distance). A key that starts or stops arriving as one of
// the handlers' keys shows here.
TEST(GlimraWindow, KeysAsX11DeliversThemReachTheViewAndTheWindow)
{
    enum class Target
    {
        View,
        Window,
    };
    enum class Marks
    {
        None,
        Current,
        All,
    };
    struct Outcome
    {
        float zoom = -15, rotX = 40, rotY = 30;
        Marks marks = Marks::None;
    };
    struct Row
    {
        const char* name;
        Target target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Outcome outcome;
    };
    constexpr auto Keypad = Qt::KeypadModifier;
    constexpr auto Shift = Qt::ShiftModifier;
    const Outcome same;
    const std::vector<Row> rows = {
        {"A", Target::View, Qt::Key_A, {}, same},
        {"N", Target::View, Qt::Key_N, {}, {.marks = Marks::Current}},
        {"Shift+N", Target::View, Qt::Key_N, Shift, {.marks = Marks::All}},
        {"Ctrl+N", Target::View, Qt::Key_N, Qt::ControlModifier, same},
        {"5", Target::View, Qt::Key_5, {}, same},
        {"F2", Target::View, Qt::Key_F2, {}, same},
        {"F12", Target::View, Qt::Key_F12, {}, same},
        {"Left", Target::View, Qt::Key_Left, {}, {.rotY = 25}},
        {"Right", Target::View, Qt::Key_Right, {}, {.rotY = 35}},
        {"Up", Target::View, Qt::Key_Up, {}, {.rotX = 35}},
        {"Down", Target::View, Qt::Key_Down, {}, {.rotX = 45}},
        {"Shift+Right", Target::View, Qt::Key_Right, Shift, {.rotY = 35}},
        // The keypad without NumLock: its arrows turn as the others do.
        {"keypad Left", Target::View, Qt::Key_Left, Keypad, {.rotY = 25}},
        {"keypad Up", Target::View, Qt::Key_Up, Keypad, {.rotX = 35}},
        {"keypad PageUp", Target::View, Qt::Key_PageUp, Keypad, {.zoom = -14}},
        // With NumLock: keypad digits, and Shift+keypad 4, 8, 3 arrive from X11 as Shift with the
        // keys' other faces (as Shift+keypad arrows do without NumLock: X11 tells them apart by
        // nothing); all keep their keypad codes and turn nothing.
        {"keypad 4", Target::View, Qt::Key_4, Keypad, same},
        {"keypad 8", Target::View, Qt::Key_8, Keypad, same},
        {"Shift+keypad 4", Target::View, Qt::Key_Left, Shift | Keypad, same},
        {"Shift+keypad 8", Target::View, Qt::Key_Up, Shift | Keypad, same},
        {"Shift+keypad 3", Target::View, Qt::Key_PageDown, Shift | Keypad, same},
        {"Return", Target::View, Qt::Key_Return, {}, same},
        {"Enter", Target::View, Qt::Key_Enter, Keypad, same},
        {"Escape", Target::View, Qt::Key_Escape, {}, same},
        {"Delete", Target::View, Qt::Key_Delete, {}, same},
        {"PageUp", Target::View, Qt::Key_PageUp, {}, {.zoom = -14}},
        {"PageDown", Target::View, Qt::Key_PageDown, {}, {.zoom = -16}},
        {"Home", Target::View, Qt::Key_Home, {}, same},
        {"window Up", Target::Window, Qt::Key_Up, {}, {.zoom = -14.9f}},
        {"window Down", Target::Window, Qt::Key_Down, {}, {.zoom = -15.1f}},
        {"window keypad Up", Target::Window, Qt::Key_Up, Keypad, {.zoom = -14.9f}},
        {"window Shift+keypad 8", Target::Window, Qt::Key_Up, Shift | Keypad, same},
        {"window keypad 2", Target::Window, Qt::Key_2, Keypad, same},
        {"window PageUp", Target::Window, Qt::Key_PageUp, {}, same},
        {"window N", Target::Window, Qt::Key_N, {}, same},
    };

    Viewer v;
    ASSERT_GT(v.m->PolygonCount, 1);
    const auto marked = [&] {
        int n = 0;
        for (int i = 0; i < v.m->PolygonCount; ++i)
            n += v.m->PolygonMarks[static_cast<std::size_t>(i)] != 0;
        if (n == 0)
            return Marks::None;
        if (n == v.m->PolygonCount)
            return Marks::All;
        return n == 1 && v.m->PolygonMarks[0] != 0 ? Marks::Current : Marks{-1};
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        v.m->ViewZoom = same.zoom;
        v.m->ViewRotX = same.rotX;
        v.m->ViewRotY = same.rotY;
        v.m->PolygonMarks.fill(0);
        v.m->MarkAllState = 0;
        v.m->CurrentPolygon = 0;
        QWidget& target = r.target == Target::View ? static_cast<QWidget&>(*v.window->XYView)
                                                   : static_cast<QWidget&>(*v.window);
        target.setFocus();
        ASSERT_TRUE(pressKey(target, r.key, r.modifiers));
        EXPECT_FLOAT_EQ(v.m->ViewZoom, r.outcome.zoom);
        EXPECT_FLOAT_EQ(v.m->ViewRotX, r.outcome.rotX);
        EXPECT_FLOAT_EQ(v.m->ViewRotY, r.outcome.rotY);
        EXPECT_EQ(marked(), r.outcome.marks);
    }
}

TEST(GlimraWindow, TheMessagePanelsPictureFollowsTheKind)
{
    Viewer v;
    v.window->ShowViewerStatus("Trouble", -1);
    EXPECT_EQ(v.status(), "Trouble");
    const QImage error = v.window->sbStatusBar->picture(5).toImage();
    EXPECT_FALSE(error.isNull());
    v.window->ShowViewerStatus("Kept", 2); // another kind leaves the picture
    EXPECT_EQ(v.window->sbStatusBar->picture(5).toImage(), error);
    v.window->ShowViewerStatus("Fine", 1);
    EXPECT_NE(v.window->sbStatusBar->picture(5).toImage(), error);
    v.window->ShowViewerStatus("", 0);
    EXPECT_TRUE(v.window->sbStatusBar->picture(5).isNull());
    EXPECT_EQ(v.status(), "");
}

namespace {
// The controls Tab reaches from the view, in order, until it comes back to the view.
std::vector<QWidget*> tabRound(GlimraWindow& w)
{
    QApplication::setActiveWindow(&w);
    w.XYView->setFocus(Qt::OtherFocusReason);
    std::vector<QWidget*> reached;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == w.XYView)
            break;
        reached.push_back(now);
    }
    return reached;
}
} // namespace

TEST(GlimraWindow, ALongMessageIsShownWholeAtTheFirstWindowSize)
{
    Viewer v;
    // The first start's window: 7950 by 7300 twips.
    v.window->resize(530, 486);
    QApplication::processEvents();
    const std::string missing = "C:\\CORVANE\\ELEMENTS\\NOSUCHMODEL.POL";
    v.window->OpenModel(missing);
    const QString text = v.status();
    ASSERT_EQ(text.toStdString(), "File " + missing + " not found.");
    platform::StatusBar& bar = *v.window->sbStatusBar;
    // Text, the error picture and the panel's padding.
    const int needed = bar.fontMetrics().horizontalAdvance(text) + 16 + 3 * 3;
    EXPECT_GE(bar.panelRect(5).width(), needed);
    EXPECT_LE(bar.panelRect(5).right(), bar.width() - 1);
}

namespace {
// One submodel of a strip of n triangles (n + 2 points): textured, or flat in one colour.
demo::PolDescription manyTriangles(int n, std::optional<std::uint16_t> flat = std::nullopt)
{
    using formats::FixUvl;
    demo::PolDescription d = sampleModel();
    demo::PolSubmodel root;
    root.parent = 255;
    for (int k = 0; k < n + 2; ++k)
        root.points.push_back({fix(k / 2), fix(k % 2), 0});
    for (int i = 0; i < n; ++i) {
        const auto first = static_cast<std::uint16_t>(i);
        demo::PolPolygon p;
        p.vertices = {first, static_cast<std::uint16_t>(first + 1),
                      static_cast<std::uint16_t>(first + 2)};
        if (flat) {
            p.colour = *flat;
        } else {
            p.texture = i % 3;
            p.uvls = {FixUvl{0, 0, 0}, FixUvl{65536, 0, 0}, FixUvl{0, 65536, 0}};
        }
        root.polygons.push_back(p);
    }
    d.submodels = {root};
    return d;
}
} // namespace

TEST(GlimraWindow, TheBrowsersPointCountsShowWholeAtTheFirstSize)
{
    // Short texture names, and the long rows of a big robot's flat polygons ("<Flat> 15 15 15").
    struct Case
    {
        const char* name;
        int polygons;
        std::optional<std::uint16_t> flat;
        bool namesCut; // the names are wider than the room the others leave them
    };
    for (const Case& c : {Case{"textured", 120, std::nullopt, false},
                          Case{"flat", 284, std::uint16_t{15 << 10 | 15 << 5 | 15}, true}}) {
        SCOPED_TRACE(c.name);
        // The first start's window: 7950 by 7300 twips.
        Viewer v(demo::writePol(manyTriangles(c.polygons, c.flat)), QSize(530, 486), true);
        ASSERT_EQ(v.window->OBList->count(), c.polygons);
        QTreeView* rows = v.window->OBList->detailsView();
        QHeaderView* header = rows->header();
        // The column holds its header and its counts, and it is in view.
        const int needed =
            std::max(header->fontMetrics().horizontalAdvance("Points"),
                     rows->fontMetrics().horizontalAdvance("3")) +
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const auto pointsWhole = [&] {
            QApplication::processEvents();
            const int left = header->sectionViewportPosition(3);
            return header->sectionSize(3) >= needed && left >= 0 &&
                   left + header->sectionSize(3) <= rows->viewport()->width();
        };
        // The list scrolls.
        EXPECT_TRUE(pointsWhole());
        EXPECT_TRUE(rows->verticalScrollBar()->isVisible());
        // Names that are cut take all the room the other columns leave.
        if (c.namesCut) {
            EXPECT_EQ(header->length(), rows->viewport()->width());
        }
        // No sideways scrolling either, once the view has laid out its columns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !rows->horizontalScrollBar()->isVisible(); },
                                    WindowWaitMs));
        const int narrowed = header->sectionSize(2);

        // Enlarged, the texture column has its room back; the list filled again keeps the fit.
        v.window->resize(1000, 800);
        EXPECT_TRUE(pointsWhole());
        EXPECT_GT(header->sectionSize(2), narrowed);
        EXPECT_GE(header->sectionSize(2), platform::twipsToPixels(1150));
        v.window->resize(530, 486);
        v.window->InitBrowser();
        EXPECT_TRUE(pointsWhole());
    }
}

TEST(GlimraWindow, TheAboutBoxHoldsTheViewersCreditsToolsAndThanks)
{
    Viewer v;
    boxes().expectWindow("About", [](QWidget* window) {
        auto* about = qobject_cast<support::About*>(window);
        EXPECT_NE(about, nullptr);
        if (!about)
            return 0;
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_FALSE(about->LabelCr[i]->text().isEmpty()) << i;
            EXPECT_FALSE(about->LabelIm[i]->text().isEmpty()) << i;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(about->LabelTo[i]->text().isEmpty()) << i;
            EXPECT_EQ(support::About::tag(about->InternetLnk[i]).rfind("https://", 0), 0u) << i;
        }
        EXPECT_EQ(about->ThanksList->count(), 4);
        // Each line is whole in its label.
        for (QLabel* line : about->LabelCr)
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
        for (QLabel* line : about->LabelTo)
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
        return 1;
    });
    ASSERT_TRUE(trigger(*v.window, "mnuHelpAbout"));
}

TEST(GlimraWindow, TabLeavesTheViewAndReachesEveryToolAndBox)
{
    Viewer v;
    const auto has = [](const std::vector<QWidget*>& reached, const QWidget* w) {
        return std::find(reached.begin(), reached.end(), w) != reached.end();
    };
    auto reached = tabRound(*v.window);
    ASSERT_FALSE(reached.empty()) << "Tab stays in the view";
    EXPECT_EQ(QApplication::focusWidget(), v.window->XYView) << "the round comes back";
    EXPECT_TRUE(has(reached, v.window->OBList->currentView()));
    for (platform::PictureButton* b : v.window->HOPIcon)
        EXPECT_TRUE(has(reached, b)) << b->objectName().toStdString();
    for (QWidget* box :
         std::initializer_list<QWidget*>{v.window->Text2, v.window->Text3, v.window->TextOPMove,
                                         v.window->TextOPRotate, v.window->TextOPScale})
        EXPECT_TRUE(has(reached, box)) << box->objectName().toStdString();
    EXPECT_FALSE(has(reached, v.window->HOMIcon[0])); // hidden until the alignment mode

    // The button Space would press shows that it has the focus.
    platform::PictureButton* right = v.window->HOPIcon[1];
    v.window->XYView->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = right->grab().toImage();
    right->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(right->hasFocus());
    EXPECT_NE(right->grab().toImage(), unfocused);

    // The view's own keys stay with the view.
    v.window->XYView->setFocus(Qt::OtherFocusReason);
    const float zoom = v.m->ViewZoom;
    QTest::keyClick(v.window->XYView, Qt::Key_PageUp);
    EXPECT_NE(v.m->ViewZoom, zoom);
    EXPECT_EQ(QApplication::focusWidget(), v.window->XYView);

    ASSERT_TRUE(trigger(*v.window, "mnuTextureAlign"));
    reached = tabRound(*v.window);
    for (platform::PictureButton* b : v.window->HOMIcon)
        EXPECT_TRUE(has(reached, b)) << b->objectName().toStdString();
    EXPECT_TRUE(has(reached, v.window->TextUV[2]));
}

TEST(GlimraWindow, EveryPanelBoxFitsThePanelAtTheFirstWindowSize)
{
    Viewer v;
    // The first-run size, 7950 by 7300 twips, leaves the panel about 290 pixels wide.
    const TwipsPlace first;
    v.window->resize(platform::twipsToPixels(first.width), platform::twipsToPixels(first.height));
    QApplication::processEvents();
    ASSERT_TRUE(trigger(*v.window, "mnuTextureAlign"));
    ASSERT_TRUE(v.window->TextUV[2]->isVisible());
    const QRect panel = v.window->XZView->rect();
    std::vector<QWidget*> parts = {v.window->Frame3, v.window->TextOPMove, v.window->TextOPRotate,
                                   v.window->TextOPScale};
    for (std::size_t i = 0; i < 3; ++i) {
        parts.push_back(v.window->TextUV[i]);
        parts.push_back(v.window->LabelUV[i]);
    }
    for (QWidget* w : parts) {
        const QRect r(w->mapTo(v.window->XZView, QPoint(0, 0)), w->size());
        EXPECT_TRUE(panel.contains(r))
            << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width()
            << "x" << r.height() << " outside " << panel.width() << "x" << panel.height();
    }
    // The range boxes and their spinners inside their frame.
    for (QWidget* w : std::initializer_list<QWidget*>{v.window->Text2, v.window->VScroll2,
                                                      v.window->Text3, v.window->VScroll3})
        EXPECT_TRUE(v.window->Frame3->rect().contains(w->geometry()))
            << w->objectName().toStdString();
}

namespace {

// The alignment window of a viewer in the corner-list mode, and its pixels by (u, v).
struct Aligned
{
    Viewer v;
    QPointer<modeldialogs::DispForm> window;

    explicit Aligned(const char* stored = nullptr)
    {
        if (stored)
            support::WriteIni(v.moduleDir, ViewerIniFile, "AlignmentDisplay", "AlignPosition",
                              stored);
        EXPECT_TRUE(trigger(*v.window, "mnuTextureAlign"));
        window = viewerAlignmentWindow(*v.window);
        if (!window)
            throw std::runtime_error("no alignment window");
        v.m->Modified = false;
    }
    ~Aligned() { delete window.data(); }
    QWidget* surface() const { return alive(window).surface(); }
    QPoint at(double u, double vv) const
    {
        return {static_cast<int>((u + 1) / 3 * surface()->width()),
                static_cast<int>((vv + 1) / 3 * surface()->height())};
    }
    QColor pixel(double u, double vv) const
    {
        return QColor(alive(window).surface()->picture().pixel(at(u, vv)));
    }
    // The leftmost pixel of the current-corner marker (radius 0.025) around u, v: the picture
    // box draws its circles on whole pixels.
    QColor markerLeft(double u, double vv) const
    {
        const auto* s = alive(window).surface();
        const double perUnit = s->width() / 3.0;
        const long cx = std::lround((u + 1) * perUnit);
        const long cy = std::lround((vv + 1) * s->height() / 3.0);
        const long r = std::max(1L, std::lround(0.025 * perUnit));
        return QColor(s->picture().pixel(static_cast<int>(cx - r), static_cast<int>(cy)));
    }
    // Mouse events delivered to the window itself, whatever lies under it on the screen.
    QPoint inWindow(double u, double vv) const { return surface()->mapTo(window, at(u, vv)); }
    void move(double u, double vv)
    {
        QTest::mouseMove(alive(window).windowHandle(), inWindow(u, vv));
    }
    void press(Qt::MouseButton b, Qt::KeyboardModifiers k, double u, double vv)
    {
        QTest::mousePress(alive(window).windowHandle(), b, k, inWindow(u, vv));
    }
    void release(Qt::MouseButton b, Qt::KeyboardModifiers k, double u, double vv)
    {
        QTest::mouseRelease(alive(window).windowHandle(), b, k, inWindow(u, vv));
    }
    void clickAt(Qt::KeyboardModifiers k, double u, double vv)
    {
        press(Qt::LeftButton, k, u, vv);
        release(Qt::LeftButton, k, u, vv);
    }
    TexCoord& corner(int c)
    {
        return v.m->ViewerPolygons[static_cast<std::size_t>(v.m->CurrentPolygon)]
            .UV[static_cast<std::size_t>(c)];
    }
};

} // namespace

namespace {

// A one-colour picture file for texture n in the viewer's TEXTURES folder; its name, or empty.
std::string writeOverride(const std::string& moduleDir, int n, QColor colour)
{
    const std::string file = TextureOverrideFile(moduleDir, n);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    if (!platform::createDirectories(moduleDir + "TEXTURES") || !picture.save(&buffer, "BMP") ||
        !platform::replaceFileAtomically(file, bmp.toStdString()))
        return {};
    return file;
}

} // namespace

TEST(ViewerAlignment, DrawsInTheViewersColoursOverTheOverridePicture)
{
    // The current polygon's texture is 1 of first texture 10: the override file TEX0011.BMP.
    Viewer probe;
    const std::string file = writeOverride(probe.moduleDir, 11, QColor(20, 40, 160));
    ASSERT_FALSE(file.empty());

    Aligned a;
    EXPECT_EQ(a.window->alignTextureShown(), 1);
    EXPECT_EQ(a.pixel(0.6, 0.4), QColor(20, 40, 160));
    EXPECT_EQ(a.pixel(-1 + 0.01, 0), QColor(255, 255, 0));
    EXPECT_EQ(a.pixel(0.5, 0), QColor(0, 255, 0)); // corner 0 to 1
    EXPECT_EQ(a.pixel(0, 0.5), QColor(255, 0, 0)); // corner 3 to 0
    // The corner list's current corner: blue.
    EXPECT_EQ(a.markerLeft(0, 0), QColor(0, 0, 255));
    // Without a picture file the built-in picture comes back.
    ASSERT_TRUE(platform::deleteFile(file));
    a.v.m->CurrentPolygon = 2; // texture 2: no override
    a.window->RefreshDisplay();
    EXPECT_EQ(a.window->alignTextureShown(), 2);
    EXPECT_NE(a.pixel(0.6, 0.4), QColor(20, 40, 160));
}

TEST(ViewerAlignment, MovesMarkThePolygonAndADragRebuildsTheViewOnRelease)
{
    Aligned a;
    auto& poly = a.v.m->ViewerPolygons[0];
    poly.Changed = false;
    // Any movement marks the polygon for the save, but changes nothing else.
    a.move(1.5, 1.5);
    EXPECT_TRUE(poly.Changed);
    EXPECT_FALSE(a.v.m->Modified);
    // A click near corner 2 chooses it in the corner list.
    a.clickAt(Qt::NoModifier, 0.98, 1.02);
    EXPECT_EQ(a.v.m->CurrentCorner, 2);
    EXPECT_EQ(a.v.m->BrowserRow, 3);
    EXPECT_EQ(a.v.window->OBList->selectedRow(), 2);

    a.press(Qt::RightButton, Qt::ShiftModifier, 0.5, 0.5);
    a.move(1.0, 0.5);
    EXPECT_NEAR(a.corner(0).U, 0.5, 0.01);
    EXPECT_NEAR(a.corner(2).U, 1.5, 0.01);
    EXPECT_TRUE(a.v.m->Modified); // at once, before the release
    // The click refreshed nothing, and the browser waits for the release: corner 0's U.
    EXPECT_EQ(a.v.window->TextUV[0]->text(), "0.00");
    a.release(Qt::RightButton, Qt::ShiftModifier, 1.0, 0.5);
    EXPECT_EQ(a.v.window->TextUV[0]->text(), "1.50"); // the current corner 2
}

TEST(ViewerAlignment, AFlatPolygonsCoordinatesAreNoUnsavedChange)
{
    Aligned a;
    a.v.m->CurrentPolygon = 1; // the flat triangle
    a.clickAt(Qt::ShiftModifier, 0, 0);
    a.move(0.5, 0.5);
    a.clickAt(Qt::NoModifier, 0.5, 0.5);
    EXPECT_NEAR(a.corner(a.window->drag().pickedCorner()).U, 0.5, 0.01);
    EXPECT_FALSE(a.v.m->Modified);
}

TEST(ViewerAlignment, ToolsRedrawItAndClosingStoresItsPlace)
{
    Aligned a("x,2000,1,1");
    // A bad left falls back to the viewer's 6300; the stored top is taken.
    EXPECT_EQ(a.window->pos(), QPoint(420, 2000 / 15));
    EXPECT_EQ(a.pixel(0.5, 0), QColor(0, 255, 0));
    a.v.window->TextOPMove->setText("0.5");
    ASSERT_TRUE(click(*a.v.window, "HOPIcon(3)")); // down
    EXPECT_NE(a.pixel(0.5, 0), QColor(0, 255, 0));
    EXPECT_EQ(a.pixel(0.5, 0.5), QColor(0, 255, 0));

    a.window->move(60, 90);
    a.window->close();
    const auto stored =
        support::ReadIni(a.v.moduleDir, ViewerIniFile, "AlignmentDisplay", "AlignPosition");
    EXPECT_EQ(stored.substr(0, stored.find(',', stored.find(',') + 1)), "900,1350");
    EXPECT_FALSE(a.v.m->AlignWindowOpen);
    EXPECT_EQ(a.v.m->BrowserMode, 1);
    EXPECT_EQ(a.v.window->OBList->count(), 4);
}

TEST(ViewerAlignment, ANewFirstTextureShowsItsPictureAtOnce)
{
    // Polygon 0 has texture 1 of first texture 10; from first texture 11 on it is texture 12.
    Aligned a;
    ASSERT_FALSE(writeOverride(a.v.moduleDir, 12, QColor(160, 40, 20)).empty());
    EXPECT_NE(a.pixel(0.6, 0.4), QColor(160, 40, 20));
    a.v.window->Text2->setText("11");
    QTest::keyClick(a.v.window->Text2, Qt::Key_Return);
    ASSERT_EQ(a.v.m->FirstTexture, 11);
    EXPECT_EQ(a.window->alignTextureShown(), 1);
    EXPECT_EQ(a.pixel(0.6, 0.4), QColor(160, 40, 20));
}

TEST(ViewerAlignment, FileOpenShowsTheNewModelsPolygonAtOnce)
{
    Aligned a;
    EXPECT_EQ(a.window->alignTextureShown(), 1);
    EXPECT_EQ(a.pixel(0.5, 0), QColor(0, 255, 0)); // polygon 0's edge from corner 0 to 1
    // The next model's polygon 0 has texture 2 and lies half a picture lower.
    demo::PolDescription next = sampleModel();
    auto& quad = next.submodels[0].polygons[0];
    quad.texture = 2;
    for (auto& uvl : quad.uvls)
        uvl.v += fix(0.5);
    const std::string path = writeModelFile("next.pol", demo::writePol(next));
    boxes().expectOpen("", path);
    ASSERT_TRUE(trigger(*a.v.window, "mnuFileOpen"));
    ASSERT_EQ(a.v.m->ModelFileName, path);
    EXPECT_EQ(a.window->alignTextureShown(), 2);
    EXPECT_NE(a.pixel(0.5, 0), QColor(0, 255, 0));
    EXPECT_EQ(a.pixel(0.5, 0.5), QColor(0, 255, 0));
}
