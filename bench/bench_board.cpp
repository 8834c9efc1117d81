// The board in play (software renderer, offscreen, at the window size given): a frame of a full
// 16 x 9 board with a route shown when nothing changes (recording and comparing only), while one
// match animates (the changed boxes drawn), and drawn whole; the board behaviours' frames
// without drawing while matches run, and the objects one match creates once the pools are warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Input.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Engine/Services/Resources.h"
#include "Game/Common/EventDefines.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Grid/GridBoard.h"
#include "ZFramework/Implement/ZF.h"

#include "Support/TempFolder.h"

namespace {

// The build folder's assets beside this program; __FILE__ may be relative (ccache's base folder),
// and a board without its pictures draws nothing worth measuring.
std::string AssetsFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (const auto& dir :
         {self.parent_path() / "assets", std::filesystem::path(__FILE__).parent_path().parent_path() / "assets"})
        if (std::filesystem::is_regular_file(dir / "themes.json", ec)) return dir.string();
    std::fprintf(stderr, "bench_board: no assets folder beside %s\n", self.string().c_str());
    std::exit(2);
}

struct PlayingBoard {
    Support::TempFolder temp;
    // Initialised from temp, so it must stay declared below it.
    std::string folder = temp.Path();
    std::unique_ptr<Engine::Host> host;
    std::unique_ptr<Engine::GameWindow> window;
    GameSetting* setting = nullptr;
    int swapped = 0;
    int cleaned = 0;
    int stuck = 0;

    explicit PlayingBoard(int width = 1280, int height = 720) {
        Engine::Log::SetStderr(false);
        Engine::KeyValueStore::UseFolderForDefault(folder);
        Engine::Resources::SetAssetsFolder(AssetsFolder());
        ZF::Reset();
        GridData::Instance().Clear();
        Engine::Random::InitState(11);
        host = std::make_unique<Engine::Host>();
        Engine::ScreenOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        window = std::make_unique<Engine::GameWindow>(options);

        Engine::SceneObject* settings = Engine::SceneObject::Create("Settings");
        setting = settings->AddComponent<GameSetting>();
        auto level = std::make_shared<Level>();
        level->columns = 16;
        level->rows = 9;
        level->movingDirection.assign(16 * 9, MovingDirection::Bottom);
        settings->AddComponent<LevelConfig>(std::vector<std::shared_ptr<const Level>>{level});
        settings->AddComponent<SpriteAssets>()->LoadFromResources();
        setting->LevelData()->Swap().SetValue(10);

        Engine::SceneObject* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        GridBoard::Build(canvas);
        ZF::GE()->AttachEvent(EventDefines::DidSwapGrid, EventHandler([this](const EventArgPtr&) { ++swapped; }));
        ZF::GE()->AttachEvent(EventDefines::DidCleanGrid, EventHandler([this](const EventArgPtr&) { ++cleaned; }));
        ZF::GE()->AttachEvent(EventDefines::PreGameOverOutOfSwap,
                              EventHandler([this](const EventArgPtr&) { ++stuck; }));
        NewBoard();
    }

    ~PlayingBoard() {
        window.reset();
        host.reset();
        ZF::Reset();
        GridData::Instance().Clear();
        Engine::KeyValueStore::SetDefault(nullptr);
    }

    void NewBoard() {
        setting->LevelData()->MatrixSavedData().SetValue("");
        setting->LevelData()->Swap().SetValue(10);
        cleaned = 0;
        stuck = 0;
        ZF::GE()->RaiseEvent(EventDefines::StartGame);
        host->RunUntil([] { return !GridData::Instance().IsLocked() && GridData::Instance().Cells.Width() == 16; }, 30);
        host->Run(2);
    }

    Engine::Vector2 At(Coord c) {
        return Engine::Layout::WorldPosition(GridData::Instance().Cells(c.X, c.Y)->gameObject());
    }

    // Touches a connectable pair (two frames) and runs until the board takes touches again.
    void Match() {
        GridData& grid = GridData::Instance();
        const auto pair = grid.FindPathInMatrix();
        if (!pair) return;
        Engine::Input::InjectClick(At((*pair)[0]));
        host->Step();
        Engine::Input::InjectClick(At((*pair)[1]));
        host->Step();
        const int before = swapped;
        host->RunUntil([&] { return (swapped > before && !grid.IsLocked()) || cleaned > 0 || stuck > 0; }, 200);
    }
};

enum class FrameCase { Unchanged, OneMatch, FullRedraw };

