// Write latency of the key-value store: every write is a durable commit. Reported per write as
// p50, p99 and max in microseconds, for full durability (synced log, the game's setting) and for
// normal durability (not synced), plus the cost of the idle checkpoint the game runs off-frame.
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"

#include "Support/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, std::vector<double>& micros, const char* prefix = "") {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * static_cast<double>(micros.size())))];
    };
    const std::string p = prefix;
    state.counters[p + "p50_us"] = at(0.50);
    state.counters[p + "p99_us"] = at(0.99);
    state.counters[p + "max_us"] = micros.back();
}

// One benchmark iteration = one write. Checkpoints every `checkpointEvery` writes (0 = never),
// as the game's idle hook would, timed apart from the writes.
void Writes(benchmark::State& state, Engine::StoreDurability durability, int checkpointEvery, bool flushEach = false) {
    Engine::Log::SetStderr(false);
    Support::TempFolder folder;
    Engine::SqliteStore store(folder.Path(), {durability});
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back("__scoreSavedData_" + std::to_string(i % 3) + "_" + std::to_string(i));
    std::vector<double> writes, checkpoints;
    writes.reserve(static_cast<size_t>(state.max_iterations));
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bool ok = store.SetInt(keys[static_cast<size_t>(n) % keys.size()], n);
        if (flushEach) ok = store.Flush() && ok;
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ok);
        writes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++n;
        if (checkpointEvery > 0 && n % checkpointEvery == 0) {
            state.PauseTiming();
            const auto c0 = Clock::now();
            store.Checkpoint();
            checkpoints.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c0).count());
            state.ResumeTiming();
        }
    }
    Report(state, writes);
    Report(state, checkpoints, "checkpoint_");
    Engine::Log::SetStderr(true);
}

void Reads(benchmark::State& state) {
    Support::TempFolder folder;
    Engine::SqliteStore store(folder.Path());
    for (int i = 0; i < 64; ++i) store.SetString("key" + std::to_string(i), "value " + std::to_string(i));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("key" + std::to_string(i++ % 64), ""));
}

} // namespace

BENCHMARK_CAPTURE(Writes, full_idle_checkpoint, Engine::StoreDurability::Full, 300)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Writes, full_no_checkpoint, Engine::StoreDurability::Full, 0)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Writes, normal_idle_checkpoint, Engine::StoreDurability::Normal, 300)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Writes, normal_no_checkpoint, Engine::StoreDurability::Normal, 0)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
// Normal durability with an explicit flush after each write, as a caller that wants every write
// on disk would do: the price of the sync comes back.
BENCHMARK_CAPTURE(Writes, normal_flush_each, Engine::StoreDurability::Normal, 300, true)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Reads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
