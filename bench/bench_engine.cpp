// Engine overhead per frame: 1,000 behaviours with an Update and 1,000 routines, on the headless
// host. Also counts heap allocations per frame in steady state (should be zero).
#include "Engine/Runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

} // namespace

// Replacing the global allocator pairs operator new with free(); g++ cannot see that the pair is
// ours and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Engine;

struct Spinner : Behaviour {
    float angle = 0.0f;
    void Update() override { angle += Time::deltaTime(); }
};

struct Waiter : Behaviour {
    int resumes = 0;
    Routine Sleep() {
        for (;;) co_await WaitSeconds{1e9};
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

enum class Load { Updates, UpdatesAndWaitingRoutines, UpdatesAndResumingRoutines };

void Build(Load load) {
    SceneObject* root = SceneObject::Create("bench");
    for (int i = 0; i < 1000; ++i) SceneObject::Create("spinner", root)->AddComponent<Spinner>();
    if (load == Load::Updates) return;
    for (int i = 0; i < 1000; ++i) {
        Waiter* w = SceneObject::Create("waiter", root)->AddComponent<Waiter>();
        w->StartRoutine(load == Load::UpdatesAndWaitingRoutines ? w->Sleep() : w->EveryFrame());
    }
}

void FrameBench(benchmark::State& state, Load load) {
    Host host;
    Build(load);
    host.Run(10); // Start calls and first-frame growth out of the way
    long long before = g_allocations.load();
    for (auto _ : state) host.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}

void BM_Frame_1000Updates(benchmark::State& s) { FrameBench(s, Load::Updates); }
void BM_Frame_1000Updates_1000WaitingRoutines(benchmark::State& s) { FrameBench(s, Load::UpdatesAndWaitingRoutines); }
void BM_Frame_1000Updates_1000RoutinesResumedEveryFrame(benchmark::State& s) {
    FrameBench(s, Load::UpdatesAndResumingRoutines);
}

BENCHMARK(BM_Frame_1000Updates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000Updates_1000WaitingRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000Updates_1000RoutinesResumedEveryFrame)->Unit(benchmark::kMicrosecond);

// Making and destroying a small prefab tree each frame, the cost pools avoid.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    Host host;
    Prefab tile("tile", [](SceneObject& root) {
        root.AddComponent<Spinner>();
        SceneObject::Create("picture", &root)->AddComponent<Spinner>();
    });
    for (auto _ : state) {
        Destroy(tile.Instantiate());
        host.Step();
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

// Deactivate and reactivate 144 pooled tiles (what a board recycle does).
void BM_RecycleAndReuse144(benchmark::State& state) {
    Host host;
    std::vector<SceneObject*> tiles;
    SceneObject* board = SceneObject::Create("board");
    for (int i = 0; i < 144; ++i) {
        SceneObject* t = SceneObject::Create("tile", board);
        t->AddComponent<Spinner>();
        tiles.push_back(t);
    }
    host.Step();
    for (auto _ : state) {
        for (auto* t : tiles) t->SetActive(false);
        for (auto* t : tiles) t->SetActive(true);
    }
}
BENCHMARK(BM_RecycleAndReuse144)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
