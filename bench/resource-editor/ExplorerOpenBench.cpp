// Opening the generated demo's HAM scaled to the registered game's size as the explorer does it
// (parse, tree, block list, then the element list of a block with its pictures), beside the
// engine's parse alone. The element pictures come from one picture set that lives as long as
// the window, so stand-ins and cached pictures are made once, not at every open.
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/ExplorerContent.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace corvane;

// Pictures are drawn with Qt's painter, which needs an application object.
void needApplication()
{
    static std::unique_ptr<QGuiApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "explorer_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

struct Fixture
{
    Fixture()
    {
        needApplication();
        dir = fs::temp_directory_path() / ("corvane-explorer-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const auto bytes = demo::registeredSizeHam();
        std::ofstream(dir / "DESCENT2.HAM", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        state = rasq::makeRasqState(reporter, ini, std::string(CORVANE_RESOURCES_DIR) + "/");
        rasq::InitBlockTypes(*state);
    }
    ~Fixture()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The block with the most elements, and the polygon-model block (a picture per element).
    int largestBlock() const
    {
        int best = 1;
        for (int b = 1; b <= state->NumBlocks; ++b)
            if (state->Blocks[static_cast<std::size_t>(b - 1)].Count >
                state->Blocks[static_cast<std::size_t>(best - 1)].Count)
                best = b;
        return best;
    }
    int blockNamed(const char* kind) const
    {
        for (int b = 1; b <= state->NumBlocks; ++b)
            if (state->BlockNames[static_cast<std::size_t>(b - 1)] == kind)
                return b;
        return 1;
    }

    fs::path dir;
    rasq::SilentReporter reporter;
    rasq::IniFileReader ini;
    std::unique_ptr<rasq::RasqState> state;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void open(Fixture& f)
{
    rasq::LoadFile(*f.state, f.dir.string(), "DESCENT2.HAM");
}

void BM_EngineParseOnly(benchmark::State& st)
{
    auto& f = fixture();
    for (auto _ : st) {
        open(f);
        rasq::InitRasq(*f.state, *f.state->currentFile());
        benchmark::DoNotOptimize(f.state->NumBlocks);
    }
}
BENCHMARK(BM_EngineParseOnly)->Unit(benchmark::kMicrosecond);

// What the explorer does for an open and a click on the block (which: 0 the largest block,
// 1 the polygon models), with the rows copied into the list's item model.
void explorerOpen(benchmark::State& st, bool models)
{
    auto& f = fixture();
    rasq::ui::ElementPictures pictures;
    platform::ListItemsModel items;
    auto fill = [&items](const std::vector<rasq::ui::ListRow>& rows) {
        items.clear();
        for (const auto& r : rows) {
            const int row = items.add(QString::fromStdString(r.text), r.picture);
            for (std::size_t c = 0; c < r.cells.size(); ++c)
                items.setSubItem(row, static_cast<int>(c) + 1, QString::fromStdString(r.cells[c]));
        }
    };
    open(f);
    rasq::InitRasq(*f.state, *f.state->currentFile());
    const int block = models ? f.blockNamed("POLYGON_MODELS") : f.largestBlock();
    std::size_t pictureBytes = 0;
    for (auto _ : st) {
        open(f);
        const auto nodes = rasq::ui::buildTreeNodes(*f.state, 0);
        fill(rasq::ui::fileBlockRows(*f.state));
        const auto& record = f.state->Blocks[static_cast<std::size_t>(block - 1)];
        for (auto g : rasq::ui::elementPictureNumbers(*f.state, block)) {
            pictureBytes +=
                static_cast<std::size_t>(pictures.ElementPicture(record, g, 32).width());
            pictureBytes +=
                static_cast<std::size_t>(pictures.ElementPicture(record, g, 16).width());
        }
        fill(rasq::ui::blockElementRows(*f.state, block));
        benchmark::DoNotOptimize(nodes.size());
    }
    benchmark::DoNotOptimize(pictureBytes);
    st.counters["elements"] = f.state->Blocks[static_cast<std::size_t>(block - 1)].Count;
}

void BM_ExplorerOpenLargestBlock(benchmark::State& st)
{
    explorerOpen(st, false);
}
BENCHMARK(BM_ExplorerOpenLargestBlock)->Unit(benchmark::kMicrosecond);

void BM_ExplorerOpenPolygonModels(benchmark::State& st)
{
    explorerOpen(st, true);
}
BENCHMARK(BM_ExplorerOpenPolygonModels)->Unit(benchmark::kMicrosecond);

} // namespace
