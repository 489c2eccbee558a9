// AutoSearch's walk over a generated tree of about 20,000 directories, beside a plain recursive
// readdir walk of the same tree (the floor).
#include "BenchSandbox.h"
#include "corvane/verlot/AutoSearch.h"
#include "corvane/verlot/Register.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace corvane::verlot;

namespace {

std::string numbered(char letter, int n)
{
    std::string name(1, letter);
    name += std::to_string(n);
    return name;
}

// 20 × 20 × 49 leaves under 20 + 400 inner directories: 20,021 directories with the root, each
// leaf holding two small files.
const fs::path& tree()
{
    static const fs::path root = [] {
        // Removed when the program ends.
        static const corvane::bench::BenchSandbox box;
        const fs::path& sandbox = box.root;
        const fs::path top = sandbox / "drive_c" / "TREE";
        for (int a = 0; a < 20; ++a)
            for (int b = 0; b < 20; ++b)
                for (int c = 0; c < 49; ++c) {
                    const fs::path leaf =
                        top / numbered('A', a) / numbered('B', b) / numbered('C', c);
                    fs::create_directories(leaf);
                    std::ofstream(leaf / "readme.txt") << "x";
                    std::ofstream(leaf / "game.dat") << "xy";
                }
        return top;
    }();
    return root;
}

long long plainWalk(const std::string& dir)
{
    long long count = 1;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return count;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        if (e->d_type == DT_DIR)
            count += plainWalk(dir + '/' + e->d_name);
    }
    ::closedir(d);
    return count;
}

void PlainRecursiveWalk(benchmark::State& state)
{
    const std::string root = tree().string();
    long long dirs = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(dirs = plainWalk(root));
    state.counters["directories"] = static_cast<double>(dirs);
}

void AutoSearchWalk(benchmark::State& state)
{
    tree();
    long long dirs = 0;
    for (auto _ : state) {
        WalkVisitor visitor;
        visitor.cancelled = [] { return false; };
        visitor.visit = [](const std::string& dir, const std::vector<ListedFile>& files) {
            benchmark::DoNotOptimize(dir.data());
            benchmark::DoNotOptimize(files.data());
        };
        benchmark::DoNotOptimize(dirs = walkTree("C:\\TREE", visitor));
    }
    state.counters["directories"] = static_cast<double>(dirs);
}

// The walk with the detection of a three-version table in every directory, as AutoSearch runs
// it (nothing is found, so no window would open).
void AutoSearchWalkWithDetection(benchmark::State& state)
{
    tree();
    VerlotState table;
    const char* names[] = {"DESCENT2.HAM", "D2DEMO.HAM", "CORVDEMO.MRK"};
    for (int i = 0; i < 3; ++i) {
        table.DetectionTable[static_cast<std::size_t>(i)] =
            DetectionRecord{numbered('K', i), names[i], 1000, true, "", "", ""};
    }
    table.VersionCount = 3;
    long long found = 0;
    for (auto _ : state) {
        WalkVisitor visitor;
        visitor.cancelled = [] { return false; };
        visitor.visit = [&](const std::string&, const std::vector<ListedFile>& files) {
            found += static_cast<long long>(detectInListing(table, files).items.size());
        };
        walkTree("C:\\TREE", visitor);
    }
    benchmark::DoNotOptimize(found);
}

} // namespace

BENCHMARK(PlainRecursiveWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSearchWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSearchWalkWithDetection)->Unit(benchmark::kMillisecond);
