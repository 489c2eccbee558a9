// Reading and writing a model at the editor's limits (512 points, 512 polygons, 10 submodels),
// and the check-and-write cycle that every edit pushes to the embedded preview.
#include "corvane/model/PolFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace corvane::model;

namespace {

std::unique_ptr<ModelTables> fullModel()
{
    auto m = std::make_unique<ModelTables>();
    NewModel(*m);
    m->PointCount = 0;
    m->SubmodelCount = 10;
    m->Submodels[0].Parent = 255;
    for (int s = 1; s < 10; ++s)
        m->Submodels[static_cast<std::size_t>(s)].Parent = static_cast<std::uint8_t>((s - 1) / 3);
    // Points: ten rings, one per submodel; the last submodel takes the remainder.
    for (int p = 0; p < MaxPoints; ++p) {
        const int s = std::min(p / 51, 9);
        const double a = p * 0.37;
        m->ModelPoints[static_cast<std::size_t>(p)] = {std::cos(a) * 3 + s * 2, std::sin(a) * 3,
                                                       s * 0.5 + (p % 7) * 0.1};
        m->PointSubmodel[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(s);
    }
    m->PointCount = MaxPoints;
    for (int q = 0; q < MaxPolygons; ++q) {
        const int s = std::min(q / 51, 9);
        const int first = s * 51;
        const int count = s == 9 ? MaxPoints - first : 51;
        auto& poly = m->ModelPolygons[static_cast<std::size_t>(q)];
        poly.VertexCount = 3;
        for (int k = 0; k < 3; ++k)
            poly.Vertex[static_cast<std::size_t>(k)] =
                static_cast<std::int16_t>(first + (q + k * 7) % count);
        poly.Texture = q % 4 == 0 ? 1 : -1;
        poly.Color = 0x4210;
        for (int k = 0; k < 3; ++k)
            poly.UV[static_cast<std::size_t>(k)] = {k * 0.5f, k * 0.25f, 0};
    }
    m->PolygonCount = MaxPolygons;
    return m;
}

std::string tempPath(const char* name)
{
    const auto dir = std::filesystem::temp_directory_path() / "corvane-model-bench";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void BM_ReadPol(benchmark::State& state)
{
    auto m = fullModel();
    std::string bytes;
    if (!CompilePol(*m, bytes).ok()) {
        state.SkipWithError("model did not compile");
        return;
    }
    auto target = std::make_unique<ModelTables>();
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    for (auto _ : state) {
        const auto error = ReadPolBytes(*target, span, "bench.pol");
        benchmark::DoNotOptimize(error);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadPol);

void BM_ReadPolFile(benchmark::State& state)
{
    auto m = fullModel();
    const auto path = tempPath("read.pol");
    if (!WritePolFile(*m, path).ok()) {
        state.SkipWithError("model did not write");
        return;
    }
    auto target = std::make_unique<ModelTables>();
    for (auto _ : state) {
        const auto error = ReadPolFile(*target, path);
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_ReadPolFile);

void BM_CompilePol(benchmark::State& state)
{
    auto m = fullModel();
    std::string bytes;
    for (auto _ : state) {
        const auto error = CompilePol(*m, bytes);
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_CompilePol);

void BM_WritePolFile(benchmark::State& state)
{
    auto m = fullModel();
    const auto path = tempPath("write.pol");
    for (auto _ : state) {
        const auto error = WritePolFile(*m, path);
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_WritePolFile);

// The preview push after each edit: copy the tables, check, compile, replace the exchange file.
void BM_PreviewPushCycle(benchmark::State& state)
{
    auto m = fullModel();
    const auto path = tempPath("temppol4.pol");
    for (auto _ : state) {
        const auto error = WritePolFileFromCopy(*m, path);
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_PreviewPushCycle);

} // namespace
