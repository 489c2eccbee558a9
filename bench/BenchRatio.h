#pragma once
// The ratio a benchmark prints beside its floor: the work and the floor run in turns, so that a
// machine whose load changes during the run slows both alike.
#include <benchmark/benchmark.h>

#include <chrono>

namespace corvane::bench {

// Runs work and floor in turns until about half a second has gone by (at least three turns)
// and sets the counter name to the work's mean time over the floor's.
template <class Work, class Floor>
void reportRatio(benchmark::State& st, const char* name, Work&& work, Floor&& floor)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration inWork{}, inFloor{};
    for (int turn = 0; turn < 3 || inWork + inFloor < std::chrono::milliseconds(500); ++turn) {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        floor();
        inWork += t1 - t0;
        inFloor += Clock::now() - t1;
    }
    st.counters[name] = static_cast<double>(inWork.count()) / static_cast<double>(inFloor.count());
}

} // namespace corvane::bench
