/*
 * Finds the route between two selected tiles and shows it as a line with a node at each end. The
 * selection starts FindLine, which searches at once and a frame later either starts DrawLine or
 * raises DidNotFoundLine; DrawLine waits one more frame, takes the objects from their pools and
 * raises DidFoundLine. While the line is active, LateUpdate recomputes its points from the tiles
 * and clamp markers that GridCell placed, so it follows a changed layout. Removed cells, a cleaned
 * grid or the end of play send line and nodes back to the pools.
 */
#include "Game/Grid/Components/GridLine.h"

#include <algorithm>

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Screen.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Common/GridPlayEnd.h"
#include "Game/Grid/Entities/CellObject.h"
#include "ZFramework/Implement/ZF.h"

void GridLine::Awake() {
    _grid = &GridData::Instance();
    _route.reserve(4);
    _points.reserve(4);
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::DidSelected2Cell, this, &GridLine::OnSelected2Cells);
    events.AttachEvent(EventDefines::DidRemovedCells, this, &GridLine::OnRemoveSelectedCells);
    events.AttachEvent(EventDefines::DidCleanGrid, this, &GridLine::OnDidCleanGrid);
    events.AttachEvent(EventDefines::DidResizeUILayout, this, &GridLine::OnResizeUI);
    for (const char* end : GridPlayEnd::Events)
        events.AttachEvent(end, GridPlayEnd::StopPriority, this, &GridLine::OnPlayEnded);
    // One line and two nodes are what DrawLine takes for a single route.
    ZF::GO()->CreatePool(_lineTemplate, 1, nullptr);
    ZF::GO()->CreatePool(_nodeTemplate, 2, nullptr);
}

void GridLine::OnSelected2Cells() {
    StopRoutine(_findLine);
    if (const LevelConfig* config = GameData::LevelConfig()) _level = config->CurrentLevel();
    _findLine = StartRoutine(FindLine());
}

void GridLine::OnRemoveSelectedCells() {
    ZF::GO()->RecyclePool(_lineTemplate);
    ZF::GO()->RecyclePool(_nodeTemplate);
}

// Both handles must be stopped: once FindLine has started DrawLine, stopping the search alone
// would still let the line appear and DidFoundLine be raised after the end of play.
void GridLine::OnPlayEnded() {
    StopRoutine(_findLine);
    StopRoutine(_drawLine);
    OnRemoveSelectedCells();
}

void GridLine::OnDidCleanGrid() {
    StopRoutine(_findLine);
    ZF::GO()->RecyclePool(_lineTemplate);
    // The end nodes go too: left behind they would mark two empty cells of the next board.
    ZF::GO()->RecyclePool(_nodeTemplate);
}

void GridLine::OnResizeUI() {
    // Line and nodes are drawn at the top level, in pixels.
    float units = 1;
    // The cell size is in layout units and needs the scale of the board to become pixels: 100
    // units at a scale of 0.5 give a side of 50. The marker lives in the board container, so it is
    // asked first; before the first build there is none, and the canvas factor stands in.
    if (const Engine::SceneObject* marker = _grid->minimumClamp.get())
        units = Engine::Layout::UnitScale(marker);
    else if (const Engine::Canvas* canvas = Engine::FindObjectOfType<Engine::Canvas>())
        units = canvas->scaleFactor();
    const float side = _grid->cellSize.x * units;
    // The lower bounds keep line and nodes visible on very small tiles. A line already shown takes
    // the new sizes at the next LateUpdate.
    _lineWidth = std::max(3.0f, side * LineWidthShare);
    _nodeSize = std::max(8.0f, side * NodeSizeShare);
}

Engine::Routine GridLine::FindLine() {
    if (_grid->SelectedCoords.size() < 2) co_return;
    // Searched before the wait, so the answer belongs to the two coordinates selected now, even if
    // the selection changes within the frame.
    const bool found = _grid->Path()->FindPath(_grid->SelectedCoords[0], _grid->SelectedCoords[1], _route);
    co_await Engine::NextFrame{};
    if (found)
        _drawLine = StartRoutine(DrawLine(_route));
    else
        ZF::GE()->RaiseEvent(EventDefines::DidNotFoundLine);
}

