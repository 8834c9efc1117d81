#include "Game/Configs/LevelConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/Base/Log.h"
#include "Game/Common/GameData.h"
#include "Game/Common/StoredStep.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Level/LevelUtil.h"
#include "ZFramework/Implement/ZF.h"

void LevelConfig::Awake() {
    ZF::GC()->Attach<LevelConfig>(this, true);
    if (levels.empty()) Engine::Log::Error(NoLevelsMessage);
}

void LevelConfig::CheckStoredGame() const {
    const GameSetting* setting = GameData::GameSetting();
    if (!setting || !setting->LevelData()) return;
    const auto data = setting->LevelData();
    std::string fixed;
    // outside < low: the nearest end of the range; else that value.
    const auto keepWithin = [&fixed](ISettingStorage<int>& stored, const char* what, int low, int high,
                                     int outside = std::numeric_limits<int>::min()) {
        const int value = stored.Value();
        high = std::max(low, high);
        int within = std::clamp(value, low, high);
        if (within != value && outside >= low) within = outside;
        if (within == value) return;
        stored.SetValue(within);
        fixed += std::string(fixed.empty() ? "" : ", ") + what + " " + std::to_string(value) + " -> " +
                 std::to_string(within);
    };
    const int levelCount = static_cast<int>(levels.size());
    // An index outside the list (a damaged store or a shorter list) starts at the first level.
    keepWithin(data->LevelIndex(), "level index", 0, levelCount - 1, 0);
    keepWithin(data->Turn(), "turn", 0, setting->maxTurn);
    const SpriteAssets* sprites = GameData::SpriteAsset();
    const int beyondBase = sprites ? sprites->ExtendSprite() : std::numeric_limits<int>::max();
    keepWithin(data->Extends(), "picture extension", 0, beyondBase);
    keepWithin(data->Swap(), "shuffles", -1, setting->maxSwap);
    keepWithin(data->Remind(), "hints", 0, setting->maxRemind);
    if (!fixed.empty())
        Engine::Log::Warning("Stored game out of range (" + fixed + " of " + std::to_string(levelCount) +
                             " levels); corrected");
}

std::shared_ptr<const Level> LevelConfig::CurrentLevel() const {
    if (levels.empty()) {
        static const auto fallback = std::make_shared<const Level>();
        return fallback;
    }
    CheckStoredGame();
    const GameSetting* setting = GameData::GameSetting();
    const int index = setting ? setting->LevelData()->LevelIndex().Value() : 0;
    if (index < 0 || index >= static_cast<int>(levels.size())) return levels.front();
    return levels[static_cast<std::size_t>(index)];
}

float LevelConfig::TimeToPlay() const {
    const GameSetting* setting = GameData::GameSetting();
    const auto level = CurrentLevel();
    if (!setting) return static_cast<float>(level->timeToPlay);
    const int base = setting->IsTimingMode() ? level->playInTimingMode : level->timeToPlay;
    const int turn = setting->LevelData()->Turn().Value();
    // In double and bounded: a large turn or time per turn must not overflow the int it ends in.
    const double cut = std::floor(static_cast<double>(static_cast<float>(turn) * setting->lessTimePerTurn));
    constexpr double bound = 1e9;
    return static_cast<float>(static_cast<double>(base) - std::clamp(cut, -bound, bound));
}

void LevelConfig::CreateNew() {
    GameSetting* setting = GameData::GameSetting();
    if (!setting) {
        Engine::Log::Error("LevelConfig: no GameSetting registered; no new game started");
        return;
    }
    StoredStep step;
    step.Begin();
    const auto data = setting->LevelData();
    data->LevelIndex().SetValue(0);
    data->MatrixSavedData().SetValue("");
    data->Score().SetValue(0);
    data->TimePlayed().SetValue(0.0f);
    data->Turn().SetValue(0);
    data->Extends().SetValue(0);
    data->Swap().SetValue(setting->maxSwap);
    data->Remind().SetValue(setting->maxRemind);
    setting->BackupLevelData();
}

void LevelConfig::CreateNextLevel() {
    GameSetting* setting = GameData::GameSetting();
    if (!setting) {
        Engine::Log::Error("LevelConfig: no GameSetting registered; the level stays");
        return;
    }
    StoredStep step;
    step.Begin();
    CheckStoredGame();
    const auto data = setting->LevelData();
    int next = data->LevelIndex().Value() + 1;
    int turn = data->Turn().Value();
    if (next >= static_cast<int>(levels.size())) {
        turn = std::min(turn + 1, setting->maxTurn);
        next = 0;
    }
    data->LevelIndex().SetValue(next);
    data->Turn().SetValue(turn);
    data->TimePlayed().SetValue(0.0f);
    data->MatrixSavedData().SetValue("");
    setting->BackupLevelData();
}

void LevelConfig::CalExtend() {
    GameSetting* setting = GameData::GameSetting();
    const SpriteAssets* sprites = GameData::SpriteAsset();
    if (!setting || !sprites) return;
    CheckStoredGame();
    const auto data = setting->LevelData();
    const int extends = LevelUtil::PictureExtension(
        data->Turn().Value(), data->LevelIndex().Value(), static_cast<int>(levels.size()), setting->levelPerExt,
        sprites->baseNumberSprites, static_cast<int>(sprites->listSprites.size()), data->Extends().Value());
    if (extends != data->Extends().Value()) data->Extends().SetValue(extends);
}
