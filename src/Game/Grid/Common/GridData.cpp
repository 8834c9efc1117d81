/*
 * Builds and holds the one board shared by the grid code: a matrix, a path finder over it and a
 * dealer that uses both, all on one random service. Lookups take board coordinates and shift them
 * onto the padded matrix. Saving encodes the matrix into the level's stored data, while clearing
 * resets the contents but leaves these objects in place.
 */
#include "Game/Grid/Common/GridData.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/Random.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Core/Common/BoardConfig.h"
#include "Game/Core/Common/CoreLog.h"
#include "Game/Core/Common/ZelvoRandomService.h"
#include "Game/Core/Implements/BoardMatrix.h"
#include "Game/Core/Implements/BoardMatrixData.h"
#include "Game/Core/Implements/BoardPathFinder.h"
#include "Game/Level/LevelUtil.h"

using namespace ZGame::Velk::Core;

GridData& GridData::Instance() {
    // Made on first use; the language guards the creation.
    static GridData instance;
    return instance;
}

GridData::GridData() {
    // The core's few lines belong in the game's log file, not only on standard error.
    CoreLog::SetSink([](std::string_view text) { Engine::Log::Info(text); });
    // The board core draws from the engine's one generator, so --seed repeats a whole game.
    auto random =
        std::make_shared<ZelvoRandomService>([](int from, int to) { return Engine::Random::Range(from, to); },
                                             [](float from, float to) { return Engine::Random::Range(from, to); });
    // Order matters: the path finder takes the matrix and the dealer takes both, so each must
    // exist before it is passed on.
    _matrixData = std::make_shared<BoardMatrixData>(random);
    _path = std::make_shared<BoardPathFinder>(_matrixData, random);
    _boardMatrix = std::make_shared<ZGame::Velk::Core::BoardMatrix>(random, _path, _matrixData);
}

int GridData::GetIndex(Coord coord) const {
    const Array2D<int>& data = _matrixData->Data();
    // The border ring shifts board (0, 0) to matrix (1, 1). A coordinate of -1 still reads the
    // ring, while -2 would become index -1 and is caught here.
    if (!data.Contains(coord.X + 1, coord.Y + 1)) return Config::BoardConfig::NotIsIndexValue;
    return data(coord.X + 1, coord.Y + 1);
}

Engine::SpritePtr GridData::GetSprite(Coord coord) const {
    const int index = GetIndex(coord);
    const SpriteAssets* assets = GameData::SpriteAsset();
    // The empty marker is negative, so it must be turned away before the cast to an unsigned
    // index.
    if (index < 0 || !assets || index >= static_cast<int>(assets->listSprites.size())) return nullptr;
    return assets->listSprites[static_cast<std::size_t>(index)];
}

std::optional<std::array<Coord, 2>> GridData::FindPathInMatrix() const {
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    if (!_path->FindPath(p1, p2)) return std::nullopt;
    return std::array<Coord, 2>{p1, p2};
}

bool GridData::IsCleanGrid() const { return _matrixData->IsEmpty(); }

void GridData::SaveIndexMatrix() const {
    const GameSetting* setting = GameData::GameSetting();
    if (!setting) {
        Engine::Log::Error("GridData: no GameSetting registered; the board is not stored");
        return;
    }
    setting->LevelData()->MatrixSavedData().SetValue(LevelUtil::EncodeMatrix(_matrixData->Data()));
}

void GridData::Clear() {
    Cells = Array2D<Engine::Ref<CellObject>>();
    cellSize = Engine::Vector2();
    minimumClamp.reset();
    maximumClamp.reset();
    SelectedCoords.clear();
    _isLocked = false;
    _isPaused = false;
    // Init empties the matrix in place; the path code keeps hold of this object and its array, so
    // a new matrix would leave it searching the old board.
    _matrixData->Init(0, 0);
}

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "GridData", [] { GridData::Instance().Clear(); }, Engine::ProcessState::Layer::Game);
} // namespace
