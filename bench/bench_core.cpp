// Costs of the board core on the 16 x 9 board: a route query, the search for any connectable
// pair, a deal of 72 pairs from 36 pictures and a reshuffle of a sparse stuck board; the route
// and any-pair queries also answered by the breadth-first reference, as the peer to beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Game/Core/Common/ZelvoRandomService.h"
#include "Game/Core/Implements/BoardMatrix.h"
#include "Game/Core/Implements/BoardMatrixData.h"
#include "Game/Core/Implements/BoardPathFinder.h"
#include "Game/Core/PathReference.h"

using namespace ZGame::Velk::Core;

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 9;
constexpr int kPictures = 36;

struct Core {
    std::shared_ptr<ZelvoRandomService> random = std::make_shared<ZelvoRandomService>(2024);
    std::shared_ptr<BoardMatrixData> data = std::make_shared<BoardMatrixData>(random);
    std::shared_ptr<BoardPathFinder> finder = std::make_shared<BoardPathFinder>(data, random);
    BoardMatrix matrix{random, finder, data};
};

struct Query {
    Coord a, b;
};

// A dealt board, then (for the half board) 36 moves played by clearing connectable pairs.
std::unique_ptr<Core> MakeBoard(bool half) {
    auto core = std::make_unique<Core>();
    core->data->Init(kColumns, kRows);
    core->matrix.FillRandomIndexToMatrix(kPictures);
    for (int move = 0; half && move < kColumns * kRows / 4; ++move) {
        Coord p1 = Coord::Negative;
        Coord p2 = Coord::Negative;
        if (!core->finder->FindPath(p1, p2)) {
            core->matrix.Swap();
            --move;
            continue;
        }
        core->data->ClearValue(p1.X + 1, p1.Y + 1);
        core->data->ClearValue(p2.X + 1, p2.Y + 1);
    }
    if (!core->finder->HaveAnyPath()) {
        core->matrix.Swap();
    }
    return core;
}

// Every pair of tiles with the same picture.
std::vector<Query> SamePicturePairs(const Core& core) {
    const Array2D<int>& m = core.data->Data();
    std::vector<Coord> tiles;
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            if (m(x + 1, y + 1) > -1) {
                tiles.emplace_back(x, y);
            }
        }
    }
    std::vector<Query> queries;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            if (m(tiles[i].X + 1, tiles[i].Y + 1) == m(tiles[j].X + 1, tiles[j].Y + 1)) {
                queries.push_back({tiles[i], tiles[j]});
            }
        }
    }
    return queries;
}

// Median and 90th percentile over queries, each timed over a batch of repeats.
template <class Run> void AddQuantiles(benchmark::State& state, const std::vector<Query>& queries, Run run) {
    constexpr int kRepeats = 200;
    std::vector<double> perQuery;
    perQuery.reserve(queries.size());
    for (const Query& q : queries) {
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r) {
            benchmark::DoNotOptimize(run(q));
        }
        const auto end = std::chrono::steady_clock::now();
        perQuery.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kRepeats);
    }
    std::sort(perQuery.begin(), perQuery.end());
    state.counters["p50_ns"] = perQuery[perQuery.size() / 2];
    state.counters["p90_ns"] = perQuery[perQuery.size() * 9 / 10];
    state.counters["queries"] = static_cast<double>(queries.size());
}

// One query per iteration, cycling through the list; then the spread over single queries.
template <class Run> void RunQueries(benchmark::State& state, const std::vector<Query>& queries, Run run) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(run(queries[i]));
        i = i + 1 == queries.size() ? 0 : i + 1;
    }
    AddQuantiles(state, queries, run);
    state.SetItemsProcessed(state.iterations());
}

void BM_FindPath(benchmark::State& state) {
    const auto core = MakeBoard(state.range(0) != 0);
    std::vector<Coord> route;
    RunQueries(state, SamePicturePairs(*core), [&](const Query& q) { return core->finder->FindPath(q.a, q.b, route); });
}

void BM_ReferenceFindPath(benchmark::State& state) {
    const auto core = MakeBoard(state.range(0) != 0);
    CoreReference::PathReference reference;
    const Array2D<int>& m = core->data->Data();
    RunQueries(state, SamePicturePairs(*core),
               [&](const Query& q) { return reference.Connectable(m, q.a.X + 1, q.a.Y + 1, q.b.X + 1, q.b.Y + 1); });
}

void BM_HaveAnyPath(benchmark::State& state) {
    const auto core = MakeBoard(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core->finder->HaveAnyPath());
    }
}

void BM_ReferenceHaveAnyPath(benchmark::State& state) {
    const auto core = MakeBoard(state.range(0) != 0);
    CoreReference::PathReference reference;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reference.HaveAnyPath(core->data->Data()));
    }
}

void BM_Deal(benchmark::State& state) {
    Core core;
    core.data->Init(kColumns, kRows);
    for (auto _ : state) {
        core.matrix.FillRandomIndexToMatrix(kPictures);
        benchmark::ClobberMemory();
    }
}

// Four pairs fenced in two-by-two crosses on an otherwise empty board: no move until reshuffled.
// Each round restores the stuck board first (a copy of 18 x 11 cells).
void BM_SwapSparseStuck(benchmark::State& state) {
    Core core;
    core.data->Init(kColumns, kRows);
    Array2D<int>& m = core.data->Data();
    const int crosses[4][2] = {{2, 2}, {7, 6}, {11, 2}, {13, 6}};
    int picture = 0;
    for (const auto& c : crosses) {
        m(c[0], c[1]) = m(c[0] + 1, c[1] + 1) = picture;
        m(c[0] + 1, c[1]) = m(c[0], c[1] + 1) = picture + 1;
        picture += 2;
    }
    const Array2D<int> stuck = m;
    if (core.finder->HaveAnyPath()) {
        state.SkipWithError("the board is not stuck");
        return;
    }
    for (auto _ : state) {
        core.data->Fill(stuck);
        core.matrix.Swap();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FindPath)->ArgName("half")->Arg(0)->Arg(1);
BENCHMARK(BM_ReferenceFindPath)->ArgName("half")->Arg(0)->Arg(1);
BENCHMARK(BM_HaveAnyPath)->ArgName("half")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceHaveAnyPath)->ArgName("half")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Deal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwapSparseStuck)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
