// The editor's start on the demo installation: the command-line model, the preview started with
// the window as its owner and pushed, the settings of trellon32.ini in the window, the views'
// arrangement, and the fatal and error boxes of the start-up.
#include "EditorFixture.h"

#include "corvane/model/PolFile.h"
#include "corvane/modeldialogs/FirstRun.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/preview/PolReader.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/trellon/ui/EditorSplash.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;

namespace {

std::string label(ZoltMainForm& f, const char* name)
{
    return corvane::testing::findControl<QLabel>(f, name)->text().toStdString();
}

} // namespace

TEST_F(EditorTest, StartsWithTheCommandLineModelPushedToItsPreview)
{
    start(std::string("  ") + DemoRobot + " ");
    EXPECT_EQ(status(), "Successfully opened file.");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgOK));
    EXPECT_EQ(m().ModelFileName, DemoRobot);
    EXPECT_GT(m().PolygonCount, 0);
    EXPECT_FALSE(m().Modified);
    EXPECT_EQ(form().windowTitle().toStdString(),
              "Corvane TRELLON32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]");
    // The preview was started with the window's handle as its owner and told to reload.
    ASSERT_EQ(preview.starts.size(), 1u);
    EXPECT_EQ(preview.starts[0], form().previewHandle());
    EXPECT_GE(preview.count(PreviewReload), 2);
    // The exchange file holds the robot, as quib reads it.
    std::string bytes;
    ASSERT_TRUE(preview::readWindowsFile(EmbeddedPreviewFile, bytes));
    preview::QuibState quib;
    const auto outcome = preview::readPolBytes(
        quib, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_EQ(outcome.kind, preview::ReadOutcome::Ok) << outcome.message;
    EXPECT_EQ(quib.ModelLoaded, 1);
    EXPECT_EQ(form().MainStatus->text(3).toStdString(), "V1.0 Beta 06 (Build 15)");
    EXPECT_TRUE(form().isVisible());
}

TEST_F(EditorTest, AnUnreadableCommandLineModelLeavesACleanNewModel)
{
    corvane::testing::writeFile(corvane::testing::driveC() / "BROKEN.POL", "HMEL\x01");
    start("C:\\BROKEN.POL");
    EXPECT_EQ(status(), "General read error.");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(m().PointCount, 1);
    EXPECT_EQ(m().PolygonCount, 0);
    EXPECT_FALSE(m().Modified);
    EXPECT_EQ(form().windowTitle().toStdString(), "Corvane TRELLON32");
}

TEST_F(EditorTest, AMissingCommandLineModelSaysSoAndSavesNothingOverIt)
{
    start("C:\\NOPE.POL");
    EXPECT_EQ(status(), "File C:\\NOPE.POL not found.");
    EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(m().PointCount, 1);
}

TEST_F(EditorTest, NoCommandLineShowsNoMessage)
{
    start();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(m().ModelFileName.empty());
    EXPECT_EQ(m().PointCount, 1);
}

TEST_F(EditorTest, SettingsReachTheWindowAndTheModel)
{
    setIni("Options", "MoveRate", "3");
    setIni("Options", "ViewOrient", "yes");
    setIni("Options", "CrossMarked", "1");
    setIni("Display", "IsoMode", "2");
    setIni("Display", "splitterh", "3000");
    setIni("Display", "splitterv", "9000");
    setIni("Grid and Snap", "XYGrid", "5");
    setIni("Grid and Snap", "XYSnap", "12");
    start();
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.01f);
    EXPECT_FALSE(m().ViewOrient);
    EXPECT_TRUE(m().CrossMarked);
    EXPECT_EQ(m().PreviewLinkMode, 2);
    EXPECT_FLOAT_EQ(m().XYGridValue, 0.5f);
    EXPECT_FLOAT_EQ(m().XYSnapValue, 0.001f); // out of the table: index 0
    EXPECT_DOUBLE_EQ(m().PasteOffsetZ, 0.1);
    // The status labels show the XY view's grid and snap.
    EXPECT_EQ(label(form(), "CoordinateGrid"), "0.50");
    EXPECT_EQ(label(form(), "CoordinateSnap"), "0.001");
}

TEST_F(EditorTest, SingleViewShowsOnlyTheXYView)
{
    start();
    EXPECT_EQ(m().CurrentView, 0);
    EXPECT_TRUE(form().ViewBox[0]->isVisible());
    for (int v = 1; v < 4; ++v)
        EXPECT_FALSE(form().ViewBox[static_cast<std::size_t>(v)]->isVisible()) << v;
    // The XY box fills the view area and its origin is at its centre.
    const auto r = singleSize(form().measures(), form().layout);
    EXPECT_EQ(form().ViewBox[0]->geometry(), platform::toPixels(r));
    EXPECT_DOUBLE_EQ(form().ViewBox[0]->scaleLeft(), -form().ViewBox[0]->scaleWidth() / 2);
    EXPECT_DOUBLE_EQ(form().ViewBox[0]->scaleTop(), -form().ViewBox[0]->scaleHeight() / 2);
}

