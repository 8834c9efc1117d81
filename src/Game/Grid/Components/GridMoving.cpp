/*
 * Slides pictures through the board matrix once a pair has been removed: the cells hold the
 * directions, and the numbers move between them. OnDidInitedCell takes the level and hands its
 * directions to the tiles. OnRemovedCells opens a stored step and starts MovingCell, which calls
 * SlideStep once a frame until it returns false, then raises DidMovedCells and closes the step. If
 * play ends or the component is destroyed first, FinishMove runs the same steps without waiting
 * and saves the board itself. _origins follows the swaps so that the slide can be drawn later.
 */
#include "Game/Grid/Components/GridMoving.h"

#include <string>
#include <utility>

#include "Engine/Base/Log.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Core/Common/BoardConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Common/GridPlayEnd.h"
#include "Game/Grid/Entities/CellMoving.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Level/LevelUtil.h"
#include "ZFramework/Implement/ZF.h"

using ZGame::Velk::Core::Array2D;

namespace {

struct Step {
    int dx, dy;
};

// Top is y plus one, so row 0 is the bottom row of the board.
Step StepOf(MovingDirection d) {
    switch (d) {
    case MovingDirection::Top: return {0, 1};
    case MovingDirection::Right: return {1, 0};
    case MovingDirection::Bottom: return {0, -1};
    case MovingDirection::Left: return {-1, 0};
    default: return {0, 0};
    }
}

MovingDirection Opposite(MovingDirection d) {
    switch (d) {
    case MovingDirection::Top: return MovingDirection::Bottom;
    case MovingDirection::Right: return MovingDirection::Left;
    case MovingDirection::Bottom: return MovingDirection::Top;
    case MovingDirection::Left: return MovingDirection::Right;
    default: return MovingDirection::None;
    }
}

bool Carries(const CellMoving* moving, MovingDirection d) {
    if (!moving) return false;
    switch (d) {
    case MovingDirection::Top: return moving->IsTopDirection;
    case MovingDirection::Right: return moving->IsRightDirection;
    case MovingDirection::Bottom: return moving->IsBottomDirection;
    case MovingDirection::Left: return moving->IsLeftDirection;
    default: return false;
    }
}

} // namespace

void GridMoving::Awake() {
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::DidInitedCellObject, this, &GridMoving::OnDidInitedCell);
    events.AttachEvent(EventDefines::DidRemovedCells, this, &GridMoving::OnRemovedCells);
    events.AttachEvent(EventDefines::DidCleanGrid, this, &GridMoving::OnDidCleanGrid);
    for (const char* end : GridPlayEnd::Events)
        events.AttachEvent(end, GridPlayEnd::StopPriority, this, &GridMoving::OnPlayEnded);
}

void GridMoving::OnDidInitedCell() {
    if (const LevelConfig* config = GameData::LevelConfig()) _level = config->CurrentLevel();
    ApplyMovingDirection();
}

void GridMoving::OnRemovedCells() {
    // Before the pair's points (a later handler): they and the board after the slide land together.
    _move.Begin();
    // The routine starts its work a frame later. If play ends before that, FinishMove sees false
    // here and clears the guard left by the previous slide.
    _sliding = false;
    RestartRoutine(_moving, MovingCell());
}

void GridMoving::OnPlayEnded() {
    // Stopped first, so that the routine cannot resume and raise DidMovedCells for a move that
    // FinishMove has already closed.
    StopRoutine(_moving);
    if (_move.IsOpen()) FinishMove();
}

void GridMoving::OnDidCleanGrid() {
    StopRoutine(_moving);
    _sliding = false;
    _move.End();
}

void GridMoving::OnDestroy() {
    if (_move.IsOpen()) FinishMove();
}

void GridMoving::FinishMove() {
    // A slide under way keeps its count and seen states, so the guard goes on from where the
    // routine stopped.
    if (!_sliding) {
        _seen.clear();
        _steps = 0;
    }
    while (SlideStep()) {}
    _seen.clear();
    _sliding = false;
    // Finished at once for a quit or a close: nothing is left to draw travelling.
    _origins = Array2D<Coord>();
    _moved = false;
    // DidMovedCells is not raised on this path, so GridSaver does not store the board. It is saved
    // here, while the step is still open.
    _grid->SaveIndexMatrix();
    _move.End();
}

