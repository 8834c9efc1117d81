#pragma once

#include "Engine/Runtime/Behaviour.h"

// Stores the board after every completed slide and every shuffle, so that a game killed between
// two moves comes back with the board it had.
class GridSaver : public Engine::Behaviour {
public:
    void OnWillSaveMatrix();

protected:
    void Awake() override;
};
