/*
 * Copies the stored game's counters onto the play screen whenever an event says they may have
 * changed. Nothing is polled or counted here: each refresh reads the current value from the level
 * data again, so a handler can run twice or out of turn without harm. A game start fills in
 * everything, and later events refresh just their own part. The screen is looked up through UI(),
 * which can come back empty, in which case the refresh is skipped.
 */
#include "Game/Grid/Components/GridUIUpdater.h"

#include <algorithm>
#include <string>

#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Implement/ZF.h"

void GridUIUpdater::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::StartGame, this, &GridUIUpdater::OnStartGame);
    // A priority of 99 runs after handlers with lower numbers, so the counters are read once those
    // have changed them.
    events->AttachEvent(EventDefines::DidShuffleGrid, 99, this, &GridUIUpdater::OnDidShuffleGrid);
    // A spent shuffle shows at once, not a frame later when the shuffle is done, so the button
    // does not offer a shuffle that is no longer there.
    events->AttachEvent(EventDefines::ShuffleGridSprite, 99, this, &GridUIUpdater::OnDidShuffleGrid);
    events->AttachEvent(EventDefines::DidRemovedCells, 99, this, &GridUIUpdater::OnRemovedCells);
    events->AttachEvent(EventDefines::PauseGame, this, &GridUIUpdater::OnPauseGame);
    events->AttachEvent(EventDefines::ResumeGame, this, &GridUIUpdater::OnResumeGame);
    events->AttachEvent(EventDefines::QuitGame, this, &GridUIUpdater::OnQuitGame);
    events->AttachEvent(EventDefines::SearchPath, 99, this, &GridUIUpdater::OnSearchPath);
}

void GridUIUpdater::Start() {
    UI();
    if (!_gameStarted) SetEnabled(false);
}

// Searches again as long as no screen is held, because StartGame can arrive before Start has run.
// Callers must check for null.
PlaySceneUIObject* GridUIUpdater::UI() {
    if (!_playUIObject) _playUIObject = ZF::GC()->Find<PlaySceneUIObject>();
    return _playUIObject.get();
}

void GridUIUpdater::OnStartGame() {
    _gameStarted = true;
    _timeToPlay = GameData::LevelConfig()->TimeToPlay();
    GameSetting* setting = GameData::GameSetting();
    const auto data = setting->LevelData();
    if (PlaySceneUIObject* ui = UI()) {
        if (Engine::Text* live = ui->liveText.get()) live->SetText(std::to_string(data->Swap().Value()));
        if (Engine::Text* score = ui->scoreText.get())
            score->SetText(ZFramework::Format("{0:n0}", data->Score().Value()));
        if (Engine::Button* find = ui->findButton.get()) find->gameObject()->SetActive(data->Mode() != GameMode::Easy);
    }
    // Has to follow the direct write of the shuffle count above: it writes the same label again
    // with negative counts shown as 0, and sets the button.
    OnDidShuffleGrid();
    OnSearchPath();
    SetEnabled(true);
}

void GridUIUpdater::OnDidShuffleGrid() {
    GameSetting* setting = GameData::GameSetting();
    PlaySceneUIObject* ui = UI();
    if (!setting || !ui) return;
    // GridSwaper may spend a shuffle at 0 and leave the counter at -1; the player then sees 0 and
    // a button that cannot be pressed.
    const int n = std::max(0, setting->LevelData()->Swap().Value());
    if (Engine::Button* shuffle = ui->shuffleButton.get()) shuffle->SetInteractable(n > 0);
    if (Engine::Text* live = ui->liveText.get()) live->SetText(std::to_string(n));
}

void GridUIUpdater::OnSearchPath() {
    GameSetting* setting = GameData::GameSetting();
    PlaySceneUIObject* ui = UI();
    if (!setting || !ui) return;
    const int n = std::max(0, setting->LevelData()->Remind().Value());
    if (Engine::Button* find = ui->findButton.get()) {
        find->SetInteractable(n > 0);
        if (Engine::Text* label = find->GetComponentInChildren<Engine::Text>(true)) label->SetText(std::to_string(n));
    }
}

void GridUIUpdater::OnRemovedCells() {
    GameSetting* setting = GameData::GameSetting();
    PlaySceneUIObject* ui = UI();
    if (!setting || !ui) return;
    if (Engine::Text* score = ui->scoreText.get())
        score->SetText(ZFramework::Format("{0:n0}", setting->LevelData()->Score().Value()));
}

void GridUIUpdater::OnPauseGame() { SetEnabled(false); }

void GridUIUpdater::OnResumeGame() { SetEnabled(true); }

void GridUIUpdater::OnQuitGame() {
    SetEnabled(false);
    // Leaves the time bar full behind the dialog. GridTimer switches off on the same event and
    // draws the bar again only once a new game runs.
    if (PlaySceneUIObject* ui = UI())
        if (Engine::Image* bar = ui->timeImage.get()) bar->SetFillAmount(1.0f);
}