void GridMoving::ApplyMovingDirection() {
    Array2D<Engine::Ref<CellObject>>& cells = _grid->Cells;
    const int columns = cells.Width();
    const int rows = cells.Height();
    // Pooled tiles keep the flags of an earlier board: every tile starts from None.
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (CellMoving* moving = MovingAt(x, y)) {
                moving->ChangeDirection(MovingDirection::None);
                moving->UpdateCoordinate(Coord(x, y), columns, rows);
            }
    if (!_level) return;
    const auto directions = LevelUtil::GetMovingDirection(*_level);
    if (!directions || directions->Empty()) return;
    // The level's table may differ in size from the board. Cells outside the overlap keep the None
    // given above.
    for (int x = 0; x < columns && x < directions->Width(); ++x)
        for (int y = 0; y < rows && y < directions->Height(); ++y)
            if (CellMoving* moving = MovingAt(x, y)) {
                moving->ChangeDirection((*directions)(x, y));
                moving->UpdateCoordinate(Coord(x, y), columns, rows);
            }
}

Engine::Routine GridMoving::MovingCell() {
    co_await Engine::NextFrame{};
    _seen.clear();
    _steps = 0;
    _sliding = true;
    // Where each picture starts from, so that its tile can be drawn travelling to its cell.
    _moved = false;
    {
        // The matrix has a ring one cell wide around the board, so entry (3, 2) starts as board
        // cell (2, 1), and ring entries get coordinates outside the board.
        const auto& data = _grid->MatrixData()->Data();
        _origins = Array2D<Coord>(data.Width(), data.Height());
        for (int x = 0; x < data.Width(); ++x)
            for (int y = 0; y < data.Height(); ++y) _origins(x, y) = Coord(x - 1, y - 1);
    }
    while (SlideStep()) co_await Engine::NextFrame{};
    _seen.clear();
    _sliding = false;
    // Raised before the step is closed, so that the board GridSaver stores on this event belongs
    // to the same step as the removal.
    ZF::GE()->RaiseEvent(EventDefines::DidMovedCells);
    _move.End();
}

// Moves one block, then checks the matrix that results. False means either that nothing could move
// or that the guard has ended the slide; the last swap stays in the matrix in both cases.
bool GridMoving::SlideStep() {
    if (!HasMovingCells()) return false;
    ++_steps;
    _moved = true;
    // Some direction patterns never come to rest; a locked board must not be the result.
    const std::vector<int> state(_grid->MatrixData()->Data().Storage(),
                                 _grid->MatrixData()->Data().Storage() + _grid->MatrixData()->Data().Size());
    // On a 4 by 3 board the limit is 12 * 7 = 84 steps. A failed insert means that the same matrix
    // has already come up in this slide, so the pattern would go round again.
    if (_steps >= StepLimit(_grid->Cells.Width(), _grid->Cells.Height()) || !_seen.insert(state).second) {
        Engine::Log::Warning("GridMoving: the tiles were still moving after " + std::to_string(_steps) +
                             " steps (a repeating slide pattern); the movement ends here");
        return false;
    }
    return true;
}

// This is not a plain query: CellMoves shifts the block it finds. The scan goes up each column
// from x 0 and stops at the first block that moves, which gives one block per call.
bool GridMoving::HasMovingCells() {
    const int columns = _grid->Cells.Width();
    const int rows = _grid->Cells.Height();
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (Value(x, y) != ZGame::Velk::Core::Config::BoardConfig::NotIsIndexValue && CellMoves(x, y)) return true;
    return false;
}

bool GridMoving::CellMoves(int x, int y) {
    const CellObject* cell = _grid->Cells(x, y).get();
    CellMoving* moving = MovingAt(x, y);
    if (!cell || !moving || cell->IsHidden || moving->IsNoneDirection) return false;
    // The first open direction in the order top, right, bottom, left decides alone. If its slide
    // finds no gap, the others are not tried.
    if (moving->CanMoveTop) return Slide(x, y, MovingDirection::Top);
    if (moving->CanMoveRight) return Slide(x, y, MovingDirection::Right);
    if (moving->CanMoveBottom) return Slide(x, y, MovingDirection::Bottom);
    if (moving->CanMoveLeft) return Slide(x, y, MovingDirection::Left);
    return false;
}

