#pragma once

#include <vector>

#include "Engine/Runtime/Behaviour.h"

class CellObject;
class GridData;

// Puts the pictures of the matrix on the tiles. A demonstration board instead flies its pictures
// in one by one, waits, hides them all and starts again, until a real game starts.
class GridSprite : public Engine::Behaviour
{
public:
    // Seconds one picture of the demonstration board takes to fly in.
    static constexpr float FlyInSeconds = 0.25f;

    bool IsRandomGame() const { return _isRandomGame; }

    void OnStartRandomGame();
    void OnStartGame();
    void OnWillShowSprite();

protected:
    void Awake() override;

private:
    Engine::Routine ShowSprite();
    Engine::Routine HideSprite();
    void CollectCells();

    Engine::RoutineHandle _showSpriteEnum;
    bool _isRandomGame = true;
    GridData* _grid = nullptr;
    std::vector<Engine::Ref<CellObject>> _pending;
};
