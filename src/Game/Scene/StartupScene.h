#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Game/Scene/INextSceneLoader.h"

// The start-up scene's loader: Load() waits waitTime seconds of real time, then loads the scene
// nextSceneIndex in the background.
class StartupScene : public Engine::Behaviour, public INextSceneLoader {
public:
    float waitTime = 3.0f;
    int nextSceneIndex = 1;
    // A start-up scene without a configuration sequence selects the last played game and calls
    // Load() by itself at its first frame.
    bool loadWithoutConfiguration = false;

    void Load() override;

protected:
    void Start() override;

private:
    Engine::Routine LoadRoutine();
    Engine::Routine SelfStart();
    bool _loading = false;
};
