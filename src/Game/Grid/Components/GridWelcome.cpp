#include "Game/Grid/Components/GridWelcome.h"

#include "Game/Common/EventDefines.h"
#include "ZFramework/Implement/ZF.h"

void GridWelcome::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::StartGame, this, &GridWelcome::OnStartGame);
    events->AttachEvent(EventDefines::QuitGame, this, &GridWelcome::ShowRandomGame);
    events->AttachEvent(EventDefines::StartRandomGame, this, &GridWelcome::OnStartRandomGame);
}

void GridWelcome::Start() {
    // A board started before the board's first frame (a game, or a demonstration board asked
    // for elsewhere) keeps going.
    if (!_boardStarted) ShowRandomGame();
}

void GridWelcome::ShowRandomGame() { RestartRoutine(_rndGameInCurrentLevel, RandomGame()); }

void GridWelcome::OnStartGame() {
    _boardStarted = true;
    StopRoutine(_rndGameInCurrentLevel);
}

void GridWelcome::OnStartRandomGame() { _boardStarted = true; }

Engine::Routine GridWelcome::RandomGame() {
    co_await Engine::NextFrame{};
    ZF::GE()->RaiseEvent(EventDefines::StartRandomGame);
}
