#include "Game/Configs/LevelConfig.h"

#include <algorithm>
#include <cmath>

#include "Engine/Base/Log.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Level/LevelUtil.h"
#include "ZFramework/Implement/ZF.h"

void LevelConfig::Awake()
{
    ZF::GC()->Attach<LevelConfig>(this, true);
    if (levels.empty())
        Engine::Log::Error(NoLevelsMessage);
}

std::shared_ptr<const Level> LevelConfig::CurrentLevel() const
{
    if (levels.empty())
    {
        static const auto fallback = std::make_shared<const Level>();
        return fallback;
    }
    const GameSetting* setting = GameData::GameSetting();
    const int index = setting ? setting->LevelData()->LevelIndex().Value() : 0;
    if (index < 0 || index >= static_cast<int>(levels.size()))
    {
        Engine::Log::Warning("Stored level index " + std::to_string(index) + " is outside the " +
                             std::to_string(levels.size()) + " levels; playing the first level");
        return levels.front();
    }
    return levels[static_cast<std::size_t>(index)];
}

float LevelConfig::TimeToPlay() const
{
    const GameSetting* setting = GameData::GameSetting();
    const auto level = CurrentLevel();
    if (!setting)
        return static_cast<float>(level->timeToPlay);
    const int base = setting->IsTimingMode() ? level->playInTimingMode : level->timeToPlay;
    const int turn = setting->LevelData()->Turn().Value();
    const int cut = static_cast<int>(std::floor(static_cast<float>(turn) * setting->lessTimePerTurn));
    return static_cast<float>(base - cut);
}

void LevelConfig::CreateNew()
{
    GameSetting* setting = GameData::GameSetting();
    if (!setting)
    {
        Engine::Log::Error("LevelConfig: no GameSetting registered; no new game started");
        return;
    }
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

void LevelConfig::CreateNextLevel()
{
    GameSetting* setting = GameData::GameSetting();
    if (!setting)
    {
        Engine::Log::Error("LevelConfig: no GameSetting registered; the level stays");
        return;
    }
    const auto data = setting->LevelData();
    int next = data->LevelIndex().Value() + 1;
    int turn = data->Turn().Value();
    if (next >= static_cast<int>(levels.size()))
    {
        turn = std::min(turn + 1, setting->maxTurn);
        next = 0;
    }
    data->LevelIndex().SetValue(next);
    data->Turn().SetValue(turn);
    data->TimePlayed().SetValue(0.0f);
    data->MatrixSavedData().SetValue("");
    setting->BackupLevelData();
}

void LevelConfig::CalExtend()
{
    GameSetting* setting = GameData::GameSetting();
    const SpriteAssets* sprites = GameData::SpriteAsset();
    if (!setting || !sprites)
        return;
    const auto data = setting->LevelData();
    const int extends = LevelUtil::PictureExtension(data->Turn().Value(), data->LevelIndex().Value(),
                                                    static_cast<int>(levels.size()), setting->levelPerExt,
                                                    sprites->baseNumberSprites,
                                                    static_cast<int>(sprites->listSprites.size()),
                                                    data->Extends().Value());
    if (extends != data->Extends().Value())
        data->Extends().SetValue(extends);
}
