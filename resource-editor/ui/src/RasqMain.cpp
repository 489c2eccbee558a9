/*
 * Runs the start-up from the version texts to the visible main window, reporting progress on a
 * splash window. StartupChecks initialises the support library and reads the settings before the
 * block table, the picture cache and the window are built from them. What has to outlive Main is
 * stored in the RasqRun, while the splash is local. Another running instance, a damaged block
 * table or a missing blank model ends the start.
 */
#include "corvane/rasq/ui/RasqMain.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/SingleInstance.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/PictureCache.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/FrmSplash1.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

#include <QApplication>
#include <QLabel>

namespace corvane::rasq::ui {

namespace {

constexpr int MajorVersion = 1;
constexpr int MinorVersion = 0;
constexpr int Revision = 6;

// An unexpected failure of the start-up: the box names the failure and the program ends.
[[noreturn]] void startupFailure(const support::SupportContext& ctx, int number,
                                 const std::string& component, const std::string& description)
{
    platform::MsgBox("Error # " + std::to_string(number) + " in " + component + "\n" + description,
                     platform::vbOKOnly, "Error");
    // The function is marked noreturn, so callers carry on without a return of their own and rely
    // on EndProgram not coming back.
    support::EndProgram(ctx, 1);
}

} // namespace

// Constructor and destructor are defaulted here, where the types behind the unique_ptr members are
// complete.
RasqRun::RasqRun() = default;
RasqRun::~RasqRun() = default;

void setIdentity(support::LibraryValues& v)
{
    v.ModuleKey = "RASQED32";
    v.ProgramTitle = "ZIVERIVE32";
    // With the constants above this gives "1.0 Beta 06c (Build 6)"; the window's load() puts a V
    // in front of it for the status bar.
    v.VersionText = std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) +
                    " Beta 06c (Build " + std::to_string(Revision) + ")";
    v.BuildDate = "11/05/98";
}

// seams.MarkConfigured is called without a test, so it must be set; Main fills it in beforehand.
void StartupChecks(RasqProgram& program, const std::function<void(const std::string&)>& status,
                   StartupSeams& seams)
{
    auto& ctx = program.context;
    status("Starting Kobal");
    support::InitKobal(ctx);
    // Main builds the program with an empty data directory, so the engine gets the real one here,
    // after InitKobal and before the block table is loaded.
    program.state().DataDir = ctx.lib.DataDir;
    status("Starting Descent-Support");
    support::init_descent(ctx);
    program.state().NumBlocks = 0;
    const auto& v = ctx.lib;
    const auto hmel = support::ReadIni(v.KobalDir, "descent.ini", "Directories", "HMEL");
    const auto templates =
        support::ReadIni(v.KobalDir, "descent.ini", "Directories", "HMELTemplate");
    const auto configured = support::ReadIni(v.KobalDir, "descent.ini", "Configured", "RASQED32");
    status("Starting First-Time-Start Check");
    // The two directories and the configured mark together decide whether the first-run pages are
    // needed and whether they begin at page 1 or page 2.
    switch (firstRunDecision(hmel, templates, configured)) {
    case FirstRun::None:
        break;
    case FirstRun::FromPage2:
        seams.MarkConfigured(2);
        break;
    case FirstRun::FromPage1:
        seams.MarkConfigured(1);
        support::Breathe();
        break;
    }
    status("Starting Pathling help");
    // This flag and the next are just remembered here. Main acts on them at its end, and a file
    // opened from the command line clears WelcomeAtStart before that.
    program.PathlingAtStart =
        startFlag(support::ReadIni(v.ModuleDir, "rasqed32.ini", "Startup", "StartPathling"));
    status("Starting Welcome assistent");
    program.WelcomeAtStart =
        startFlag(support::ReadIni(v.ModuleDir, "rasqed32.ini", "Startup", "StartWelcome"));
    // Any value other than exactly "1" resets the preview settings.
    if (support::ReadIni(v.KobalDir, "kobal.ini", "QUIB", "Configured") != "1")
        support::ResetPreviewSettings(ctx);
}

void Main(RasqRun& run, const std::vector<std::string>& arguments, StartupSeams seams)
{
    auto& ctx = run.support;
    // Calling an empty std::function throws, so both hooks get a stand-by and the later calls need
    // no test.
    if (!seams.MarkConfigured)
        seams.MarkConfigured = [&ctx](int) { support::NotImplemented(ctx); };
    if (!seams.showPathling)
        seams.showPathling = [](RasqMainForm&) {};
    setIdentity(ctx.lib);
    // The lock is stored in run and not in a local, so it is held after Main returns.
    run.lock = std::make_unique<platform::SingleInstance>("RASQED32");
    if (run.lock->anotherIsRunning())
        support::FatalError(
            ctx, {"", "Already running", "There is already an instance of ZIVERIVE32 running."});

    auto splash = std::make_unique<support::frmSplash1>("ZEZAZUDA");
    splash->load(ctx);
    splash->show();
    splash->repaint();
    // The work that follows does not return to an event loop, so the splash is drawn now; the
    // status lambda repaints its label for the same reason.
    QCoreApplication::processEvents();
    const auto status = [&splash](const std::string& text) {
        splash->setStatus(text);
        splash->LabelStatus->repaint();
    };
    run.reporter = std::make_unique<LibraryReporter>(ctx);
    // The block kinds' status lines come from the engine while it builds the table.
    run.reporter->statusLine = status;
    run.program = std::make_unique<RasqProgram>(ctx, *run.reporter, std::string());
    auto& program = *run.program;
    // This has to come before initBlockTypesChecked, which depends on the DataDir set there.
    StartupChecks(program, status, seams);
    if (!initBlockTypesChecked(program.state()))
        startupFailure(ctx, 53, "RASQED32",
                       "File not found or damaged: " + program.state().DataDir + "ham.lst");
    // The installation's own element pictures, made once per installation.
    {
        // The window's constructor opens its pictures from this same cache directory, so the cache
        // is built first.
        const auto& v = ctx.lib;
        buildPictureCache(pictureCacheDir(v.KobalDir, v.DescDir, v.DescData), v.DescDir, v.DataDir);
    }
    status("Starting Pathling help");
    // The table is emptied before the window loads, because load() may already enter a file from
    // the command line.
    program.state().FileCount = 0;
    program.state().CurrentFile = 0;
    status("Starting User Interface");
    run.window = std::make_unique<RasqMainForm>(program, arguments);
    auto& window = *run.window;
    window.load();
    status("Starting Rendered View");
    // The blank model is copied into place before StartPreview, so the file is there when the
    // preview starts.
    const auto blank = ctx.lib.ModuleDir + "DATA\\blank.pol";
    if (!platform::copyFile(blank, "c:\\temppol4.pol", true))
        startupFailure(ctx, 53, "RASQED32", "File not found: " + blank);
    support::StartPreview(ctx, window.previewHandle());
    // The reporter's copy of the lambda refers to the local splash pointer, so it is dropped
    // before the splash is destroyed; a later status line would otherwise reach through a null
    // pointer.
    run.reporter->statusLine = {};
    splash->close();
    splash.reset();
    if (program.WelcomeAtStart)
        window.Assistent(1);
    window.show();
    if (program.PathlingAtStart)
        seams.showPathling(window);
}

} // namespace corvane::rasq::ui
