#pragma once

#include "Engine/Runtime/Object.h"

class GameSetting;
class LevelConfig;
class SpriteAssets;

// Where game code reaches the settings, the level list and the pictures. Each is found through
// the component registry on first use and looked up again once the cached one is gone.
class GameData {
public:
    // nullptr while none is registered.
    static ::GameSetting* GameSetting();
    static SpriteAssets* SpriteAsset();
    static ::LevelConfig* LevelConfig();

private:
    static Engine::Ref<::GameSetting> _gameSetting;
    static Engine::Ref<SpriteAssets> _spriteAsset;
    static Engine::Ref<::LevelConfig> _levelConfig;
};
