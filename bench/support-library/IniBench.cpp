// ReadIni and WriteIni on a kobal.ini-sized file of 500 lines in a private sandbox.
#include "BenchSandbox.h"
#include "corvane/support/Procedures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace corvane::support;

// 25 sections of 19 keys, with comments, and the drive map of a fresh sandbox.
struct Sandbox : corvane::bench::BenchSandbox
{
    Sandbox()
    {
        fs::create_directories(root / "drive_c" / "Suite");
        std::ofstream out(root / "drive_c" / "Suite" / "kobal.ini", std::ios::binary);
        int lines = 0;
        for (int s = 0; lines < 500; ++s) {
            out << "[Section" << s << "]\r\n";
            ++lines;
            for (int k = 0; k < 19 && lines < 500; ++k, ++lines)
                out << (k == 9 ? "; a comment line\r\n"
                               : "Key" + std::to_string(k) + "=value " +
                                     std::to_string(s * 100 + k) + "\r\n");
        }
    }
};

Sandbox& sandbox()
{
    static Sandbox s;
    return s;
}

void ReadIniFirstSection(benchmark::State& state)
{
    sandbox();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIni("C:\\Suite", "kobal.ini", "Section0", "Key3"));
}
BENCHMARK(ReadIniFirstSection);

void ReadIniLastSection(benchmark::State& state)
{
    sandbox();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIni("C:\\Suite", "kobal.ini", "section24", "KEY18"));
}
BENCHMARK(ReadIniLastSection);

void ReadIniMissingKey(benchmark::State& state)
{
    sandbox();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIni("C:\\Suite", "kobal.ini", "Section12", "Missing"));
}
BENCHMARK(ReadIniMissingKey);

void WriteIniChangedValue(benchmark::State& state)
{
    sandbox();
    int n = 0;
    for (auto _ : state)
        WriteIni("C:\\Suite", "kobal.ini", "Section12", "Key5", std::to_string(++n));
}
BENCHMARK(WriteIniChangedValue);

void WriteIniThenReadBack(benchmark::State& state)
{
    sandbox();
    int n = 0;
    for (auto _ : state) {
        WriteIni("C:\\Suite", "kobal.ini", "Positions", "ZIVERIVE32",
                 "0,120,240," + std::to_string(++n) + ",4000");
        benchmark::DoNotOptimize(ReadIni("C:\\Suite", "kobal.ini", "Positions", "ZIVERIVE32"));
    }
}
BENCHMARK(WriteIniThenReadBack);

} // namespace
