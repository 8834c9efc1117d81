/*
 * Draws a tile away from its place for a moment, using two countdowns, one for arriving and one
 * for shaking. Starting a motion sets its countdown and enables the component; Update runs both
 * down, Apply turns what is left into an offset and a tint, and the component disables itself when
 * both reach 0. The two can overlap, and their offsets add up.
 */
#include "Game/Grid/Entities/CellMotion.h"

#include <algorithm>
#include <cmath>

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Graphic.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/UI/Look.h"

namespace {
constexpr float ShakeTurns = 3;     // back-and-forths in one shake
constexpr float ShakeShare = 0.09f; // of the tile's width, at its widest
} // namespace

void CellMotion::Awake() {
    _cell = GetComponent<CellObject>();
    SetEnabled(false);
}

void CellMotion::ArriveFrom(Engine::Vector2 from, float seconds) {
    if (seconds <= 0 || (from.x == 0 && from.y == 0)) return;
    _from = from;
    _arriveSeconds = seconds;
    _arriveLeft = seconds;
    SetEnabled(true);
    // Applied at once, so the picture is not seen on the tile before the first Update.
    Apply();
}

void CellMotion::Shake() {
    _shakeLeft = ShakeSeconds;
    SetEnabled(true);
    Apply();
}

void CellMotion::Stop() {
    _arriveLeft = 0;
    _shakeLeft = 0;
    Apply();
    SetEnabled(false);
}

Engine::Vector2 CellMotion::CurrentOffset() const {
    Engine::Vector2 offset;
    if (_arriveLeft > 0) {
        // Ease-out: fast at first, settling on the tile.
        const float left = _arriveLeft / _arriveSeconds;
        // With half the time left only 0.125 of the distance remains.
        const float remain = left * left * left;
        offset = Engine::Vector2(_from.x * remain, _from.y * remain);
    }
    if (_shakeLeft > 0) {
        const float t = 1 - _shakeLeft / ShakeSeconds;
        const float width = gameObject()->rectTransform().worldRect().w;
        // The swing narrows as t goes from 0 to 1. On a tile 100 wide at t = 0.25 it is 100 * 0.09
        // * 0.75 * sin(1.5 pi), or -6.75.
        offset.x += width * ShakeShare * (1 - t) * std::sin(2 * 3.14159265f * ShakeTurns * t);
    }
    return offset;
}

void CellMotion::Update() {
    const float dt = Engine::Time::deltaTime();
    _arriveLeft = std::max(0.0f, _arriveLeft - dt);
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    // Runs before the switch-off, so the last frame puts the picture exactly on the tile in plain
    // white.
    Apply();
    if (!IsMoving()) SetEnabled(false);
}

void CellMotion::Apply() {
    gameObject()->rectTransform().SetDrawOffset(CurrentOffset());
    if (!_cell) return;
    // The coral fades as the shake settles.
    const float coral = _shakeLeft > 0 ? std::min(1.0f, 1.6f * _shakeLeft / ShakeSeconds) : 0.0f;
    const Engine::Color tint = Engine::Color::Lerp(Engine::Color::white(), Look::Bad, coral * 0.75f);
    for (Engine::Image* image : {_cell->bg.get(), _cell->icon.get()})
        if (image)
            image->SetColor(image == _cell->icon.get()
                                ? Engine::Color::Lerp(Engine::Color::white(), Look::Bad, coral * 0.35f)
                                : tint);
}
