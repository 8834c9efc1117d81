#pragma once

#include <memory>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Prefab.h"
#include "Game/Core/Common/Coord.h"

class GridData;
struct Level;

// Asks the path finder for a route between the selected pair and draws it, with a node at each
// end, along the route's corner points (points on the ring go to the markers outside the board).
class GridLine : public Engine::Behaviour {
public:
    GridLine(Engine::Prefab lineTemplate, Engine::Prefab nodeTemplate)
        : _lineTemplate(std::move(lineTemplate)), _nodeTemplate(std::move(nodeTemplate)) {}

    // Share of a tile's side that the route line is wide.
    static constexpr float LineWidthShare = 0.12f;
    static constexpr float NodeSizeShare = 0.22f;
    // The route turns on a curve this many line widths wide.
    static constexpr float CornerShare = 2.5f;

    const Engine::Prefab& LineTemplate() const { return _lineTemplate; }
    const Engine::Prefab& NodeTemplate() const { return _nodeTemplate; }

    // The screen position of a route point in board coordinates.
    Engine::Vector2 GetClampPosition(Coord point) const;

    void OnSelected2Cells();
    void OnRemoveSelectedCells();
    void OnDidCleanGrid();
    void OnPlayEnded();
    void OnResizeUI();

protected:
    void Awake() override;
    // A route on screen follows its tiles when the board is laid out again.
    void LateUpdate() override;

private:
    void PlaceRoute();
    Engine::Routine FindLine();
    Engine::Routine DrawLine(std::vector<Coord> route);

    Engine::Prefab _lineTemplate;
    Engine::Prefab _nodeTemplate;
    Engine::RoutineHandle _findLine;
    Engine::RoutineHandle _drawLine;
    GridData* _grid = nullptr;
    std::shared_ptr<const Level> _level;
    std::vector<Coord> _route;
    std::vector<Coord> _shownRoute;
    Engine::Ref<Engine::SceneObject> _shownLine;
    Engine::Ref<Engine::SceneObject> _shownNodes[2];
    std::vector<Engine::Vector2> _points;
    float _lineWidth = 6;
    float _nodeSize = 16;
};
