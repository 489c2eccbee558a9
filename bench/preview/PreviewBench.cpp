// The model preview's costs: decoding every bitmap of a 5 MB PIG file beside merely reading it,
// and the frame time of a 500-polygon textured model drawn offscreen.
#include "BenchRatio.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/formats/Pig.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/Commands.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Renderer.h"
#include "corvane/preview/Textures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/OffscreenGl.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using namespace corvane;

// About 5 MB of 64 x 64 textures, run-length coded as the game stores them.
const std::filesystem::path& pigFile()
{
    static const std::filesystem::path path = [] {
        std::vector<demo::PigTexture> textures;
        std::size_t total = 0;
        for (int i = 0; total < 5u * 1024 * 1024; ++i) {
            demo::PigTexture t;
            t.name = "b" + std::to_string(i);
            t.pixels = demo::madeUpTexturePixels(i);
            // Noise in half the textures so that their code is about as long as the pixels.
            if (i % 2)
                for (std::size_t k = 0; k < t.pixels.size(); ++k)
                    t.pixels[k] = static_cast<std::uint8_t>((k * 2654435761u + i) >> 7);
            textures.push_back(std::move(t));
            total += 3480; // the average coded size of these textures
        }
        const std::string bytes = demo::writePig(textures);
        const auto p = std::filesystem::temp_directory_path() / "corvane-bench.pig";
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }();
    return path;
}

std::string readAll(const std::filesystem::path& p)
{
    std::string out;
    preview::readWindowsFile(p.string(), out);
    return out;
}

using testing::bytesOf;

void BM_ReadPigFile(benchmark::State& state)
{
    const auto& path = pigFile();
    for (auto _ : state) {
        const std::string file = readAll(path);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadPigFile)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecodeEveryBitmap(benchmark::State& state)
{
    const auto& path = pigFile();
    std::size_t bitmaps = 0;
    std::size_t decoded = 0;
    const auto readAndDecode = [&path, &bitmaps, &decoded] {
        const std::string file = readAll(path);
        const auto dir = formats::readPigDirectory(bytesOf(file));
        formats::Texture64 px;
        decoded = 0;
        for (const auto& h : dir->bitmaps)
            decoded +=
                formats::decodeTexture64(bytesOf(file), dir->dataStart + h.offset, h.rle(), px);
        benchmark::DoNotOptimize(px.data());
        bitmaps = dir->bitmaps.size();
    };
    for (auto _ : state)
        readAndDecode();
    if (decoded != bitmaps)
        state.SkipWithError("a bitmap did not decode");
    state.counters["bitmaps"] = static_cast<double>(bitmaps);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    // Goal: at most twice the read alone (BM_ReadPigFile).
    bench::reportRatio(state, "x_read", readAndDecode, [&path] {
        const std::string file = readAll(path);
        benchmark::DoNotOptimize(file.data());
    });
}
BENCHMARK(BM_ReadAndDecodeEveryBitmap)->Unit(benchmark::kMillisecond);

// 500 textured quadrilaterals on a 25 x 20 grid, 20 textures.
std::string fiveHundredPolygons()
{
    std::string code;
    std::vector<formats::FixVector> pts;
    for (int y = 0; y <= 20; ++y)
        for (int x = 0; x <= 25; ++x)
            pts.push_back({(x - 12) * 65536 * 4, (y - 10) * 65536 * 4, ((x + y) % 3) * 65536});
    formats::putModelDefPStart(code, 0, pts);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 25; ++x) {
            const auto at = [](int px, int py) { return static_cast<std::uint16_t>(py * 26 + px); };
            const std::uint16_t v[] = {at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x + 1, y)};
            const formats::FixUvl uv[] = {
                {0, 0, 0}, {0, 65536, 0}, {65536, 65536, 0}, {65536, 0, 0}};
            formats::putModelTmapPoly(code, {}, {0, 0, 65536},
                                      static_cast<std::uint16_t>((x + y) % 20), v, uv);
        }
    formats::putModelEof(code);
    std::string file = "HMEL";
    formats::putU32(file, 1);
    formats::putU32(file, 0);
    std::string header(734, '\0');
    header[4] = static_cast<char>(code.size() & 0xFF);
    header[5] = static_cast<char>((code.size() >> 8) & 0xFF);
    header[6] = static_cast<char>((code.size() >> 16) & 0xFF);
    header[730] = 20;
    return file + header + code + std::string(8, '\0');
}

void BM_FrameOf500TexturedPolygons(benchmark::State& state)
{
    testing::OffscreenGl offscreen;
    if (!offscreen.open(400, 400)) {
        state.SkipWithError("no OpenGL context");
        return;
    }

    preview::QuibState quib;
    preview::applyTables(quib, preview::standInTables());
    const std::string pol = fiveHundredPolygons();
    preview::readPolBytes(quib, bytesOf(pol));
    std::vector<demo::PigTexture> textures;
    for (int i = 0; i < 20; ++i)
        textures.push_back({"t", 64, 64, demo::madeUpTexturePixels(i), true, 0});
    const std::string pig = demo::writePig(textures);
    preview::readPigBytes(quib, bytesOf(pig), true);
    preview::ChangeSize(quib, 400, 400);
    preview::Renderer renderer;
    renderer.SetupRC();
    renderer.uploadTextures(quib);
    renderer.BuildScene(quib);
    renderer.applyProjection(quib);
    for (auto _ : state) {
        quib.yRot += 5;
        renderer.RenderScene(quib);
        glFinish();
    }
    state.counters["polygons"] = quib.Model->Pcount;
    renderer.release();
}
BENCHMARK(BM_FrameOf500TexturedPolygons)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(pigFile().c_str());
    return 0;
}