TEST_F(EditorTest, QuadViewEndsWithTheXYViewCurrent)
{
    setIni("Interface", "InterfaceMode", "1");
    start();
    EXPECT_EQ(m().CurrentView, 0);
    EXPECT_EQ(form().state().CurrentViewName, "XY View (back)");
    EXPECT_EQ(label(form(), "LabelView"), "XY View (back)");
    EXPECT_EQ(label(form(), "LabelCoordinate1"), "X");
    EXPECT_EQ(label(form(), "LabelCoordinate2"), "Y");
    for (auto* box : form().ViewBox)
        EXPECT_TRUE(box->isVisible());
    const auto quad = quadLayout(form().measures(), form().layout, false);
    for (std::size_t v = 0; v < 4; ++v)
        EXPECT_EQ(form().ViewBox[v]->geometry(), platform::toPixels(quad[v])) << v;
}

TEST_F(EditorTest, TheEditorsErrorBoxShowsItsHeaderAfterABlankInTahoma)
{
    start();
    bool seen = false;
    boxes().expectWindow("KobalEMsg", [&seen](QWidget* w) {
        auto* box = qobject_cast<support::KobalEMsg*>(w);
        EXPECT_TRUE(box);
        if (box) {
            EXPECT_EQ(box->ErrorHeader->text().toStdString(), " Internal error");
            EXPECT_EQ(box->ErrorMessage->toPlainText().toStdString(), "Unknown view type '7'.");
            EXPECT_EQ(box->ErrorHeader->font().family().toStdString(), "Tahoma");
            EXPECT_EQ(box->ButtonOK->font().family().toStdString(), "Tahoma");
            seen = true;
        }
        return 1;
    });
    const auto name = form().state().CurrentViewName;
    form().ViewType(7);
    EXPECT_TRUE(seen);
    // Nothing else changed.
    EXPECT_EQ(form().state().CurrentViewName, name);
    EXPECT_EQ(m().CurrentView, 0);
}

TEST_F(EditorTest, AMissingTextureListEndsTheStart)
{
    support::KillIfExists("C:\\CORVANE\\TRELLON32\\data\\textures.lst");
    boxes().expectWindow("KobalEMsg", [](QWidget* w) {
        auto* box = qobject_cast<support::KobalEMsg*>(w);
        EXPECT_TRUE(box && box->ErrorMessage->toPlainText().toStdString() ==
                               "Data files not found. Reinstall the module.");
        return 1;
    });
    EXPECT_THROW(start(), ProgramEnded);
}

TEST_F(EditorTest, AnUnconfiguredEditorRunsTheFirstRunPagesBeforeReadingItsSettings)
{
    setIni("General", "Configured", "");
    run.window.reset();
    std::vector<int> pages;
    // The pages come with their own issue; here they are scripted: page 1 writes a setting and
    // goes on to page 3, which ends the assistant.
    run.state->support.programEnd = [](int code) {
        throw ProgramEnded("program ended with " + std::to_string(code));
    };
    run.window =
        std::make_unique<ZoltMainForm>(*run.state, std::make_unique<RecordingPreview>(preview));
    run.window->seams.showAssistantPage = [&pages](ZoltMainForm& f, int page) {
        pages.push_back(page);
        if (page == 1) {
            setIni("Options", "MoveRate", "9");
            f.state().AssistantStep = 3;
        } else {
            f.state().AssistantStep = 0;
        }
    };
    EditorStartup(run, "");
    EXPECT_EQ(pages, (std::vector<int>{1, 3}));
    EXPECT_EQ(run.state->MoveRatePosition, 9);
    EXPECT_FALSE(run.splash); // closed before the first page
}

TEST_F(EditorTest, AnAssistantPageOutsideOneToThreeEndsTheProgram)
{
    run.state->support.programEnd = [](int code) {
        throw ProgramEnded("program ended with " + std::to_string(code));
    };
    run.window =
        std::make_unique<ZoltMainForm>(*run.state, std::make_unique<RecordingPreview>(preview));
    boxes().expectWindow("KobalEMsg", [](QWidget* w) {
        auto* box = qobject_cast<support::KobalEMsg*>(w);
        EXPECT_TRUE(box && box->ErrorMessage->toPlainText().toStdString() ==
                               "Invalid Assistent-Screen requested.");
        return 1;
    });
    EXPECT_THROW(ShowAssistantPage(*run.window, 4), ProgramEnded);
}

TEST_F(EditorTest, TheFirstRunPagesNameTheMenuThatHoldsTheOptions)
{
    start();
    const auto program = modeldialogs::trellonFirstRun({});
    int step = 2;
    modeldialogs::ZoltInit2 modes(run.state->support, program, step);
    for (const std::string& text : {modes.Label1->text().toStdString(), program.directoryText}) {
        SCOPED_TRACE(text);
        const QRegularExpressionMatch menu =
            QRegularExpression(R"(of the (\w+) menu)").match(QString::fromStdString(text));
        ASSERT_TRUE(menu.hasMatch());
        const QString named = menu.captured(1);
        bool found = false;
        for (const auto* action : form().menuBar()->actions()) {
            if (!action->menu() || action->text().remove('&') != named)
                continue;
            for (const auto* item : action->menu()->actions())
                found = found || item->text().remove('&').startsWith("Options");
        }
        EXPECT_TRUE(found) << "no \"Options\" item in a menu \"" << named.toStdString() << "\"";
    }
}
