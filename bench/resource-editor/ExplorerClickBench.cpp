// The explorer's click on the tree node of the largest block of a HAM the registered game's size,
// as the user sees it: a mouse press and release on the shown window, the list filled with its
// pictures and painted once; in each view mode of the list, beside the engine's parse of the
// file and the rows of that block.
#include "BenchRatio.h"
#include "BenchSandbox.h"
#include "SandboxInstaller.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ExplorerContent.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/RasqMain.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/testing/Sandbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace corvane;

QApplication& application()
{
    static std::unique_ptr<QApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "explorer_click_bench";
        static char* argv[] = {name, nullptr};
        auto a = std::make_unique<QApplication>(argc, argv);
        platform::fitTextsToTheirRoom();
        return a;
    }();
    return *app;
}

// The suite installed on a sandbox of its own, the explorer shown with the HAM open.
struct Explorer
{
    Explorer()
    {
        application();
        install::InstallOptions o;
        o.root = box.root;
        o.resources = CORVANE_RESOURCES_DIR;
        installed = install::installSandbox(o).ok;
        rasq::ui::setIdentity(ctx.lib);
        support::InitKobal(ctx);
        support::init_descent(ctx);
        program = std::make_unique<rasq::ui::RasqProgram>(ctx, ctx.lib.DataDir);
        installed = installed && rasq::initBlockTypesChecked(program->state());
        testing::writeFile(testing::driveC() / "BENCH.HAM", demo::registeredSizeHam());
        window = std::make_unique<rasq::ui::RasqMainForm>(
            *program, std::vector<std::string>{"@", "C:\\BENCH.HAM"});
        window->resize(1024, 768);
        window->load();
        window->show();
        settle();
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    int largestBlock() const
    {
        const auto& s = program->state();
        int best = 1;
        for (int b = 1; b <= s.NumBlocks; ++b)
            if (s.Blocks[static_cast<std::size_t>(b - 1)].Count >
                s.Blocks[static_cast<std::size_t>(best - 1)].Count)
                best = b;
        return best;
    }
    // A press and release in the middle of the node, then the list painted once.
    void click(const std::string& key)
    {
        auto* tree = window->HAM_Blocks;
        const QRect r = tree->nodeRect(QString::fromStdString(key));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        settle();
        window->HAM_Elements->currentView()->viewport()->repaint();
    }

    bench::BenchSandbox box;
    bool installed = false;
    support::SupportContext ctx;
    std::unique_ptr<rasq::ui::RasqProgram> program;
    std::unique_ptr<rasq::ui::RasqMainForm> window;
};

Explorer& explorer()
{
    static Explorer e;
    return e;
}

// What the engine does for the same click: the file's parse and the block's rows.
void engineParse(Explorer& e, int block)
{
    auto& s = e.program->state();
    rasq::InitRasq(s, *s.currentFile());
    benchmark::DoNotOptimize(rasq::ui::blockElementRows(s, block).size());
}

// Args: the list's view mode (0 large icons, 1 small icons, 2 list, 3 details).
void BM_ExplorerClickLargestBlock(benchmark::State& st)
{
    auto& e = explorer();
    if (!e.installed || e.program->state().FileCount != 1) {
        st.SkipWithError("the explorer did not open the HAM");
        return;
    }
    const int block = e.largestBlock();
    const auto key = rasq::ui::MakeNodeKey(1, static_cast<std::int16_t>(block));
    const auto other = rasq::ui::MakeNodeKey(1, 1); // the first block, a small one
    e.window->HAM_Elements->setView(static_cast<int>(st.range(0)));
    const auto clickBlock = [&] {
        e.click(other);
        e.click(key);
    };
    for (auto _ : st) {
        st.PauseTiming();
        e.click(other);
        st.ResumeTiming();
        e.click(key);
    }
    if (e.window->HAM_Elements->count() != e.program->state().Blocks[block - 1].Count)
        st.SkipWithError("the list does not show the block");
    st.counters["elements"] = e.window->HAM_Elements->count();
    st.SetLabel(std::vector<const char*>{"large icons", "small icons", "list",
                                         "details"}[static_cast<std::size_t>(st.range(0))]);
    // Two clicks (the other block's and this one's) beside the engine's work for both.
    bench::reportRatio(st, "x_parse", clickBlock, [&] {
        engineParse(e, 1);
        engineParse(e, block);
    });
}
BENCHMARK(BM_ExplorerClickLargestBlock)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EngineParseOfLargestBlock(benchmark::State& st)
{
    auto& e = explorer();
    const int block = e.largestBlock();
    for (auto _ : st)
        engineParse(e, block);
}
BENCHMARK(BM_EngineParseOfLargestBlock)->Unit(benchmark::kMillisecond);

} // namespace
