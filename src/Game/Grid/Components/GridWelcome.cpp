#include "Game/Grid/Components/GridWelcome.h"

#include "Game/Common/EventDefines.h"
#include "ZFramework/Implement/ZF.h"

void GridWelcome::Awake()
{
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::StartGame, this, &GridWelcome::OnStartGame);
    events->AttachEvent(EventDefines::QuitGame, this, &GridWelcome::ShowRandomGame);
}

void GridWelcome::Start()
{
    // A game started before the board's first frame keeps its board.
    if (!_gameStarted) ShowRandomGame();
}

void GridWelcome::ShowRandomGame() { RestartRoutine(_rndGameInCurrentLevel, RandomGame()); }

void GridWelcome::OnStartGame()
{
    _gameStarted = true;
    StopRoutine(_rndGameInCurrentLevel);
}

Engine::Routine GridWelcome::RandomGame()
{
    co_await Engine::NextFrame{};
    ZF::GE()->RaiseEvent(EventDefines::StartRandomGame);
}
