/*
 * Runs a level's clock frame by frame and turns quick successive moves into time given back. Event
 * handlers set up the state and switch the component on or off; while it is on, Update counts
 * _timePlayed up towards _timeToPlay and draws both bars. Three flags, set and cleared by board
 * events, tell Update that a move is still under way, and the time-out is held back until they are
 * clear. The stored time is written when the clock stops or is extended, so in between _timePlayed
 * is the newer value.
 */
#include "Game/Grid/Components/GridTimer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Runtime/SceneObject.h"
#include "Engine/Runtime/Time.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Implement/ZF.h"

namespace {
// Loss handlers that write the clock run before the roll-back of the stored game (priority 0),
// so a continued game never starts with the lost level's time used.
constexpr int ClockBeforeRollBack = -10;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

GridTimer::GridTimer() : _grid(GridData::Instance()) {}

void GridTimer::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::StartGame, this, &GridTimer::OnStartGame);
    events->AttachEvent(EventDefines::PauseGame, this, &GridTimer::OnPausedGame);
    events->AttachEvent(EventDefines::ResumeGame, this, &GridTimer::OnResumeGame);
    events->AttachEvent(EventDefines::GameOverOutOfSwap, ClockBeforeRollBack, this, &GridTimer::OnGameOver);
    events->AttachEvent(EventDefines::GameOverVictory, this, &GridTimer::OnGameOver);
    events->AttachEvent(EventDefines::QuitGame, this, &GridTimer::OnGameOver);
    events->AttachEvent(EventDefines::GameOverTimeOut, ClockBeforeRollBack, this, &GridTimer::OnTimeout);
    events->AttachEvent(EventDefines::DidSwapGrid, this, &GridTimer::OnInscreaseCombo);
    events->AttachEvent(EventDefines::DidNotFoundLine, this, &GridTimer::OnResetCombo);
    events->AttachEvent(EventDefines::OnRewardedTimeOut, this, &GridTimer::OnRewardedTimeOut);

    // What a time-out has to wait for.
    events->AttachEvent(EventDefines::DidSelected2Cell, this, &GridTimer::OnPairStarted);
    // DidSwapGrid comes from GridSwaper's check after a move, not from the match itself, so a
    // cleared pair counts as under way until that check is through.
    events->AttachEvent(EventDefines::DidNotFoundLine, this, &GridTimer::OnPairEnded);
    events->AttachEvent(EventDefines::DidSwapGrid, this, &GridTimer::OnPairEnded);
    events->AttachEvent(EventDefines::DidCleanGrid, this, &GridTimer::OnPairEnded);
    events->AttachEvent(EventDefines::ShuffleGridSprite, this, &GridTimer::OnShuffleStarted);
    events->AttachEvent(EventDefines::DidShuffleGrid, this, &GridTimer::OnShuffleEnded);
    events->AttachEvent(EventDefines::PreGameOverOutOfSwap, this, &GridTimer::OnOutOfSwapOffered);
    events->AttachEvent(EventDefines::OnRewardedOutOfSwap, this, &GridTimer::OnOutOfSwapEnded);
    events->AttachEvent(EventDefines::GameOverOutOfSwap, this, &GridTimer::OnOutOfSwapEnded);
}

void GridTimer::Start() {
    FindScreenElements();
    if (!_gameStarted) SetEnabled(false);
}

void GridTimer::FindScreenElements() {
    PlaySceneUIObject* ui = ZF::GC()->Find<PlaySceneUIObject>();
    if (!ui) return;
    _timeImage = ui->timeImage;
    _timming = ui->timingImage;
    // The combo parts are reached through the bar's parent, so they are cleared first: a second
    // search that lacks one of them must not keep the old one.
    _timingObj = nullptr;
    _comboText = nullptr;
    _comboAnimation = nullptr;
    if (Engine::Image* bar = _timming.get()) _timingObj = bar->gameObject()->parent();
    if (Engine::SceneObject* panel = _timingObj.get())
        if (Engine::SceneObject* combo = panel->FindChild("Combo")) {
            _comboText = combo->GetComponent<Engine::Text>();
            _comboAnimation = combo->GetComponent<Engine::TweenAnimation>();
        }
}

