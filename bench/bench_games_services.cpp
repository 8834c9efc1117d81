// Costs of the games services' tables on a real database file with full durability, on the main
// thread: a score report (kept best or not), loading the top five of a board with many players,
// the first use on a connection (the tables checked page by page), and one profile look-up.
#include "Engine/Services/Database.h"
#include "Engine/Services/KeyValueStore.h"
#include "Platform/GamesServices/ServicesTables.h"
#include "Support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Platform::GamesServices;

namespace {

struct Board {
    Support::TempFolder folder;
    std::unique_ptr<ServicesTables> tables;
    std::string me;

    explicit Board(int players) {
        Engine::KeyValueStore::UseFolderForDefault(folder.Path());
        tables = std::make_unique<ServicesTables>();
        // One transaction for the set-up: thousands of durable commits would take minutes.
        tables->Database()->Exec("BEGIN");
        for (int i = 0; i < players; ++i) {
            auto p = tables->EnsurePlayer("player" + std::to_string(i), i);
            tables->ReportScore("board", p->id, (i * 7919) % 100000, i);
        }
        me = tables->EnsurePlayer("me", 0)->id;
        tables->Database()->Exec("COMMIT");
    }
    ~Board() {
        tables.reset();
        Engine::KeyValueStore::SetDefault(nullptr);
    }
};

void ReportNotBetter(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    b.tables->ReportScore("board", b.me, 1'000'000, 0);
    for (auto _ : state) benchmark::DoNotOptimize(b.tables->ReportScore("board", b.me, 5, 1));
}
BENCHMARK(ReportNotBetter)->Arg(100)->Arg(10000);

void ReportNewBest(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    std::int64_t v = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.tables->ReportScore("board", b.me, ++v, 1));
}
BENCHMARK(ReportNewBest)->Arg(100)->Arg(10000);

void TopFive(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(b.tables->TopScores("board", 5));
}
BENCHMARK(TopFive)->Arg(100)->Arg(10000);

void PlayerRank(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    b.tables->ReportScore("board", b.me, 50000, 0);
    for (auto _ : state) benchmark::DoNotOptimize(b.tables->PlayerScore("board", b.me));
}
BENCHMARK(PlayerRank)->Arg(100)->Arg(10000);

void FirstUseOnAConnection(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ServicesTables fresh;
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh.FindPlayer(b.me));
    }
}
BENCHMARK(FirstUseOnAConnection)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
