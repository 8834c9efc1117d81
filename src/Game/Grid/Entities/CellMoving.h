#pragma once

#include "Engine/Runtime/SceneObject.h"
#include "Game/Core/Common/Coord.h"
#include "Game/Core/Common/MovingDirection.h"

// The slide flags of one tile's cell: the level's direction for the cell, which neighbours the
// cell has on the board, and from both the sides it can slide to.
class CellMoving : public Engine::Component {
public:
    MovingDirection Direction() const { return _movingDirection; }

    bool IsNoneDirection = false;
    bool IsTopDirection = false;
    bool IsRightDirection = false;
    bool IsBottomDirection = false;
    bool IsLeftDirection = false;

    bool HasTop = false;
    bool HasRight = false;
    bool HasBottom = false;
    bool HasLeft = false;

    bool CanMoveTop = false;
    bool CanMoveRight = false;
    bool CanMoveBottom = false;
    bool CanMoveLeft = false;

    void ChangeDirection(MovingDirection direction);
    // coord: the cell's board position; maxX, maxY: the board's columns and rows.
    void UpdateCoordinate(Coord coord, int maxX, int maxY);

private:
    void UpdateCanMove();

    MovingDirection _movingDirection = MovingDirection::None;
};
