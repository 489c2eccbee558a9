// The viewer's frame cost on the software renderer: compiling the display lists of a
// 512-polygon textured model and drawing one 640 x 480 frame of it, beside drawing an empty
// frame on the same context. Run under xvfb-run so that the context comes from Mesa.
#include "BenchSandbox.h"
#include "BigModel.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerScene.h"
#include "corvane/support/GameTextures.h"
#include "corvane/testing/OffscreenGl.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

using namespace corvane;

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

// One context for every benchmark, so that the empty frame is measured where the model's was.
struct SceneFixture
{
    bench::BenchSandbox sandbox;
    testing::OffscreenGl gl;
    bool open = false;
    std::unique_ptr<glimra::ViewerModel> model = std::make_unique<glimra::ViewerModel>();
    std::unique_ptr<glimra::ViewerModel> empty = std::make_unique<glimra::ViewerModel>();
    glimra::ViewerScene scene;
    glimra::ViewFlags flags; // textured, outlines and the indicator, as the viewer starts

    SceneFixture()
    {
        open = gl.open(FrameWidth, FrameHeight);
        if (!open)
            return;
        const std::string pol = bench::fiveHundredTwelvePolygons();
        const auto* data = reinterpret_cast<const std::uint8_t*>(pol.data());
        if (!glimra::ViewerReadPolBytes(*model, std::span(data, pol.size()), "bench.pol").ok())
            std::abort();
        model->ViewZoom = -25;
        empty->ViewZoom = -25;
        const auto textures = support::ensureGameTextures(sandbox.root / "cache", "");
        scene.Initialize();
        scene.OnSize(FrameWidth, FrameHeight);
        scene.UploadTextures(glimra::ViewerScene::TextureTexels(*model, textures));
    }
    ~SceneFixture()
    {
        if (open)
            scene.Release();
    }
};

// Made at the first benchmark, gone before the application (and its GL platform) goes.
std::unique_ptr<SceneFixture> theFixture;

SceneFixture& fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<SceneFixture>();
    return *theFixture;
}

void BM_CompileAndDraw512TexturedPolygons(benchmark::State& state)
{
    auto& f = fixture();
    if (!f.open) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        f.model->ViewRotY += 5;
        f.scene.Compile(*f.model, f.flags);
        f.scene.Paint(*f.model);
        glFinish();
    }
    state.counters["polygons"] = f.model->PolygonCount;
}
BENCHMARK(BM_CompileAndDraw512TexturedPolygons)->Unit(benchmark::kMillisecond);

// The same frame from lists already compiled: what a turn or zoom costs.
void BM_Draw512TexturedPolygons(benchmark::State& state)
{
    auto& f = fixture();
    if (!f.open) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    f.scene.Compile(*f.model, f.flags);
    for (auto _ : state) {
        f.model->ViewRotY += 5;
        f.scene.Paint(*f.model);
        glFinish();
    }
}
BENCHMARK(BM_Draw512TexturedPolygons)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state)
{
    auto& f = fixture();
    if (!f.open) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    glimra::ViewFlags nothing{false, false, false, false};
    f.scene.Compile(*f.empty, nothing);
    for (auto _ : state) {
        f.scene.Paint(*f.empty);
        glFinish();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Under xvfb-run the X display gives Mesa's context; without one, Qt's offscreen platform.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
