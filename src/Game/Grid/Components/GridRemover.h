#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Prefab.h"

class GridData;

// Clears a connected pair from the matrix, shrinks its tiles away with an effect at each, then
// raises "DidRemovedCells", or "DidCleanGrid" when the board is empty.
class GridRemover : public Engine::Behaviour {
public:
    explicit GridRemover(Engine::Prefab removeEffect) : _removeEffect(std::move(removeEffect)) {}

    float _delayRemoveCell = 0.19f;

    const Engine::Prefab& RemoveEffect() const { return _removeEffect; }

    void OnFoundLine();
    void OnQuitGame();
    void OnPlayEnded();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine RemoveSelectedCells();

    GridData* _grid = nullptr;
    Engine::Prefab _removeEffect;
    Engine::RoutineHandle _removeEnum;
};
