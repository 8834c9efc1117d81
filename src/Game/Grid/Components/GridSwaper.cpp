#include "Game/Grid/Components/GridSwaper.h"

#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Common/GridPlayEnd.h"
#include "Game/UI/PlayScreen.h"
#include "ZFramework/Implement/ZF.h"

void GridSwaper::Awake() {
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::DidMovedCells, this, &GridSwaper::OnDidMovedCell);
    events.AttachEvent(EventDefines::DidTouchSwapMatrix, this, &GridSwaper::OnDidTouchSwap);
    events.AttachEvent(EventDefines::OnRewardedOutOfSwap, this, &GridSwaper::OnRewardedOutOfSwap);
    for (const char* end : GridPlayEnd::Events)
        events.AttachEvent(end, GridPlayEnd::StopPriority, this, &GridSwaper::OnPlayEnded);
    events.AttachEvent(EventDefines::StartGame, this, &GridSwaper::OnStartGame);
    events.AttachEvent(EventDefines::GameOverVictory, this, &GridSwaper::OnGameVictory);
    // After the board is stored.
    events.AttachEvent(EventDefines::DidShuffleGrid, 100, this, &GridSwaper::OnDidShuffleGrid);
}

void GridSwaper::OnDidMovedCell() { RestartRoutine(_autoSwap, AutoSwapGrid()); }

void GridSwaper::OnDidTouchSwap() {
    // Mid-match the pair's cells are about to be cleared by position; a shuffle now would clear
    // two other pictures and leave the board unsolvable.
    // Nor on the demonstration board or a finished game, whose shuffle would be stored as the game.
    if (!_inGame || _grid->IsLocked() || _grid->IsPaused()) return;
    // The button offers only the shuffles it shows (above 0); a second tap that arrives after the
    // last one was spent must not take the one the move check keeps in reserve.
    const GameSetting* setting = GameData::GameSetting();
    if (!setting || setting->LevelData()->Swap().Value() <= 0) return;
    SwapGrid();
}

void GridSwaper::OnPlayEnded() {
    StopRoutine(_autoSwap);
    _inGame = false;
    // The board was shuffled when the shuffle began; only its storing was still to come.
    if (_shuffle.IsOpen()) _grid->SaveIndexMatrix();
    _shuffle.End();
}

void GridSwaper::OnDidShuffleGrid() { _shuffle.End(); }

void GridSwaper::OnDestroy() {
    if (_shuffle.IsOpen()) _grid->SaveIndexMatrix();
    _shuffle.End();
}

void GridSwaper::OnStartGame() { _inGame = true; }

void GridSwaper::OnGameVictory() { _inGame = false; }

void GridSwaper::OnRewardedOutOfSwap() { ZF::GE()->RaiseEvent(EventDefines::ShuffleGridSprite); }

bool GridSwaper::SwapGrid() {
    const GameSetting* setting = GameData::GameSetting();
    if (!setting) return false;
    ISettingStorage<int>& swap = setting->LevelData()->Swap();
    const int left = swap.Value();
    if (left < 0) return false;
    _shuffle.Begin();
    swap.SetValue(left - 1);
    ZF::GE()->RaiseEvent(EventDefines::ShuffleGridSprite);
    return true;
}

Engine::Routine GridSwaper::AutoSwapGrid() {
    co_await Engine::NextFrame{};
    const bool stuck = !_grid->FindPathInMatrix();
    if (!stuck || SwapGrid()) {
        // The player sees the pictures move by themselves: say why.
        if (stuck)
            if (PlayScreen* screen = GetComponent<PlayScreen>()) screen->Toast(NoPairShuffledText);
        co_await Engine::NextFrame{};
        ZF::GE()->RaiseEvent(EventDefines::DidSwapGrid);
    } else
        ZF::GE()->RaiseEvent(EventDefines::PreGameOverOutOfSwap);
}
