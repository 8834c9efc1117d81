#pragma once
// Placed in a scene: sets the framework's debug switch when the scene is built, before any of
// its behaviours start.
#include "Engine/Runtime/Behaviour.h"

class ZFConfig : public Engine::Behaviour {
public:
    explicit ZFConfig(bool debug = true) : debugMode(debug) {}

    bool debugMode;

protected:
    void Awake() override;
};
