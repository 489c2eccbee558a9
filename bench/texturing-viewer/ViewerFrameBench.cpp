// Where a frame of the viewer's window goes, at the first-run size and at 1200 x 950: a turn
// of the biggest model the tables hold, beside the same window drawing no model, and the scene
// alone on an offscreen context of the view's size. Run under xvfb-run: the window's OpenGL view
// needs an X display (Mesa's software renderer there).
#include "BenchSandbox.h"
#include "BigModel.h"
#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerScene.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/GameTextures.h"
#include "corvane/support/SupportContext.h"
#include "corvane/testing/OffscreenGl.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace {

using namespace corvane;

struct Viewer
{
    support::SupportContext ctx;
    std::unique_ptr<glimra::ViewerModel> model = std::make_unique<glimra::ViewerModel>();
    std::unique_ptr<glimra::GlimraWindow> window;
};

struct FrameFixture
{
    bench::BenchSandbox sandbox;
    std::string moduleDir = (sandbox.root / "GLIMRA32").string() + "/";
    std::string modelFile = (sandbox.root / "big.pol").string();
    support::GameTextures textures = support::ensureGameTextures(sandbox.root / "cache", "");

    FrameFixture()
    {
        std::filesystem::create_directories(moduleDir);
        glimra::WriteViewerDefaults(moduleDir);
        if (!platform::replaceFileAtomically(modelFile, bench::fiveHundredTwelvePolygons()))
            std::abort();
    }

    // A shown window of that size, with the big model read or with none.
    std::unique_ptr<Viewer> open(int width, int height, bool withModel)
    {
        auto v = std::make_unique<Viewer>();
        glimra::GlimraSettings settings;
        settings.moduleDir = moduleDir;
        settings.kobalDir = (sandbox.root / "CORVANE").string() + "/";
        settings.textures = textures;
        v->window = std::make_unique<glimra::GlimraWindow>(v->ctx, *v->model, settings);
        v->window->resize(width, height);
        v->window->show();
        if (!QTest::qWaitForWindowExposed(v->window.get()))
            return nullptr;
        if (withModel) {
            v->window->OpenModel(modelFile);
            v->model->ViewZoom = -25;
        }
        QApplication::processEvents();
        return v;
    }
};

std::unique_ptr<FrameFixture> theFixture;

FrameFixture& fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<FrameFixture>();
    return *theFixture;
}

// One turn of the view, drawn and shown before the next: what a drag or an arrow key costs.
void windowFrame(benchmark::State& state, bool withModel)
{
    if (!glimra::ViewerGlView::available()) {
        state.SkipWithError("no X display for the OpenGL view (run under xvfb-run)");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto v = fixture().open(width, height, withModel);
    if (!v || !v->window->glView) {
        state.SkipWithError("the window could not be shown");
        return;
    }
    QWidget* view = v->window->XYView;
    glimra::ViewerGlView& gl = *v->window->glView;
    gl.drawNow(); // lists compiled and textures uploaded before the timing starts
    for (auto _ : state) {
        v->model->ViewRotY += 5;
        gl.drawNow();
    }
    state.counters["view_w"] = view->width();
    state.counters["view_h"] = view->height();
    state.counters["polygons"] = v->model->PolygonCount;
    v->model->Modified = false;
}

void BM_WindowFrameBigModel(benchmark::State& state)
{
    windowFrame(state, true);
}
void BM_WindowFrameNoModel(benchmark::State& state)
{
    windowFrame(state, false);
}

// The scene alone, into an offscreen framebuffer of the view's size (65 % of the width, the
// height less the strips, the status bar and the information list): the big model, or nothing.
void sceneOnly(benchmark::State& state, bool withModel, glimra::ViewFlags flags = {})
{
    const int width = static_cast<int>(state.range(0) * 65 / 100);
    const int height = static_cast<int>(state.range(1)) - 2 * 29 - 130;
    testing::OffscreenGl gl;
    if (!gl.open(width, height)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto model = std::make_unique<glimra::ViewerModel>();
    if (withModel) {
        const std::string pol = bench::fiveHundredTwelvePolygons();
        const auto* data = reinterpret_cast<const std::uint8_t*>(pol.data());
        if (!glimra::ViewerReadPolBytes(*model, std::span(data, pol.size()), "big.pol").ok())
            std::abort();
    } else {
        flags = {false, false, false, false};
    }
    model->ViewZoom = -25;
    glimra::ViewerScene scene;
    scene.Initialize();
    scene.OnSize(width, height);
    scene.UploadTextures(glimra::ViewerScene::TextureTexels(*model, fixture().textures));
    scene.Compile(*model, flags);
    for (auto _ : state) {
        model->ViewRotY += 5;
        scene.Paint(*model);
        glFinish();
    }
    scene.Release();
}

void BM_SceneOnlyBigModel(benchmark::State& state)
{
    sceneOnly(state, true);
}
void BM_SceneOnlyEmpty(benchmark::State& state)
{
    sceneOnly(state, false);
}
// Where the scene's time goes: the filled faces alone, the outlines alone.
void BM_SceneOnlyFaces(benchmark::State& state)
{
    sceneOnly(state, true, {false, false, false, true});
}
void BM_SceneOnlyOutlines(benchmark::State& state)
{
    sceneOnly(state, true, {false, false, true, false});
}

// The first-run window (7950 by 7300 twips) and a large one.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({530, 486})->Args({1200, 950})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WindowFrameBigModel)->Apply(sizes);
BENCHMARK(BM_WindowFrameNoModel)->Apply(sizes);
BENCHMARK(BM_SceneOnlyBigModel)->Apply(sizes);
BENCHMARK(BM_SceneOnlyEmpty)->Apply(sizes);
BENCHMARK(BM_SceneOnlyFaces)->Apply(sizes);
BENCHMARK(BM_SceneOnlyOutlines)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::platform::fitTextsToTheirRoom();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
