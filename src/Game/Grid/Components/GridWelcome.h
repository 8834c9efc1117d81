#pragma once

#include "Engine/Runtime/Behaviour.h"

// Keeps a demonstration board behind the main dialog whenever no game is played: one frame after
// the board starts and after every quit it asks for a random board.
class GridWelcome : public Engine::Behaviour {
public:
    void ShowRandomGame();
    void OnStartGame();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnStartRandomGame();
    Engine::Routine RandomGame();

    // The pending demonstration-board request, so that a game started in that frame gets none.
    Engine::RoutineHandle _rndGameInCurrentLevel;
    bool _boardStarted = false;
};
