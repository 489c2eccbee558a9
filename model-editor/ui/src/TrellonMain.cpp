#include "corvane/trellon/ui/TrellonMain.h"

#include "corvane/model/PolFile.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/trellon/ui/BrowserWindow.h"
#include "corvane/trellon/ui/EditorSplash.h"
#include "corvane/trellon/ui/SurfacePanel.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QCoreApplication>

namespace corvane::trellon::ui {

TrellonRun::TrellonRun() = default;
TrellonRun::~TrellonRun()
{
    delete splash.data();
}

void setIdentity(support::SupportContext& ctx)
{
    auto& v = ctx.lib;
    v.ModuleKey = "TRELLON32";
    v.ProgramTitle = "TRELLON32";
    v.VersionText = std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) +
                    " Beta 06 (Build " + std::to_string(Revision) + ")";
    v.BuildDate = "07/05/98";
}

void showSplash(TrellonRun& run)
{
    auto* splash = new frmSplash1();
    splash->setAttribute(Qt::WA_DeleteOnClose);
    run.splash = splash;
    splash->load(run.state->support);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
}

void closeSplash(TrellonRun& run)
{
    if (run.splash)
        run.splash->close();
}

void ShowAssistantPage(ZoltMainForm& form, int page)
{
    auto& s = form.state();
    s.AssistantStep = page;
    while (s.AssistantStep != 0) {
        if (s.AssistantStep < 1 || s.AssistantStep > 3)
            support::FatalError(form.ctx(),
                                {"xxx", "Internal Error", "Invalid Assistent-Screen requested."});
        form.seams.showAssistantPage(form, s.AssistantStep);
    }
}

void EditorStartup(TrellonRun& run, const std::string& commandLine)
{
    auto& form = *run.window;
    auto& s = *run.state;
    auto& m = s.m;
    auto& ctx = s.support;
    setIdentity(ctx);
    ctx.errorBoxLoad = [&ctx](support::KobalEMsg& box) { loadEditorErrorBox(ctx, box); };
    showSplash(run);
    support::InitKobal(ctx);
    support::init_descent(ctx);
    const auto& v = ctx.lib;
    const auto ini = [&v](std::string_view section, std::string_view key) {
        return support::ReadIni(v.ModuleDir, IniFile, section, key);
    };
    const auto configured = ini("General", "Configured");
    const auto first = firstRunDecision(configured);
    if (first.runAssistant) {
        closeSplash(run);
        ShowAssistantPage(form, 1);
    }
    if (first.closeSplashEarly) {
        closeSplash(run);
        ShowAssistantPage(form, 0);
    }
    support::Breathe();
    s.TextBoxFocused = false;
    s.BrowserFilling = true;
    s.ViewZoomFactor = 1.2f;
    s.ViewMoveFactor = 0.2f;

    s.settings = readEditorSettings(ini);
    m.ViewOrient = s.settings.ViewOrient;
    m.CrossMarked = s.settings.CrossMarked;
    s.InterfaceMode = s.settings.InterfaceMode;
    s.MoveRatePosition = s.settings.MoveRatePosition;
    s.PmoveMode = s.settings.PmoveMode;
    m.PreviewLinkMode = static_cast<std::int16_t>(s.settings.PreviewLinkMode);
    m.PasteOffsetX = 0;
    m.PasteOffsetY = 0;
    m.PasteOffsetZ = 0.1;

    // The texture names and pictures are the current installation's, from the suite's cache.
    s.textures = support::ensureGameTextures(support::gameTextureCacheRoot(), v.DescDir);
    if (!model::LoadTextureNames(
            m.TextureNames,
            support::textureListFile(s.textures, support::AddBackslashOld(v.ModuleDir))))
        support::FatalError(ctx, {std::string(model::TextureListErrorCode),
                                  std::string(model::TextureListErrorHeader),
                                  std::string(model::TextureListErrorMessage)});
    model::NewModel(m);
    support::Breathe();
    // The preview finds the file its command line names when it starts.
    (void)model::WritePolFile(m, EmbeddedPreviewFile);
    form.preview().start(form.previewHandle());
    form.UpdatePreview();
    support::Breathe();

    m.ViewColors = model::DefaultViewColors;
    s.ScaleSaved = false;

    std::string path = commandLine;
    support::TrimAllBlanks(path);
    if (path.empty())
        return;
    const auto read = model::ReadPolFile(m, path);
    if (!read.ok()) {
        model::ForgetUnreadModel(m);
        form.ShowStatus(read.error(), model::StatusError);
    } else {
        form.setFileCaption();
        form.UpdatePreview();
        form.ShowStatus("Successfully opened file.", model::StatusOk);
    }
}

void Main(TrellonRun& run, const std::string& commandLine, std::unique_ptr<PreviewPort> preview)
{
    run.window = std::make_unique<ZoltMainForm>(*run.state, std::move(preview));
    // Owned by the window: it rebuilds the browser from then on.
    new BrowserWindow(*run.window);
    new SurfacePanel(*run.window);
    run.state->FormLoading = true;
    EditorStartup(run, commandLine);
    run.window->load();
    closeSplash(run);
    run.window->show();
    run.window->ReFocusView();
}

} // namespace corvane::trellon::ui
