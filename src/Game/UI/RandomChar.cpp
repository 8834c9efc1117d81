/*
 * Copies the registered tile pictures once at start, then shows a random one at intervals.
 */
#include "Game/UI/RandomChar.h"

#include "Engine/Runtime/Time.h"
#include "Engine/Services/Random.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/SpriteAssets.h"

void RandomChar::Start() {
    _char = GetComponent<Engine::Image>();
    if (SpriteAssets* assets = GameData::SpriteAsset()) {
        _listSprite = assets->listSprites;
        ShowRandom();
    }
}

void RandomChar::Update() {
    const float now = Engine::Time::timeSinceLevelLoad();
    // _timeRandom begins at 0, so with a delay of 30 the first timed change is due 30 s after
    // level load, however late Start ran.
    if (now >= _timeRandom + _delayTime) {
        ShowRandom();
        _timeRandom = now;
    }
}

void RandomChar::ShowRandom() {
    Engine::Image* image = _char.get();
    if (!image || _listSprite.empty()) return;
    image->SetSprite(_listSprite[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_listSprite.size())))]);
}