// Args: width, height, case (0 unchanged, 1 one match animating, 2 full redraw).
void BM_BoardFrame(benchmark::State& state) {
    PlayingBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto what = static_cast<FrameCase>(state.range(2));
    // Headless draws only when asked to; the offscreen target keeps its picture as a window does.
    board.window->SetDrawing(true);
    // A route across the board, as it is drawn for a match.
    Engine::SceneObject* line = ZF::GO()->ReuseObject(GridBoard::LineTemplate(), Engine::Vector2(), 0);
    auto* renderer = line->GetComponent<Engine::LineRenderer>();
    renderer->SetWidth(8);
    renderer->SetPositions({board.At(Coord(0, 0)), board.At(Coord(0, 8)) + Engine::Vector2(0, 60),
                            board.At(Coord(15, 8)) + Engine::Vector2(0, 60), board.At(Coord(15, 3))});
    ZF::GO()->ReuseObject(GridBoard::NodeTemplate(), board.At(Coord(0, 0)), 0);
    ZF::GO()->ReuseObject(GridBoard::NodeTemplate(), board.At(Coord(15, 3)), 0);
    board.host->Run(3);
    GridData& grid = GridData::Instance();
    const auto pair = grid.FindPathInMatrix();
    if (!pair) {
        state.SkipWithError("the board has no pair to match");
        return;
    }
    const auto drawnBefore = board.window->drawnFrames();
    int frames = 0;
    for (auto _ : state) {
        switch (what) {
        case FrameCase::Unchanged: board.host->Step(); break;
        case FrameCase::OneMatch: {
            // The two tiles of a match shrinking away under the route, over and over: what a
            // match animates, without the rules deciding when (the bench has no play scene).
            const float t = static_cast<float>(frames % 30) / 30.0f;
            for (Coord c : {(*pair)[0], (*pair)[1]})
                grid.Cells(c.X, c.Y)->gameObject()->rectTransform().SetLocalScale({1 - 0.6f * t, 1 - 0.6f * t});
            board.host->Step();
            break;
        }
        case FrameCase::FullRedraw:
            board.host->Step();
            Engine::detail::RenderFrame(board.window->renderer(), Engine::Color::black());
            break;
        }
        // Offscreen nothing is presented: the queued drawing is done here, as a present would.
        board.window->renderer().Flush();
        ++frames;
    }
    state.counters["tiles"] = 144;
    state.counters["drawn"] = benchmark::Counter(
        what == FrameCase::FullRedraw ? frames : static_cast<double>(board.window->drawnFrames() - drawnBefore));
    state.SetLabel(what == FrameCase::Unchanged  ? "unchanged"
                   : what == FrameCase::OneMatch ? "one match animating"
                                                 : "full redraw");
}
BENCHMARK(BM_BoardFrame)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames without drawing while the board plays match after match: everything but the render.
void BM_BoardBehavioursPlaying(benchmark::State& state) {
    PlayingBoard board;
    board.window->SetDrawing(false);
    GridData& grid = GridData::Instance();
    int phase = 0;
    for (auto _ : state) {
        if (board.cleaned > 0 || board.stuck > 0) {
            state.PauseTiming();
            board.NewBoard();
            state.ResumeTiming();
        }
        if (!grid.IsLocked() && phase == 0) {
            if (const auto pair = grid.FindPathInMatrix()) {
                Engine::Input::InjectClick(board.At((*pair)[0]));
                Engine::Input::InjectClick(board.At((*pair)[1]));
            }
        }
        phase = (phase + 1) % 2;
        board.host->Step();
    }
}
BENCHMARK(BM_BoardBehavioursPlaying)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BoardIdleFrameWithoutDrawing(benchmark::State& state) {
    PlayingBoard board;
    board.window->SetDrawing(false);
    for (auto _ : state) board.host->Step();
}
BENCHMARK(BM_BoardIdleFrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime();

int CountObjects(Engine::SceneObject* o) {
    int n = 1;
    for (int i = 0; i < o->childCount(); ++i) n += CountObjects(o->GetChild(i));
    return n;
}

int SceneObjects() {
    int n = 0;
    for (Engine::SceneObject* root : Engine::GetRootObjects()) n += CountObjects(root);
    return n;
}

// Scene objects made during one whole match, pools warm; and every engine object (components
// too: a tile's first shrink adds its tween component once).
void BM_MatchObjectsCreated(benchmark::State& state) {
    PlayingBoard board;
    board.window->SetDrawing(false);
    for (int warm = 0; warm < 4; ++warm) board.Match();
    // One-time things of the scene (the framework's host object, delayed ad calls) happen first.
    board.host->Run(120);
    long long made = 0;
    long long sceneObjects = 0;
    long long matches = 0;
    for (auto _ : state) {
        if (board.cleaned > 0 || board.stuck > 0) {
            state.PauseTiming();
            board.NewBoard();
            for (int warm = 0; warm < 2; ++warm) board.Match();
            state.ResumeTiming();
        }
        const int objectsBefore = SceneObjects();
        Engine::SceneObject* before = Engine::SceneObject::Create("Probe");
        const int first = before->GetInstanceID();
        board.Match();
        Engine::SceneObject* after = Engine::SceneObject::Create("Probe");
        sceneObjects += SceneObjects() - objectsBefore - 2;
        made += after->GetInstanceID() - first - 1;
        ++matches;
        Engine::DestroyImmediate(before);
        Engine::DestroyImmediate(after);
    }
    const double n = matches ? static_cast<double>(matches) : 1.0;
    state.counters["scene_objects_per_match"] = static_cast<double>(sceneObjects) / n;
    state.counters["engine_objects_per_match"] = static_cast<double>(made) / n;
}
BENCHMARK(BM_MatchObjectsCreated)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