void GridTimer::Update() {
    const float delta = Engine::Time::deltaTime();
    // Once time is up and a move is still under way, the clock stands still until it ends.
    if (!_timeUpWaiting) _timePlayed += delta;
    if (Engine::Image* bar = _timeImage.get())
        bar->SetFillAmount(_timeToPlay > 0.0f ? Clamp01((_timeToPlay - _timePlayed) / _timeToPlay) : 0.0f);
    if (_timeToPlay <= _timePlayed) {
        if (MoveInFlight()) {
            // Returning here also freezes the combo window, so waiting for the move does not cost
            // the player the combo.
            _timeUpWaiting = true;
            return;
        }
        _timeUpWaiting = false;
        // Off before the event: a listener that grants more time switches the clock back on, and a
        // later SwitchOff would undo that.
        SwitchOff();
        ZF::GE()->RaiseEvent(EventDefines::PreGameOverTimeOut);
        return;
    }
    // The move that ended the wait may have given time back.
    _timeUpWaiting = false;
    if (_currentWaitCombo > 0.0f) {
        _currentWaitCombo -= delta;
        if (_currentWaitCombo <= 0.0f) ResetCombo();
    }
    if (Engine::Image* bar = _timming.get())
        bar->SetFillAmount(_maxWaitCombo > 0.0f ? Clamp01(_currentWaitCombo / _maxWaitCombo) : 0.0f);
}

void GridTimer::OnStartGame() {
    if (!_timeImage) FindScreenElements();
    GameSetting* setting = GameData::GameSetting();
    _isTimingMode = setting->IsTimingMode();
    _timeToPlay = GameData::LevelConfig()->TimeToPlay();
    _timePlayed = setting->LevelData()->TimePlayed().Value();
    _currentComboIndex = 0;
    _currentWaitCombo = 0.0f;
    _maxWaitCombo = 1.0f;
    ShowComboPanel(false);
    _inGame = true;
    _gameStarted = true;
    _timeUpWaiting = false;
    // A flag left over from an earlier game would hold back this game's time-out with no event to
    // clear it.
    _pairInFlight = false;
    _shuffleInFlight = false;
    _outOfSwapPending = false;
    SwitchOn();
    _isPlaying = true;
}

// Hides the combo panel but keeps the combo's index and window, which stand still while Update is
// off. The store after SwitchOff does not depend on _isPlaying, so the time is written even when
// OnDisable skips it.
void GridTimer::OnPausedGame() {
    ShowComboPanel(false);
    SwitchOff();
    StoreTimePlayed(_timePlayed);
}

void GridTimer::OnResumeGame() {
    if (!_inGame) return;
    SwitchOn();
    // An index above 1 means a bonus has been given; a single success has nothing to show.
    if (_currentComboIndex > 1) ShowComboPanel(true);
}

void GridTimer::OnGameOver() {
    ResetCombo();
    SwitchOff();
    _isPlaying = false;
    // From here a late ResumeGame is ignored and cannot restart the clock.
    _inGame = false;
}

void GridTimer::OnTimeout() {
    ResetCombo();
    StoreTimePlayed(_timeToPlay);
    SwitchOff();
    _inGame = false;
}

void GridTimer::OnRewardedTimeOut() {
    ZF::LG()->I("OnRewardedTimeOut");
    // The stored and the running time both go back by 60 seconds, so they stay in step. A 300
    // second level that ran out at 300.2 goes on from 240.2, with 59.8 seconds left.
    auto& stored = GameData::GameSetting()->LevelData()->TimePlayed();
    stored.SetValue(stored.Value() - 60.0f);
    _timePlayed -= 60.0f;
    ShowComboPanel(false);
    _inGame = true;
    _timeUpWaiting = false;
    SwitchOn();
    _isPlaying = true;
}

void GridTimer::OnInscreaseCombo() {
    if (_isTimingMode && _inGame) IncreaseCombo();
}

