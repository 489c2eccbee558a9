// Parsing a HAM file the size of the registered game's, and one delete plus insert inside an
// 8 MB archive, each beside a plain copy of the same file: the floor for a full rewrite.
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace corvane;

fs::path benchDir()
{
    auto dir = fs::temp_directory_path() / ("corvane-rasq-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain rewrite: read the file, write a new one beside it, sync, rename over a copy target.
void plainCopy(const fs::path& from, const fs::path& to)
{
    std::string bytes(static_cast<std::size_t>(fs::file_size(from)), '\0');
    const int in = ::open(from.c_str(), O_RDONLY);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const auto n = ::read(in, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(in);
    const auto temp = to.string() + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), to.c_str());
}

struct Engine
{
    rasq::SilentReporter reporter;
    rasq::IniFileReader ini;
    std::unique_ptr<rasq::RasqState> state =
        rasq::makeRasqState(reporter, ini, CORVANE_RESOURCES_DIR);
    Engine() { rasq::initBlockTypesChecked(*state); }
};

void BM_ParseRegisteredSizeHam(benchmark::State& st)
{
    const auto path = benchDir() / "DESCENT2.HAM";
    const auto ham = demo::registeredSizeHam();
    writeBytes(path, ham);
    Engine e;
    rasq::LoadFile(*e.state, benchDir().string(), "DESCENT2.HAM");
    for (auto _ : st) {
        rasq::InitRasq(*e.state, *e.state->currentFile());
        benchmark::DoNotOptimize(e.state->NumBlocks);
    }
    if (e.state->NumBlocks != 24 || e.state->Blocks[11].Count != 166)
        st.SkipWithError("the HAM did not parse");
    st.counters["bytes"] = static_cast<double>(ham.size());
}
BENCHMARK(BM_ParseRegisteredSizeHam)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyRegisteredSizeHam(benchmark::State& st)
{
    const auto path = benchDir() / "DESCENT2.HAM";
    writeBytes(path, demo::registeredSizeHam());
    for (auto _ : st)
        plainCopy(path, benchDir() / "COPY.HAM");
}
BENCHMARK(BM_PlainCopyRegisteredSizeHam)->Unit(benchmark::kMicrosecond);

// An 8 MB mission archive: the HAM file, a level HXM and a large data entry behind them.
std::string eightMegabyteHog()
{
    const auto ham = demo::registeredSizeHam();
    const auto hxm = demo::makeHxm(demo::HxmDescription{});
    const std::size_t rest = 8 * 1024 * 1024 - ham.size() - hxm.size() - 3 - 3 * 17;
    return demo::makeHog(
        {{"LEVEL01.HXM", hxm}, {"DESCENT2.HAM", ham}, {"LEVELS.DAT", std::string(rest, '\x5a')}});
}

void BM_DeleteAndInsertInArchive(benchmark::State& st)
{
    const auto path = benchDir() / "MISSION.HOG";
    writeBytes(path, eightMegabyteHog());
    Engine e;
    rasq::LoadFile(*e.state, benchDir().string(), "MISSION.HOG");
    e.state->CurrentFile = 2; // the HAM entry
    auto& file = *e.state->currentFile();
    rasq::InitRasq(*e.state, file);
    const int robots = 8;
    const auto element = (benchDir() / "robot.rob").string();
    rasq::Rasq_ExtractFile(*e.state, file, robots, 10, element);
    for (auto _ : st) {
        if (!rasq::Rasq_Delete(*e.state, file, robots, 10))
            st.SkipWithError("delete failed");
        rasq::InitRasq(*e.state, file);
        if (!rasq::Rasq_Insert(*e.state, file, element, robots, 10))
            st.SkipWithError("insert failed");
        rasq::InitRasq(*e.state, file);
    }
}
BENCHMARK(BM_DeleteAndInsertInArchive)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfArchive(benchmark::State& st)
{
    const auto path = benchDir() / "MISSION.HOG";
    writeBytes(path, eightMegabyteHog());
    for (auto _ : st)
        plainCopy(path, benchDir() / "COPY.HOG");
}
BENCHMARK(BM_PlainCopyOfArchive)->Unit(benchmark::kMillisecond);

struct Cleanup
{
    ~Cleanup()
    {
        std::error_code ignored;
        fs::remove_all(benchDir(), ignored);
    }
} cleanup;

} // namespace
