#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Game/Common/StoredStep.h"

class GridData;

// Keeps the board playable: after every move it checks for a connectable pair and spends a
// shuffle when there is none; with none left it reports the coming game over. A spent shuffle is
// one stored step with the shuffled board ("DidShuffleGrid" stores it).
class GridSwaper : public Engine::Behaviour {
public:
    static constexpr const char* NoPairShuffledText = "No pair left: shuffled";

    // Spends one shuffle when the counter is 0 or more (it may reach -1).
    bool SwapGrid();

    void OnDidMovedCell();
    void OnDidTouchSwap();
    void OnRewardedOutOfSwap();
    void OnPlayEnded();
    void OnStartGame();
    void OnGameVictory();
    void OnDidShuffleGrid();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine AutoSwapGrid();

    GridData* _grid = nullptr;
    Engine::RoutineHandle _autoSwap;
    bool _inGame = false; // a real game is being played (started, not yet won, lost or quit)
    StoredStep _shuffle;
};
