#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Graphic.h"

class GridData;

// The countdown of a level and, in the timed style, the combos that give time back. Writes the
// time used into the stored game when the clock stops while playing, at a pause, at a time-out
// and on a rewarded extension. Switched on (enabled) only while the clock runs.
class GridTimer : public Engine::Behaviour {
public:
    GridTimer();

    void OnStartGame();
    void OnPausedGame();
    void OnResumeGame();
    void OnGameOver();
    void OnTimeout();
    void OnInscreaseCombo();
    void OnResetCombo();
    void OnRewardedTimeOut();

    // For tests and the screen: the running clock and the combo state.
    float TimePlayed() const { return _timePlayed; }
    float TimeToPlay() const { return _timeToPlay; }
    int CurrentComboIndex() const { return _currentComboIndex; }
    float CurrentWaitCombo() const { return _currentWaitCombo; }
    float MaxWaitCombo() const { return _maxWaitCombo; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void IncreaseCombo();
    void ResetCombo();
    void SwitchOn();
    void SwitchOff();
    void StoreTimePlayed(float value);
    void FindScreenElements();
    void ShowComboPanel(bool show);
    void OnPairStarted();
    void OnPairEnded();
    void OnShuffleStarted();
    void OnShuffleEnded();
    void OnOutOfSwapOffered();
    void OnOutOfSwapEnded();
    // A pair under test, a shuffle under way or an out-of-shuffles offer: a time-out waits for it,
    // so nothing of the move lands after the loss.
    bool MoveInFlight() const { return _pairInFlight || _shuffleInFlight || _outOfSwapPending; }

    GridData& _grid;
    bool _isTimingMode = false;
    float _timeToPlay = 0.0f;
    float _timePlayed = 0.0f;
    int _currentComboIndex = 0;
    float _currentWaitCombo = 0.0f;
    float _maxWaitCombo = 1.0f;
    Engine::Ref<Engine::Image> _timeImage;
    Engine::Ref<Engine::Image> _timming;
    Engine::Ref<Engine::SceneObject> _timingObj;
    Engine::Ref<Engine::Text> _comboText;
    Engine::Ref<Engine::TweenAnimation> _comboAnimation;
    bool _isPlaying = false;

    bool _inGame = false;      // between a game's start and its end (won, lost or quit)
    bool _gameStarted = false; // a game started before the first frame: Start leaves the clock on
    bool _pairInFlight = false;
    bool _shuffleInFlight = false;
    bool _outOfSwapPending = false;
    bool _timeUpWaiting = false; // time is up and the clock waits for the move in flight
};
