// glimra32's start on a sandbox laid out by set-up with the demo installation: the shared splash
// in the viewer's design, the editing programs' error box, the first-run defaults, and start-up
// holds that never stop the event loop.
#include "ViewerTestSupport.h"

#include "corvane/glimra/GlimraMain.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/support/EditorSplash.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"
#include "corvane/testing/SuiteSandbox.h"
#include "corvane/testing/UiTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace corvane;
using namespace corvane::glimra;
using corvane::testing::alive;

namespace {

constexpr const char* ModuleDir = "C:\\CORVANE\\GLIMRA32\\";

// Thrown in place of ending the process, so that a program end unwinds out of StartGlimra and the
// test can go on to check what was left behind.
struct ProgramEnded : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Gives each test a freshly installed suite and starts the viewer on demand through run. Tests
// write their settings and register the expected boxes before calling run, because the start reads
// the settings and opens the first-run pages before it returns.
class GlimraStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test starts on a
        // half-installed suite.
        ASSERT_TRUE(corvane::testing::installSuite().ok);
        ctx.programEnd = [](int code) {
            throw ProgramEnded("program ended with " + std::to_string(code));
        };
    }
    void TearDown() override
    {
        if (start.window) {
            // Cleared so that taking the window down cannot ask about unsaved changes.
            model->Modified = false;
            start.window->hide();
        }
        // A splash that has closed has already deleted itself; the pointer is then null and delete
        // does nothing.
        delete start.splash.data();
    }
    void run(const std::string& commandLine, int hold)
    {
        // If the start throws, the assignment does not happen and start keeps its empty window,
        // which the cancel test relies on.
        start = StartGlimra(ctx, *model, commandLine, hold);
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so start goes first, while the context and the model
    // it was started with still exist.
    support::SupportContext ctx;
    std::unique_ptr<ViewerModel> model = std::make_unique<ViewerModel>();
    GlimraStart start;
};

} // namespace

TEST_F(GlimraStartup, AConfiguredViewerOpensTheCommandLineModelAndClosesItsSplash)
{
    support::WriteIni(ModuleDir, ViewerIniFile, "General", "Configured", "1");
    const auto path = test::writeModelFile("start.pol", demo::writePol(test::sampleModel()));
    // The blanks around the path must not become part of the file name.
    run("  " + path + " ", 0);
    ASSERT_TRUE(start.window);
    EXPECT_TRUE(start.window->isVisible());
    EXPECT_FALSE(start.splash);
    EXPECT_EQ(start.window->sbStatusBar->text(5), "Successfully opened file.");
    EXPECT_EQ(model->PolygonCount, 4);
    EXPECT_EQ(ctx.lib.VersionText, "1.0 Beta 01 (Build 12)");
}

TEST_F(GlimraStartup, AFreshInstallationStartsWithTheFirstRunDefaults)
{
    // An emptied Configured entry counts as not configured, so the first-run pages open; the
    // emptied position shows below that the default is really written.
    support::WriteIni(ModuleDir, ViewerIniFile, "General", "Configured", "");
    support::WriteIni(ModuleDir, ViewerIniFile, "Positions", "MainPosition", "");
    // Both pages must be expected before run, as they open inside StartGlimra.
    corvane::testing::boxes().expectWindow("ZoltInit1", [](QWidget* page) {
        corvane::testing::click(*page, "ButtonNext");
        return 1;
    });
    corvane::testing::boxes().expectWindow("ZoltInit3", [](QWidget* page) {
        corvane::testing::click(*page, "ButtonNext"); // Finish
        return 1;
    });
    run("", 0);
    ASSERT_TRUE(start.window);
    EXPECT_TRUE(ViewerConfigured(ctx.lib.ModuleDir));
    // Left, top, width and height in twips: at 15 twips a pixel, 7950 by 7300 is a window of 530
    // by 486 pixels.
    EXPECT_EQ(support::ReadIni(ctx.lib.ModuleDir, ViewerIniFile, "Positions", "MainPosition"),
              "1000,1000,7950,7300");
    EXPECT_EQ(model->PolygonCount, 0);
    EXPECT_FALSE(start.splash);
}

