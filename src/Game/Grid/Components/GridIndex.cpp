#include "Game/Grid/Components/GridIndex.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>

#include "Engine/Base/Log.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Core/Common/BoardConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Common/GridPlayEnd.h"
#include "ZFramework/Implement/ZF.h"

using ZGame::Velk::Core::Array2D;

namespace {

// Items of the stored text form: the padded matrix, comma-separated.
std::size_t ItemCount(const std::string& text) {
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
}

// What keeps a stored board from being played to its end: a tile on the ring, a value that is no
// picture of the list (hidden and untouchable), a picture on an odd number of tiles (one never
// pairs); "" when none. pictures < 0: the list is not known.
std::string Unplayable(const Array2D<int>& data, int pictures) {
    const int empty = ZGame::Velk::Core::Config::BoardConfig::NotIsIndexValue;
    std::map<int, int> counts;
    for (int x = 0; x < data.Width(); ++x)
        for (int y = 0; y < data.Height(); ++y) {
            const bool ring = x == 0 || y == 0 || x == data.Width() - 1 || y == data.Height() - 1;
            const int v = data(x, y);
            if (v < empty || (ring && v != empty)) return "it has values that are no pictures";
            if (v == empty) continue;
            if (pictures >= 0 && v >= pictures)
                return "it shows picture " + std::to_string(v) + " of a list of " + std::to_string(pictures);
            ++counts[v];
        }
    for (const auto& [picture, count] : counts)
        if (count % 2 != 0)
            return "picture " + std::to_string(picture) + " is on " + std::to_string(count) +
                   " tiles, which cannot all pair";
    return {};
}

} // namespace

void GridIndex::Awake() {
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::StartRandomGame, this, &GridIndex::OnStartRandomGame);
    events.AttachEvent(EventDefines::QuitGame, this, &GridIndex::OnStartRandomGame);
    events.AttachEvent(EventDefines::StartGame, this, &GridIndex::OnStartGame);
    events.AttachEvent(EventDefines::ShuffleGridSprite, this, &GridIndex::OnShuffleSprite);
    for (const char* end : GridPlayEnd::Events)
        events.AttachEvent(end, GridPlayEnd::StopPriority, this, &GridIndex::OnPlayEnded);
}

void GridIndex::InitLevel() {
    const LevelConfig* config = GameData::LevelConfig();
    if (!config) return;
    const auto level = config->CurrentLevel();
    _grid->MatrixData()->Init(level->columns, level->rows);
}

void GridIndex::OnStartRandomGame() {
    InitLevel();
    RestartRoutine(_dealEnum, RandomSpriteIndexWithFindPath());
}

void GridIndex::OnStartGame() {
    StopRoutine(_dealEnum);
    InitLevel();
    if (LoadIndexMatrix()) {
        ZF::GE()->RaiseEvent(EventDefines::DidInitedIndex);
        return;
    }
    _dealEnum = StartRoutine(RandomSpriteIndexWithFindPath());
}

// A shuffle still under way would store its board over the rolled-back or quit game.
void GridIndex::OnPlayEnded() { StopRoutine(_shuffleEnum); }

void GridIndex::OnShuffleSprite() { RestartRoutine(_shuffleEnum, ShuffleSpriteIndexWithFindPath()); }

bool GridIndex::LoadIndexMatrix() {
    const GameSetting* setting = GameData::GameSetting();
    if (!setting) return false;
    const std::string saved = setting->LevelData()->MatrixSavedData().Value();
    if (saved.empty()) return false;
    auto& matrix = *_grid->MatrixData();
    const int width = matrix.Data().Width();
    const int height = matrix.Data().Height();
    std::string problem;
    if (ItemCount(saved) != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        problem = "it holds " + std::to_string(ItemCount(saved)) + " cells, the level's board " +
                  std::to_string(width * height);
    else {
        try {
            matrix.FillFromEncodedData(saved);
            const SpriteAssets* assets = GameData::SpriteAsset();
            // A deal without pictures still uses one kind of tile.
            const int pictures = assets ? std::max(1, static_cast<int>(assets->listSprites.size())) : -1;
            problem = Unplayable(matrix.Data(), pictures);
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (problem.empty()) return true;
    // The rest of the stored game (score, level, time, hints, shuffles) stays as it is.
    Engine::Log::Warning("GridIndex: the stored board cannot be used (" + problem + "); dealing a fresh board");
    matrix.Init(width - 2, height - 2);
    return false;
}

int GridIndex::NumberCard() {
    const SpriteAssets* assets = GameData::SpriteAsset();
    const GameSetting* setting = GameData::GameSetting();
    const int count = assets ? static_cast<int>(assets->listSprites.size()) : 0;
    const int wanted =
        (assets ? assets->baseNumberSprites : 0) + (setting ? setting->LevelData()->Extends().Value() : 0);
    return std::min(count, wanted);
}

Engine::Routine GridIndex::RandomSpriteIndexWithFindPath() {
    const int numberCard = NumberCard();
    ZF::LG()->I("Index Length: {0}", numberCard);
    // Without pictures the deal still needs one kind of tile to be playable at all.
    _grid->BoardMatrix()->FillRandomIndexToMatrix(std::max(1, numberCard));
    co_await Engine::NextFrame{};
    ZF::GE()->RaiseEvent(EventDefines::DidInitedIndex);
}

Engine::Routine GridIndex::ShuffleSpriteIndexWithFindPath() {
    _grid->BoardMatrix()->Swap();
    co_await Engine::NextFrame{};
    ZF::GE()->RaiseEvent(EventDefines::DidShuffleGrid);
}
