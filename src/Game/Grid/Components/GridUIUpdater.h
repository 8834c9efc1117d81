#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Object.h"

class PlaySceneUIObject;

// Keeps the play screen's counters current: score, shuffles left and hints left, with the
// shuffle and hint buttons touchable only while there is one to spend.
class GridUIUpdater : public Engine::Behaviour {
public:
    void OnStartGame();
    void OnDidShuffleGrid();
    void OnSearchPath();
    void OnRemovedCells();
    void OnPauseGame();
    void OnResumeGame();
    void OnQuitGame();

protected:
    void Awake() override;
    void Start() override;

private:
    PlaySceneUIObject* UI();

    Engine::Ref<PlaySceneUIObject> _playUIObject;
    float _timeToPlay = 0.0f;
    bool _gameStarted = false;
};