TEST_F(GlimraStartup, TheSplashHoldAfterTheStartDoesNotStopTheEventLoop)
{
    support::WriteIni(ModuleDir, ViewerIniFile, "General", "Configured", "1");
    // A hold far longer than any test: StartGlimra returns at once with the window shown and
    // the splash still up over it, closed later by its timer (or here by a key).
    run("", 10 * 60 * 1000);
    ASSERT_TRUE(start.window);
    EXPECT_TRUE(start.window->isVisible());
    ASSERT_TRUE(start.splash);
    auto& splash = alive(start.splash);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.lblProductName[0]->text(), "GLIMRA");
    EXPECT_EQ(splash.lblVersion->text(), "Version 1.0 Beta 01 (Build 12)");
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    splash.close();
    // Lets the event loop carry out the deletion before the pointer is checked.
    QApplication::processEvents();
    EXPECT_FALSE(start.splash); // deleted on close
}

TEST_F(GlimraStartup, TheViewersErrorBoxShowsItsHeaderAfterABlankInTahoma)
{
    support::WriteIni(ModuleDir, ViewerIniFile, "General", "Configured", "1");
    run("", 0);
    ASSERT_TRUE(ctx.errorBoxLoad);
    ctx.lib.ErrHeader = "Header";
    support::KobalEMsg box;
    // Calls the hook the start has set on a box that is never shown, so only the header text and
    // font it fills in are checked.
    ctx.errorBoxLoad(box);
    EXPECT_EQ(box.ErrorHeader->text(), " Header");
    EXPECT_EQ(box.ErrorHeader->font().family(), "Tahoma");
}

TEST_F(GlimraStartup, CancelOnEitherPageEndsTheProgramWithNothingWrittenAndThePagesComeAgain)
{
    support::WriteIni(ModuleDir, ViewerIniFile, "General", "Configured", "");
    const std::string kobalDir = "C:\\CORVANE\\";
    // Read before the loop, so that both rounds are compared with the directory set-up stored.
    const std::string hmelBefore = support::ReadIni(kobalDir, "descent.ini", "Directories", "HMEL");
    for (const char* cancelled : {"ZoltInit1", "ZoltInit3"}) {
        support::WriteIni(ModuleDir, ViewerIniFile, "Positions", "MainPosition", "");
        // The second round has to pass the first page with Next to reach the page it cancels. That
        // the first page comes up again also shows that the earlier cancel left the viewer
        // unconfigured.
        if (std::string(cancelled) == "ZoltInit3") {
            corvane::testing::boxes().expectWindow("ZoltInit1", [](QWidget* page) {
                corvane::testing::click(*page, "ButtonNext");
                return 1;
            });
        }
        corvane::testing::boxes().expectWindow(cancelled, [](QWidget* page) {
            // The directory page's box holds a changed directory that must not be stored.
            if (auto* dir = page->findChild<QLineEdit*>("DirHMEL"))
                dir->setText("C:\\ELSEWHERE");
            corvane::testing::click(*page, "Command3");
            return 0;
        });
        // The abort message follows the cancelled page and comes before the program ends, so it is
        // expected after the page and before run.
        corvane::testing::boxes().expectWindow("KobalEMsg", [](QWidget* w) {
            auto* box = qobject_cast<support::KobalEMsg*>(w);
            EXPECT_TRUE(box && box->ErrorHeader->text().contains("Abort"));
            EXPECT_TRUE(box &&
                        box->ErrorMessage->toPlainText() == "Main Configuration was aborted.");
            return 1;
        });
        EXPECT_THROW(run("", 0), ProgramEnded) << cancelled;
        EXPECT_FALSE(start.window) << cancelled;
        EXPECT_FALSE(ViewerConfigured(ModuleDir)) << cancelled;
        EXPECT_EQ(support::ReadIni(ModuleDir, ViewerIniFile, "Positions", "MainPosition"), "")
            << cancelled;
        // The suite's shared descent.ini must keep its HMEL directory although another one was
        // typed.
        EXPECT_EQ(support::ReadIni(kobalDir, "descent.ini", "Directories", "HMEL"), hmelBefore)
            << cancelled;
    }
}
