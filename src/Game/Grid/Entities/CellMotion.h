#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Math.h"

class CellObject;

// What a tile shows of a change the board has already made: its picture arriving from another
// cell (a slide, a shuffle) or a shake for a pair that does not connect. Only the drawing moves:
// the tile's place, its touches and the game's timing stay as they are.
class CellMotion : public Engine::Behaviour {
public:
    static constexpr float SlideSeconds = 0.12f;
    static constexpr float ShuffleSeconds = 0.3f;
    static constexpr float ShakeSeconds = 0.2f;

    // The picture is drawn `from` pixels away at first and eases out onto the tile.
    void ArriveFrom(Engine::Vector2 from, float seconds);
    // A short sideways shake in coral.
    void Shake();
    // Back to the tile's own place and colours at once.
    void Stop();

    bool IsMoving() const { return _arriveLeft > 0 || _shakeLeft > 0; }
    // Where the picture is drawn now, in pixels from the tile.
    Engine::Vector2 CurrentOffset() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    CellObject* _cell = nullptr;
    Engine::Vector2 _from;
    float _arriveSeconds = 0, _arriveLeft = 0;
    float _shakeLeft = 0;
};
