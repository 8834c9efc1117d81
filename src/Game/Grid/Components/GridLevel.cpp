#include "Game/Grid/Components/GridLevel.h"

#include <cmath>

#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "ZFramework/Implement/ZF.h"

namespace {
constexpr int LossBegins = -100;
}

GridLevel::GridLevel() : _grid(GridData::Instance()) {}

void GridLevel::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::DidCleanGrid, this, &GridLevel::OnGridClean);
    events->AttachEvent(EventDefines::StartGame, this, &GridLevel::OnStartGame);
    // The clock writes the time used on a loss at a lower priority, so the roll-back comes last
    // whatever order the behaviours were added in.
    events->AttachEvent(EventDefines::GameOverTimeOut, this, &GridLevel::OnGameOver);
    events->AttachEvent(EventDefines::GameOverOutOfSwap, this, &GridLevel::OnGameOver);
    // Before every handler of the loss: the clock's time used, the stopped move and the
    // roll-back land together.
    for (const char* loss : {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap})
        events->AttachEvent(loss, LossBegins, this, &GridLevel::OnLossBegun);
    events->AttachEvent(EventDefines::DidRemovedCells, 10, this, &GridLevel::OnRemovedCells);
    events->AttachEvent(EventDefines::QuitGame, this, &GridLevel::OnGameEnded);
    events->AttachEvent(EventDefines::DidShowSprite, this, &GridLevel::OnDidShowSprite);
    // A move or a shuffle begun before the check runs ends in the board's own check.
    for (const char* move :
         {EventDefines::DidSelected2Cell, EventDefines::DidRemovedCells, EventDefines::ShuffleGridSprite})
        events->AttachEvent(move, this, &GridLevel::OnMoveBegun);
}

void GridLevel::OnStartGame() {
    _eatCount = 0;
    _timeToPlay = GameData::LevelConfig()->TimeToPlay();
    _scoreSize = GameData::GameSetting()->scoreSize;
    _isPlaying = true;
    _checkShownBoard = true;
    StopRoutine(_checkBoard);
}

void GridLevel::OnRemovedCells() {
    if (!_isPlaying) return;
    GameSetting* setting = GameData::GameSetting();
    auto& score = setting->LevelData()->Score();
    score.SetValue(score.Value() + _scoreSize);
    setting->UpdateBestScore();
    _eatCount += 1;
}

void GridLevel::OnGridClean() {
    if (!_isPlaying) return;
    _isPlaying = false;
    StopRoutine(_checkBoard);
    _clearedLevel.Begin();
    GameSetting* setting = GameData::GameSetting();
    const auto data = setting->LevelData();
    const int eatBonus = static_cast<int>(std::floor(setting->scorePerEat * static_cast<float>(_eatCount)));
    const float timeLeft = std::floor(_timeToPlay - data->TimePlayed().Value());
    int timeBonus = static_cast<int>(timeLeft * setting->scorePerSecond);
    if (timeBonus < 0) timeBonus = 0;
    data->Score().SetValue(data->Score().Value() + eatBonus + timeBonus);
    setting->UpdateBestScore();
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    RestartRoutine(_nextLevel, NextLevel());
}

Engine::Routine GridLevel::NextLevel() {
    co_await Engine::NextFrame{};
    AdvanceLevel();
}

void GridLevel::AdvanceLevel() {
    if (LevelConfig* config = GameData::LevelConfig()) config->CreateNextLevel();
    CalculateSwap();
    CalculateRemind();
    _clearedLevel.End();
}

void GridLevel::OnDestroy() {
    // Gone within the frame after a victory: the stored game still moves on to the next level.
    if (_clearedLevel.IsOpen() && GameData::GameSetting()) AdvanceLevel();
    _clearedLevel.End();
    _loss.End();
}

void GridLevel::OnLossBegun() { _loss.Begin(); }

void GridLevel::CalculateSwap() {
    GameSetting* setting = GameData::GameSetting();
    const auto data = setting->LevelData();
    auto& swap = data->Swap();
    const bool odd = data->LevelIndex().Value() % 2 != 0;
    switch (data->Mode()) {
    case GameMode::Easy:
    case GameMode::Normal:
        if (swap.Value() < setting->maxSwap) swap.SetValue(swap.Value() + 1);
        break;
    case GameMode::Hard:
        if (swap.Value() < setting->maxSwap && odd) swap.SetValue(swap.Value() + 1);
        break;
    case GameMode::Hardcore: break;
    }
}

void GridLevel::CalculateRemind() {
    GameSetting* setting = GameData::GameSetting();
    const auto data = setting->LevelData();
    auto& remind = data->Remind();
    const bool odd = data->LevelIndex().Value() % 2 != 0;
    switch (data->Mode()) {
    case GameMode::Normal:
        if (remind.Value() < setting->maxRemind) remind.SetValue(remind.Value() + 1);
        break;
    case GameMode::Hard:
        if (remind.Value() < setting->maxRemind && odd) remind.SetValue(remind.Value() + 1);
        break;
    case GameMode::Easy:
    case GameMode::Hardcore: break;
    }
}

void GridLevel::OnGameOver() {
    OnGameEnded();
    GameSetting* setting = GameData::GameSetting();
    if (!setting->IsKeepLevelData())
        GameData::LevelConfig()->CreateNew();
    else
        setting->RestoreLevelData();
    _loss.End();
}

void GridLevel::OnGameEnded() {
    _isPlaying = false;
    _checkShownBoard = false;
    StopRoutine(_checkBoard);
}

void GridLevel::OnMoveBegun() {
    _checkShownBoard = false;
    StopRoutine(_checkBoard);
}

void GridLevel::OnDidShowSprite() {
    if (!_isPlaying || !_checkShownBoard) return;
    _checkShownBoard = false;
    RestartRoutine(_checkBoard, CheckShownBoard());
}

Engine::Routine GridLevel::CheckShownBoard() {
    // A frame later, when every handler of the shown board has run (the board is unlocked).
    co_await Engine::NextFrame{};
    if (!_isPlaying || _grid.IsCleanGrid() || _grid.FindPathInMatrix().has_value()) co_return;
    ZF::LG()->I("Board: the shown board has no connectable pair; checking it as after a move");
    // The move check after a slide decides: a shuffle, or the out-of-shuffles end.
    _grid.LockGrid();
    ZF::GE()->RaiseEvent(EventDefines::DidMovedCells);
}
