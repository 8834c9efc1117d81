#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Game/Common/StoredStep.h"

class GridData;

// How a level ends: points per removed pair, the level bonus and the victory on a cleared board,
// the next level with the refills of the mode, and the roll-back of the stored game on a loss.
// A cleared level (bonus, next level, refills, backup) and a loss with its roll-back are each
// one stored step.
class GridLevel : public Engine::Behaviour {
public:
    GridLevel();

    void OnStartGame();
    void OnRemovedCells();
    void OnGridClean();
    void OnGameOver();

    // Refills after the level index has advanced.
    void CalculateSwap();
    void CalculateRemind();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLossBegun();
    void AdvanceLevel();
    void OnDidShowSprite();
    void OnMoveBegun();
    void OnGameEnded();
    Engine::Routine NextLevel();
    Engine::Routine CheckShownBoard();

    GridData& _grid;
    int _eatCount = 0;
    float _timeToPlay = 0.0f;
    int _scoreSize = 0;
    // A real game is being played: pairs score and a cleared board wins only then, so a removal
    // still finishing after a loss or a quit changes nothing.
    bool _isPlaying = false;
    // The first shown board of a game is tested once for a connectable pair: a stored board may
    // have none (the game was closed during an offer).
    bool _checkShownBoard = false;
    Engine::RoutineHandle _nextLevel;
    Engine::RoutineHandle _checkBoard;
    StoredStep _clearedLevel;
    StoredStep _loss;
};
