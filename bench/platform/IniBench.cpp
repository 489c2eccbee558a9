// The resource editor writes kobal.ini on every resize and key release, so reading and writing
// one value of a file of realistic size must stay cheap.
#include "BenchSandbox.h"
#include "corvane/platform/Ini.h"
#include "corvane/platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace corvane::platform;

namespace {

constexpr const char* IniFile = "C:\\kobal.ini";

// A sandbox of our own, removed when the benchmark ends; kobal.ini of 500 lines in 25 sections.
struct Sandbox : corvane::bench::BenchSandbox
{
    Sandbox()
    {
        if (!ensureDriveMap())
            std::abort();
        std::ofstream out(*toHostPath(IniFile), std::ios::binary);
        int lines = 0;
        for (int s = 0; lines < 500; ++s) {
            out << "[Section" << s << "]\r\n";
            ++lines;
            for (int k = 0; k < 18 && lines < 499; ++k, ++lines)
                out << "Key" << k << "=C:\\KOBAL\\MODULE" << s << "\\value " << k << "\r\n";
            out << "\r\n";
            ++lines;
        }
    }
};

void ensureSandbox()
{
    static Sandbox sandbox;
}

void BM_GetPrivateProfileString(benchmark::State& state)
{
    ensureSandbox();
    for (auto _ : state) {
        auto v = getPrivateProfileString("section20", "KEY17", "$", IniFile, 512);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_GetPrivateProfileString);

void BM_GetPrivateProfileStringMissingKey(benchmark::State& state)
{
    ensureSandbox();
    for (auto _ : state) {
        auto v = getPrivateProfileString("Positions", "ZIVERIVE32", "$", IniFile, 512);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_GetPrivateProfileStringMissingKey);

void BM_WritePrivateProfileString(benchmark::State& state)
{
    ensureSandbox();
    int n = 0;
    for (auto _ : state) {
        const bool ok = writePrivateProfileString(
            "Positions", "ZIVERIVE32", "0," + std::to_string(n++ % 1000) + ",0,9600,7200", IniFile);
        if (!ok)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WritePrivateProfileString);

// Every ini call maps its Windows path first; this is that part alone.
void BM_ToHostPath(benchmark::State& state)
{
    ensureSandbox();
    for (auto _ : state) {
        auto p = toHostPath(IniFile);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ToHostPath);

} // namespace
