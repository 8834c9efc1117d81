#pragma once

#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "ZFramework/Core/IEventArg.h"

class CellObject;
class GridData;

// Collects touched tiles; a second tile with the first one's picture makes the pair under test.
class GridSelector : public Engine::Behaviour {
public:
    void OnCellClicked(const EventArgPtr& arg);
    void OnFoundLineCompleted();
    void OnPairFailed();

    const std::vector<Engine::Ref<CellObject>>& Selected() const { return _cellSelected; }

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<CellObject>> _cellSelected;
    GridData* _grid = nullptr;
};
