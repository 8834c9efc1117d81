#pragma once

#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Core/Common/Array2D.h"

class CellObject;
class GridData;

// Puts the pictures of the matrix on the tiles. A demonstration board instead flies its pictures
// in one by one, waits, hides them all and starts again, until a real game starts. In a game the
// pictures are drawn travelling to their new tiles after a slide or a shuffle.
class GridSprite : public Engine::Behaviour {
public:
    // Seconds one picture of the demonstration board takes to fly in.
    static constexpr float FlyInSeconds = 0.25f;

    bool IsRandomGame() const { return _isRandomGame; }

    void OnStartRandomGame();
    void OnStartGame();
    void OnWillShowSprite();
    void OnShowAfterShuffle();
    void OnShowAfterSlide();

protected:
    void Awake() override;

private:
    Engine::Routine ShowSprite();
    Engine::Routine HideSprite();
    void CollectCells();
    void ShowPictures();
    void SlideFromOrigins();
    void FlyFromLastShown();
    void KeepShown();

    Engine::RoutineHandle _showSpriteEnum;
    bool _isRandomGame = true;
    GridData* _grid = nullptr;
    std::vector<Engine::Ref<CellObject>> _pending;
    // The picture index each tile showed last (-1: none), to fly a shuffled picture from there.
    ZGame::Velk::Core::Array2D<int> _shown;
};
