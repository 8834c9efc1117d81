#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Prefab.h"
#include "ZFramework/Core/IEventArg.h"

class CellObject;
class GridData;
class PlayBoardUILayout;

// Builds the tiles of a board from the pool (locked and hidden), lays them out in the board
// container and places the two markers just outside the board that routes over the ring use.
class GridCell : public Engine::Behaviour {
public:
    explicit GridCell(Engine::Prefab cellTemplate) : _cellTemplate(std::move(cellTemplate)) {}

    static constexpr int PoolSize = 144;

    const Engine::Prefab& CellTemplate() const { return _cellTemplate; }

    void OnDidInitedIndex();
    void OnDidReizeUILayout();
    void OnShowSprite();
    void OnCannotResizeable();
    void OnResizeable();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine InitCell();
    Engine::Routine ResizeCells();
    PlayBoardUILayout* UILayout();
    void PlaceCell(CellObject& cell, int column, int row, float width, float height) const;
    void CalClampPosition(Engine::Vector2 rootPosition);

    Engine::Prefab _cellTemplate;
    bool _isInitedCell = false;
    Engine::RoutineHandle _initedCellEnum;
    Engine::RoutineHandle _resizeEnum;
    GridData* _grid = nullptr;
    Engine::Ref<PlayBoardUILayout> _uiLayout;
    bool _canResize = true;
};
