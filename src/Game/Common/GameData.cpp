#include "Game/Common/GameData.h"

#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "ZFramework/Implement/ZF.h"

Engine::Ref<::GameSetting> GameData::_gameSetting;
Engine::Ref<SpriteAssets> GameData::_spriteAsset;
Engine::Ref<::LevelConfig> GameData::_levelConfig;

namespace {

template <class T> T* Cached(Engine::Ref<T>& cache) {
    if (T* live = cache.get()) return live;
    cache = Engine::Ref<T>(ZF::GC()->Find<T>());
    return cache.get();
}

} // namespace

::GameSetting* GameData::GameSetting() { return Cached(_gameSetting); }

SpriteAssets* GameData::SpriteAsset() { return Cached(_spriteAsset); }

::LevelConfig* GameData::LevelConfig() { return Cached(_levelConfig); }
