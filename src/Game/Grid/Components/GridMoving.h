#pragma once

#include <memory>
#include <set>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Common/StoredStep.h"
#include "Game/Core/Common/Array2D.h"
#include "Game/Core/Common/Coord.h"
#include "Game/Core/Common/MovingDirection.h"

class CellMoving;
class CellObject;
class GridData;
struct Level;

// Slides the tiles in the board matrix after every removal, one block per frame, in the
// directions the level gives each cell, then raises "DidMovedCells". The tile objects stay put;
// the pictures are shown again from the matrix afterwards. A move is one stored step, from the
// removed pair's points to the board stored after the slide; a move stopped by a quit, a loss or
// the board's end slides to rest at once and is stored so.
class GridMoving : public Engine::Behaviour {
public:
    // Exchanges two matrix values at board positions; one step outside the board is the ring.
    void SwapCellInMatrix(int x1, int y1, int x2, int y2);
    // One movement step: true when a block moved.
    bool HasMovingCells();
    // Applies the current level's directions to the tiles (every tile starts from None).
    void ApplyMovingDirection();

    bool IsMoving() const { return IsRunning(_moving); }
    // The number of steps after which a movement that has not come to rest is ended.
    static int StepLimit(int columns, int rows) { return columns * rows * (columns + rows); }

    // Where the picture now at each board cell was when the last movement began (for drawing the
    // slide); empty once taken, or when nothing moved.
    ZGame::Velk::Core::Array2D<Coord> TakeSlideOrigins();

    void OnDidInitedCell();
    void OnRemovedCells();
    void OnDidCleanGrid();
    void OnPlayEnded();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine MovingCell();
    // One frame's movement with the guard against patterns that never rest: false when done.
    bool SlideStep();
    // Ends the move under way now: the rest of the slide in one go, the board stored.
    void FinishMove();
    bool CellMoves(int x, int y);
    bool Slide(int x, int y, MovingDirection direction);
    int Value(int x, int y) const;
    CellMoving* MovingAt(int x, int y) const;

    GridData* _grid = nullptr;
    Engine::RoutineHandle _moving;
    std::shared_ptr<const Level> _level;
    std::set<std::vector<int>> _seen;
    int _steps = 0;
    bool _sliding = false; // _seen and _steps belong to the slide under way
    StoredStep _move;
    // Follows the matrix swaps, ring included (indexed as the matrix is, one cell out).
    ZGame::Velk::Core::Array2D<Coord> _origins;
    bool _moved = false;
};
