// Cost of the framework's hot paths: raising an event on the bus (10 handlers over the four
// priorities the game uses) and a setting write through ISettingStorage<T> next to the same
// write made on the store directly.
#include "ZFramework/Implement/EventManager.h"
#include "ZFramework/Implement/ZF.h"

#include "Engine/Base/ProcessState.h"
#include "Engine/Services/KeyValueStore.h"
#include "Support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Handlers are attached by address, so a counter has to stay in place for as long as the bus may
// call it.
struct Counter {
    long hits = 0;
    void On(const EventArgPtr&) { ++hits; }
};

// The caller must pass at least ten counters, one per handler. The priorities split as one at -99,
// four at 0, two at 10 and three at 99.
void AttachTen(IEventManager& bus, Counter* counters) {
    const int priorities[] = {-99, 0, 0, 0, 0, 10, 10, 99, 99, 99};
    for (int i = 0; i < 10; ++i) bus.AttachEvent("DidRemovedCells", priorities[i], &counters[i], &Counter::On);
}

void BM_RaiseEvent_10Handlers_4Priorities(benchmark::State& state) {
    ZF::Reset();
    Counter counters[10];
    AttachTen(*ZF::GE(), counters);
    for (auto _ : state) ZF::GE()->RaiseEvent("DidRemovedCells");
    benchmark::DoNotOptimize(counters[0].hits);
    // Resets while the counters are still in scope, since the bus was given pointers into this
    // stack array.
    ZF::Reset();
}
BENCHMARK(BM_RaiseEvent_10Handlers_4Priorities);

void BM_RaiseEvent_WithSenderArgument(benchmark::State& state) {
    ZF::Reset();
    Counter counters[10];
    AttachTen(*ZF::GE(), counters);
    int sender = 0;
    // Builds an empty std::any on each pass, so that cost is part of the figure.
    for (auto _ : state) ZF::GE()->RaiseEvent("DidRemovedCells", &sender, std::any{});
    ZF::Reset();
}
BENCHMARK(BM_RaiseEvent_WithSenderArgument);

// Nothing is attached after the reset, which leaves the bare cost of raising an event nobody
// listens to.
void BM_RaiseEvent_NoHandlers(benchmark::State& state) {
    ZF::Reset();
    for (auto _ : state) ZF::GE()->RaiseEvent("DidAdBannerLoaded");
}
BENCHMARK(BM_RaiseEvent_NoHandlers);

// A store in a temp folder, with the default (full) durability.
class StoreFixture : public benchmark::Fixture {
public:
    // Runs outside the timed loop. The folder belongs to the fixture and outlives a single run, so
    // it is emptied before a new store opens in it; the framework is reset once that store is the
    // default.
    void SetUp(const benchmark::State&) override {
        folder.Empty();
        Engine::KeyValueStore::SetDefault(std::make_unique<Engine::SqliteStore>(folder.Path()));
        ZF::Reset();
    }
    void TearDown(const benchmark::State&) override { Engine::ProcessState::ResetAll(); }
    Support::TempFolder folder;
};

BENCHMARK_F(StoreFixture, StoreSetIntAndFlush)(benchmark::State& state) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    int i = 0;
    for (auto _ : state) {
        // The value grows on each pass, so no write repeats the stored number, and the flush
        // inside the loop charges every write its own flush instead of sharing one across a batch.
        store.SetInt("__scoreSavedData", ++i);
        store.Flush();
    }
}

// Uses the same key and rising values as the direct store benchmark, so the two can be compared;
// the first write is 1, already different from the default of 0.
BENCHMARK_F(StoreFixture, SettingStorageIntWrite)(benchmark::State& state) {
    auto score = ZF::GS()->CreateStorage<int>("__scoreSavedData", 0);
    int i = 0;
    for (auto _ : state) score->SetValue(++i);
}

BENCHMARK_F(StoreFixture, SettingStorageIntRead)(benchmark::State& state) {
    auto score = ZF::GS()->CreateStorage<int>("__scoreSavedData", 0);
    // Written once before timing starts, so the loop measures reads alone.
    score->SetValue(42);
    for (auto _ : state) benchmark::DoNotOptimize(score->Value());
}

} // namespace

BENCHMARK_MAIN();
