// Parsing a HAM file the size of the registered game's beside one read of it, and one delete plus
// insert inside an 8 MB archive beside a plain copy of the archive made as durable as they are:
// the floors of a parse and of a full rewrite. Each prints its ratio to its floor.
#include "BenchRatio.h"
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
#include <memory>
#include <sys/stat.h>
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

// One read of the whole file into a buffer of its size: the least a parse of it can cost.
std::size_t readOnce(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st
    {
    };
    ::fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> buffer(new char[size]);
    const auto n = ::read(fd, buffer.get(), size);
    ::close(fd);
    benchmark::DoNotOptimize(buffer.get());
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

// A plain rewrite as durable as an element operation's: read the file, write a new one beside
// it, sync it, rename it over the target and sync the folder, so that the new name survives too.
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
    const int dir = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

struct Engine
{
    rasq::SilentReporter reporter;
    rasq::IniFileReader ini;
    std::unique_ptr<rasq::RasqState> state =
        rasq::makeRasqState(reporter, ini, CORVANE_RESOURCES_DIR);
    Engine() { rasq::initBlockTypesChecked(*state); }
};

void BM_ReadRegisteredSizeHam(benchmark::State& st)
{
    const auto path = benchDir() / "DESCENT2.HAM";
    const auto ham = demo::registeredSizeHam();
    writeBytes(path, ham);
    for (auto _ : st)
        if (readOnce(path) != ham.size())
            st.SkipWithError("the HAM was not read whole");
    st.counters["bytes"] = static_cast<double>(ham.size());
}
BENCHMARK(BM_ReadRegisteredSizeHam)->Unit(benchmark::kMicrosecond);

void BM_ParseRegisteredSizeHam(benchmark::State& st)
{
    const auto path = benchDir() / "DESCENT2.HAM";
    const auto ham = demo::registeredSizeHam();
    writeBytes(path, ham);
    Engine e;
    rasq::LoadFile(*e.state, benchDir().string(), "DESCENT2.HAM");
    const auto parse = [&e] {
        rasq::InitRasq(*e.state, *e.state->currentFile());
        benchmark::DoNotOptimize(e.state->NumBlocks);
    };
    for (auto _ : st)
        parse();
    if (e.state->NumBlocks != 24 || e.state->Blocks[11].Count != 166)
        st.SkipWithError("the HAM did not parse");
    st.counters["bytes"] = static_cast<double>(ham.size());
    // Goal: at most 1.5 times one read of the file.
    bench::reportRatio(st, "x_read", parse, [&path] { readOnce(path); });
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

// Two operations an iteration, each with the parse that follows it before any position is used.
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
    const auto deleteAndInsert = [&] {
        if (!rasq::Rasq_Delete(*e.state, file, robots, 10))
            st.SkipWithError("delete failed");
        rasq::InitRasq(*e.state, file);
        if (!rasq::Rasq_Insert(*e.state, file, element, robots, 10))
            st.SkipWithError("insert failed");
        rasq::InitRasq(*e.state, file);
    };
    for (auto _ : st)
        deleteAndInsert();
    // Goal: one operation at most 1.1 times the durable plain copy.
    bench::reportRatio(st, "x_copy_per_op", deleteAndInsert, [&path] {
        plainCopy(path, benchDir() / "COPY.HOG");
        plainCopy(path, benchDir() / "COPY.HOG");
    });
}
BENCHMARK(BM_DeleteAndInsertInArchive)->Unit(benchmark::kMillisecond);

// Resident memory of this process, in bytes (Linux: /proc/self/statm).
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Opening the archive and parsing each resource file in it, as the explorer does, and what that
// leaves resident beside the archive's size (run alone: --benchmark_filter=OpenArchive).
void BM_OpenArchive(benchmark::State& st)
{
    const auto path = benchDir() / "MISSION.HOG";
    const auto hog = eightMegabyteHog();
    writeBytes(path, hog);
    Engine e;
    const double before = residentBytes();
    for (auto _ : st) {
        rasq::LoadFile(*e.state, benchDir().string(), "MISSION.HOG");
        for (std::int16_t f = 1; f <= e.state->FileCount; ++f) {
            e.state->CurrentFile = f;
            rasq::InitRasq(*e.state, *e.state->currentFile());
        }
    }
    st.counters["resident_x_archive"] =
        (residentBytes() - before) / static_cast<double>(hog.size());
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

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