bool GridMoving::Slide(int x, int y, MovingDirection direction) {
    const int columns = _grid->Cells.Width();
    const int rows = _grid->Cells.Height();
    const Step d = StepOf(direction);
    const MovingDirection opposite = Opposite(direction);
    const auto onBoard = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < columns && cy < rows; };
    const auto empty = [&](int cx, int cy) {
        return Value(cx, cy) == ZGame::Velk::Core::Config::BoardConfig::NotIsIndexValue;
    };

    // Counts the empty cells ahead of the tile. The run ends at the board's edge, at a picture, or
    // at an empty cell whose own direction points back, since a picture put there would be sent
    // straight back.
    int gap = 0;
    for (int cx = x + d.dx, cy = y + d.dy; onBoard(cx, cy) && empty(cx, cy) && !Carries(MovingAt(cx, cy), opposite);
         cx += d.dx, cy += d.dy)
        ++gap;
    if (gap == 0) return false;

    // The chain behind the tile; the first cell that fails the test is the tail, and moves too.
    const auto passes = [&](int cx, int cy) {
        switch (direction) {
        case MovingDirection::Top: return cy >= 1 && Carries(MovingAt(cx, cy), MovingDirection::Top);
        case MovingDirection::Right:
            return cx >= 1 && !empty(cx, cy) && Carries(MovingAt(cx, cy), MovingDirection::Right);
        case MovingDirection::Bottom:
            return cy < rows && !empty(cx, cy) && Carries(MovingAt(cx, cy), MovingDirection::Bottom);
        case MovingDirection::Left:
            return cx < columns && !empty(cx, cy) && Carries(MovingAt(cx, cy), MovingDirection::Left);
        default: return false;
        }
    };
    // The tail may lie on the ring: a tile at x 0 going Right has its tail at x -1, which
    // SwapCellInMatrix accepts.
    int tailX = x - d.dx;
    int tailY = y - d.dy;
    while (passes(tailX, tailY)) {
        tailX -= d.dx;
        tailY -= d.dy;
    }
    // One of the two terms is zero, and the sign of the step makes the other positive: going Left
    // from x 2 with the tail at x 4 gives (2 - 4) * -1 = 2.
    const int length = (x - tailX) * d.dx + (y - tailY) * d.dy; // cells from the tail to the tile

    // Each round bubbles the empty cell ahead of the block back to behind it.
    for (int g = 0; g < gap; ++g)
        for (int k = length; k >= 0; --k) {
            // Going Right with pictures at x 0 to 2, the tail at 0 and a gap of 2, the first round
            // swaps 3 with 2, 2 with 1 and 1 with 0, leaving the pictures at 1 to 3. The second
            // starts one cell further on and leaves them at 2 to 4. Working from the front
            // backwards keeps their order.
            const int fromX = tailX + d.dx * (g + k);
            const int fromY = tailY + d.dy * (g + k);
            SwapCellInMatrix(fromX + d.dx, fromY + d.dy, fromX, fromY);
        }
    return true;
}

void GridMoving::SwapCellInMatrix(int x1, int y1, int x2, int y2) {
    Array2D<int>& data = _grid->MatrixData()->Data();
    // Adding one turns board positions into matrix positions. A pair reaching beyond the ring is
    // ignored.
    if (!data.Contains(x1 + 1, y1 + 1) || !data.Contains(x2 + 1, y2 + 1)) return;
    std::swap(data(x1 + 1, y1 + 1), data(x2 + 1, y2 + 1));
    if (_origins.Contains(x1 + 1, y1 + 1) && _origins.Contains(x2 + 1, y2 + 1))
        std::swap(_origins(x1 + 1, y1 + 1), _origins(x2 + 1, y2 + 1));
}

// The record is dropped on every call, even one made during a movement, which gets an empty array.
// A second call therefore cannot replay the same slide.
Array2D<Coord> GridMoving::TakeSlideOrigins() {
    Array2D<Coord> taken;
    if (_moved && !IsMoving()) taken = std::move(_origins);
    _origins = Array2D<Coord>();
    _moved = false;
    return taken;
}

int GridMoving::Value(int x, int y) const { return _grid->GetIndex(Coord(x, y)); }

CellMoving* GridMoving::MovingAt(int x, int y) const {
    Array2D<Engine::Ref<CellObject>>& cells = _grid->Cells;
    // Ring positions give null, which Carries treats as having no direction.
    if (!cells.Contains(x, y)) return nullptr;
    CellObject* cell = cells(x, y).get();
    return cell ? cell->Moving() : nullptr;
}
