#include "corvane/glimra/GlimraMain.h"

#include "corvane/glimra/ViewerSettings.h"
#include "corvane/model/ModelTables.h"
#include "corvane/modeldialogs/FirstRun.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/SupportContext.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace corvane::glimra {

namespace {

// A pause that keeps handling events, so that the splash repaints and answers its key and press.
void holdHandlingEvents(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void closeSplash(GlimraStart& start)
{
    if (start.splash)
        start.splash->close();
}

} // namespace

void setIdentity(support::SupportContext& ctx)
{
    auto& lib = ctx.lib;
    lib.ModuleKey = "GLIMRA32";
    lib.ProgramTitle = "GLIMRA32";
    lib.VersionText = "1.0 Beta 01 (Build 12)";
    lib.BuildDate = "11/04/98";
    ctx.errorBoxLoad = [&ctx](support::KobalEMsg& box) { support::loadEditorErrorBox(ctx, box); };
}

GlimraStart StartGlimra(support::SupportContext& ctx, ViewerModel& model,
                        const std::string& commandLine, int splashHoldMs)
{
    GlimraStart start;
    auto& lib = ctx.lib;
    setIdentity(ctx);

    auto* splash = new support::EditorSplash(support::texturingViewerSplashDesign());
    splash->setAttribute(Qt::WA_DeleteOnClose);
    start.splash = splash;
    splash->load(ctx);
    splash->show();
    splash->repaint();
    for (int i = 0; i < 100; ++i)
        support::Breathe();
    support::InitKobal(ctx);
    support::init_descent(ctx);

    if (!ViewerConfigured(lib.ModuleDir)) {
        holdHandlingEvents(splashHoldMs);
        closeSplash(start);
        // The first-run pages: welcome, then the directory page, whose Finish writes the
        // defaults.
        const auto pages = modeldialogs::glimraFirstRun(WriteViewerDefaults);
        for (int step = 1; step != 0;)
            modeldialogs::ShowFirstRunPage(ctx, pages, step);
    }

    GlimraSettings settings;
    settings.moduleDir = lib.ModuleDir;
    settings.kobalDir = lib.KobalDir;
    settings.textures = support::ensureGameTextures(support::gameTextureCacheRoot(), lib.DescDir);
    if (!model::LoadTextureNames(model.TextureNames,
                                 support::textureListFile(settings.textures, lib.ModuleDir)))
        support::FatalError(ctx, {std::string(model::TextureListErrorCode),
                                  std::string(model::TextureListErrorHeader),
                                  std::string(model::TextureListErrorMessage)});

    model.ViewZoom = -15;
    model.ViewRotX = 40;
    model.ViewRotY = 30;
    model.BrowserMode = 1;
    auto window = std::make_unique<GlimraWindow>(ctx, model, settings);
    const TwipsPlace place = MainPositionFrom(
        support::ReadIni(settings.moduleDir, ViewerIniFile, "Positions", "MainPosition"));
    window->setGeometry(platform::twipsToPixels(place.left), platform::twipsToPixels(place.top),
                        platform::twipsToPixels(place.width),
                        platform::twipsToPixels(place.height));

    std::string path = commandLine;
    support::TrimAll(path);
    if (!path.empty())
        window->OpenModel(path);
    window->show();
    // The splash stays on top of the shown window for the hold, then goes; raised as well, for
    // displays whose window manager ignores the topmost hint.
    if (start.splash) {
        start.splash->raise();
        if (splashHoldMs <= 0)
            closeSplash(start);
        else
            QTimer::singleShot(splashHoldMs, start.splash.data(), &QWidget::close);
    }
    start.window = std::move(window);
    return start;
}

int RunGlimra(const std::string& commandLine)
{
    support::SupportContext ctx;
    ViewerModel model;
    auto start = StartGlimra(ctx, model, commandLine);
    return QApplication::exec();
}

} // namespace corvane::glimra
