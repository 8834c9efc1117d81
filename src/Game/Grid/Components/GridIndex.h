#pragma once

#include "Engine/Runtime/Behaviour.h"

class GridData;

// Fills the board matrix when a board starts (the stored board of the game, or a fresh deal) and
// reshuffles it when a shuffle is spent.
class GridIndex : public Engine::Behaviour {
public:
    void OnStartRandomGame();
    void OnStartGame();
    void OnShuffleSprite();
    void OnPlayEnded();

    // Reads the stored board into the matrix; false when there is none or it cannot be used.
    bool LoadIndexMatrix();
    // The number of pictures a fresh deal uses.
    static int NumberCard();

protected:
    void Awake() override;

private:
    void InitLevel();
    Engine::Routine RandomSpriteIndexWithFindPath();
    Engine::Routine ShuffleSpriteIndexWithFindPath();

    GridData* _grid = nullptr;
    Engine::RoutineHandle _dealEnum;
    Engine::RoutineHandle _shuffleEnum;
};