// Takes the route by value: the routine resumes a frame later, when a new search may already have
// overwritten _route.
Engine::Routine GridLine::DrawLine(std::vector<Coord> route) {
    co_await Engine::NextFrame{};
    if (route.empty()) co_return;
    // Sized from a tile as it is now, so that a layout change since the last resize shows too.
    if (const CellObject* cell = _grid->Cells.Contains(route.front().X, route.front().Y)
                                     ? _grid->Cells(route.front().X, route.front().Y).get()
                                     : nullptr) {
        const float side = Engine::Layout::WorldRect(cell->gameObject()).w;
        _lineWidth = std::max(3.0f, side * LineWidthShare);
        _nodeSize = std::max(8.0f, side * NodeSizeShare);
    }
    _shownRoute = route;
    _shownLine = ZF::GO()->ReuseObject(_lineTemplate, Engine::Vector2(), 0);
    _shownNodes[0] = ZF::GO()->ReuseObject(_nodeTemplate, Engine::Vector2(), 0);
    _shownNodes[1] = ZF::GO()->ReuseObject(_nodeTemplate, Engine::Vector2(), 0);
    // Placed before the event, so handlers of DidFoundLine meet a finished line and not one left
    // at its previous position.
    PlaceRoute();
    ZF::GE()->RaiseEvent(EventDefines::DidFoundLine);
}

void GridLine::PlaceRoute() {
    Engine::SceneObject* line = _shownLine.get();
    if (!line || _shownRoute.empty()) return;
    // Rebuilt from board coordinates on every call, since stored positions would go stale when
    // tiles move. The check above ensures at least one point, which front() and back() below rely
    // on.
    _points.clear();
    for (const Coord& point : _shownRoute) _points.push_back(GetClampPosition(point));
    if (auto* renderer = line->GetComponent<Engine::LineRenderer>()) {
        renderer->SetWidth(_lineWidth);
        renderer->SetCornerRadius(_lineWidth * CornerShare);
        renderer->SetPositionCount(static_cast<int>(_points.size()));
        for (int i = 0; i < static_cast<int>(_points.size()); ++i)
            renderer->SetPosition(i, _points[static_cast<std::size_t>(i)]);
    }
    for (int end = 0; end < 2; ++end)
        if (Engine::SceneObject* node = _shownNodes[end].get()) {
            node->rectTransform().SetSizeDelta(Engine::Vector2(_nodeSize, _nodeSize));
            Engine::Layout::SetWorldPosition(node, end == 0 ? _points.front() : _points.back());
        }
}

void GridLine::LateUpdate() {
    // Recycling does not clear _shownLine, so the active state tells whether a route is still on
    // show.
    if (_shownLine && _shownLine->activeSelf()) PlaceRoute();
}

// Gives the world position of a route point, which may lie on the ring outside the tiles. There
// each axis is settled separately: on a board of 8 by 5 in landscape, point (-1, 2) takes x from
// the minimum marker and y from tile (0, 2). In portrait the same point takes x from that tile and
// y from the marker.
Engine::Vector2 GridLine::GetClampPosition(Coord point) const {
    const auto& cells = _grid->Cells;
    // A coordinate outside the board or an empty slot yields a default vector, so no caller has to
    // test for a missing tile.
    auto tileAt = [&cells](int x, int y) {
        const CellObject* cell = cells.Contains(x, y) ? cells(x, y).get() : nullptr;
        return cell ? Engine::Layout::WorldPosition(cell->gameObject()) : Engine::Vector2();
    };
    const int columns = cells.Width();
    const int rows = cells.Height();
    if (point.X >= 0 && point.X < columns && point.Y >= 0 && point.Y < rows) return tileAt(point.X, point.Y);

    const Engine::SceneObject* minimum = _grid->minimumClamp.get();
    const Engine::SceneObject* maximum = _grid->maximumClamp.get();
    const Engine::Vector2 low = minimum ? Engine::Layout::WorldPosition(minimum) : Engine::Vector2();
    const Engine::Vector2 high = maximum ? Engine::Layout::WorldPosition(maximum) : Engine::Vector2();
    // Along X: column X's position, or a marker past either end; likewise along Y.
    const auto alongColumns = [&](float fromTile, float lowMark, float highMark) {
        return point.X < 0 ? lowMark : point.X >= columns ? highMark : fromTile;
    };
    const auto alongRows = [&](float fromTile, float lowMark, float highMark) {
        return point.Y < 0 ? lowMark : point.Y >= rows ? highMark : fromTile;
    };
    // Clamped to a real tile so the lookup stays on the board: X = 8 of 8 columns becomes 7. For
    // such a point alongColumns then drops the tile's value and uses the marker.
    const int tileX = point.X < 0 ? 0 : (point.X >= columns ? columns - 1 : point.X);
    const int tileY = point.Y < 0 ? 0 : (point.Y >= rows ? rows - 1 : point.Y);
    if (Engine::Screen::width() > Engine::Screen::height())
        return Engine::Vector2(alongColumns(tileAt(tileX, 0).x, low.x, high.x),
                               alongRows(tileAt(0, tileY).y, low.y, high.y));
    // Portrait: columns run up the screen and rows to the right.
    return Engine::Vector2(alongRows(tileAt(0, tileY).x, low.x, high.x),
                           alongColumns(tileAt(tileX, 0).y, low.y, high.y));
}