void GridTimer::OnResetCombo() { ResetCombo(); }

void GridTimer::IncreaseCombo() {
    const int k = _currentComboIndex;
    _currentComboIndex = k + 1;
    // The first success only counts: it gives no bonus and opens no window.
    if (k == 0) return;
    GameSetting* setting = GameData::GameSetting();
    // Picks the table entry from the successes before this one: k of 1, 2 and 3 give entry 0, 4
    // and 5 give 1, 6 and 7 give 2. k of 1 needs its own case because 1 / 2 - 1 is -1. Past the
    // end of a table its last entry is used, and an empty table gives 0.
    const int step = k == 1 ? 0 : k / 2 - 1;
    const auto& bonuses = setting->bonusTime;
    const auto& windows = setting->waitTimeToNextBonus;
    const int bonus =
        bonuses.empty() ? 0
                        : bonuses[static_cast<std::size_t>(std::min<int>(step, static_cast<int>(bonuses.size()) - 1))];
    const float window =
        windows.empty() ? 0.0f
                        : windows[static_cast<std::size_t>(std::min<int>(step, static_cast<int>(windows.size()) - 1))];
    _currentWaitCombo = _maxWaitCombo = window;
    _timePlayed -= static_cast<float>(bonus);
    if (_timePlayed < 0.0f) {
        // The bonus beyond a full clock becomes points.
        auto& score = setting->LevelData()->Score();
        // _timePlayed is negative here, so subtracting adds points, and floor rounds them up:
        // -2.55 seconds at 10 points a second is -25.5, floored to -26, which adds 26.
        score.SetValue(score.Value() - static_cast<int>(std::floor(_timePlayed * setting->scorePerSecond)));
        _timePlayed = 0.0f;
    }
    if (Engine::Text* label = _comboText.get()) label->SetText(ZFramework::Format("+{0} seconds.", bonus));
    Engine::SceneObject* panel = _timingObj.get();
    if (panel && !panel->activeSelf()) ShowComboPanel(true);
}

void GridTimer::ResetCombo() {
    ShowComboPanel(false);
    _currentComboIndex = 0;
    _currentWaitCombo = 0.0f;
    // Stays above 0 so that the bar's division gives an empty bar.
    _maxWaitCombo = 1.0f;
}

void GridTimer::ShowComboPanel(bool show) {
    if (Engine::TweenAnimation* animation = _comboAnimation.get()) {
        if (show)
            animation->Play();
        else
            animation->Pause();
    }
    if (Engine::SceneObject* panel = _timingObj.get()) panel->SetActive(show);
}

void GridTimer::SwitchOn() { SetEnabled(true); }

void GridTimer::SwitchOff() {
    SetEnabled(false);
    // Called directly so that the time is written before SwitchOff returns. If disabling has
    // already run it, the cleared _isPlaying makes this second call do nothing.
    OnDisable();
}

void GridTimer::OnDisable() {
    if (!_isPlaying) return;
    StoreTimePlayed(_timePlayed);
    _isPlaying = false;
}

void GridTimer::StoreTimePlayed(float value) {
    if (GameSetting* setting = GameData::GameSetting()) setting->LevelData()->TimePlayed().SetValue(value);
}

void GridTimer::OnPairStarted() { _pairInFlight = true; }
void GridTimer::OnPairEnded() { _pairInFlight = false; }
void GridTimer::OnShuffleStarted() { _shuffleInFlight = true; }
void GridTimer::OnShuffleEnded() { _shuffleInFlight = false; }
// With no shuffle to spend, GridSwaper raises this offer instead of DidSwapGrid, so the pair's
// flag has to be cleared here. The offer's own flag then holds the time-out back until the player
// has answered.
void GridTimer::OnOutOfSwapOffered() {
    _pairInFlight = false;
    _outOfSwapPending = true;
}
// On a reward GridSwaper raises ShuffleGridSprite, so the shuffle's flag takes over the waiting
// from this one.
void GridTimer::OnOutOfSwapEnded() { _outOfSwapPending = false; }
