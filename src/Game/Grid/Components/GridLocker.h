#pragma once

#include "Engine/Runtime/Behaviour.h"

class GridData;

// Locks the board while a pair is tested or a shuffle runs, and unlocks it when play may go on.
class GridLocker : public Engine::Behaviour {
public:
    void OnWillLockGrid();
    void OnWillUnlockGrid();

protected:
    void Awake() override;

private:
    GridData* _grid = nullptr;
};
