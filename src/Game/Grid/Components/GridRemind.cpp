#include "Game/Grid/Components/GridRemind.h"

#include "Engine/Runtime/Time.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "ZFramework/Implement/ZF.h"

GridRemind::GridRemind() : _grid(GridData::Instance()) {}

void GridRemind::Awake() {
    const auto& events = ZF::GE();
    for (const char* arm :
         {EventDefines::StartGame, EventDefines::OnRewardedOutOfSwap, EventDefines::OnRewardedTimeOut})
        events->AttachEvent(arm, this, &GridRemind::OnStartGame);
    events->AttachEvent(EventDefines::SearchPath, this, &GridRemind::OnSearchPath);
    for (const char* reset :
         {EventDefines::DidShuffleGrid, EventDefines::DidShowSprite, EventDefines::ShuffleGridSprite})
        events->AttachEvent(reset, this, &GridRemind::OnResetRemind);
    // Every end of play, pending or final: no hint goes on marking pairs on a lost board or on
    // the demonstration board.
    for (const char* stop :
         {EventDefines::PreGameOverOutOfSwap, EventDefines::PreGameOverTimeOut, EventDefines::QuitGame,
          EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap, EventDefines::GameOverVictory})
        events->AttachEvent(stop, this, &GridRemind::OnStopRemind);
    events->AttachEvent(EventDefines::PauseGame, this, &GridRemind::OnPauseRemind);
    events->AttachEvent(EventDefines::DidCleanGrid, this, &GridRemind::OnPauseRemind);
    events->AttachEvent(EventDefines::ResumeGame, this, &GridRemind::OnResumeRemind);
}

void GridRemind::OnStartGame() {
    // The highlight of an earlier hint goes before a new one can be armed.
    UnRemind();
    GameSetting* setting = GameData::GameSetting();
    _hasAutoRemind = setting->LevelData()->Mode() == GameMode::Easy;
    _isSticking = false;
    _waitTimeToRemind = setting->timeToRemind;
    _inGame = true;
    SetEnabled(true);
}

void GridRemind::OnSearchPath() {
    // Only on a board in play that nothing else is changing: a hint asked for during a match or
    // a shuffle would mark tiles that are about to go.
    if (!_inGame || _grid.IsLocked() || _grid.IsPaused()) return;
    auto& remind = GameData::GameSetting()->LevelData()->Remind();
    if (_isSticking || remind.Value() <= 0) return;
    remind.SetValue(remind.Value() - 1);
    UnRemind();
    Remind();
}

void GridRemind::OnResetRemind() { UnRemind(); }

void GridRemind::OnStopRemind() {
    UnRemind();
    _inGame = false;
    SetEnabled(false);
}

void GridRemind::OnPauseRemind() { SetEnabled(false); }

void GridRemind::OnResumeRemind() {
    if (_inGame) SetEnabled(true);
}

void GridRemind::Update() {
    if (!_hasAutoRemind || _isSticking) return;
    if (_currentWaitTime < _waitTimeToRemind)
        _currentWaitTime += Engine::Time::deltaTime();
    else
        Remind();
}

void GridRemind::Remind() {
    const auto pair = _grid.FindPathInMatrix();
    if (!pair) {
        _currentWaitTime = 0.0f;
        return;
    }
    _remindCoords = pair;
    MarkCells(true);
    _isSticking = true;
}

void GridRemind::UnRemind() {
    MarkCells(false);
    _remindCoords.reset();
    _currentWaitTime = 0.0f;
    _isSticking = false;
}

void GridRemind::MarkCells(bool on) {
    if (!_remindCoords) return;
    const auto& cells = _grid.Cells;
    for (const Coord& c : *_remindCoords)
        if (c.X >= 0 && c.Y >= 0 && c.X < cells.Width() && c.Y < cells.Height())
            if (CellObject* cell = cells(c.X, c.Y).get()) cell->MakeRemind(on);
}
