/*
 * Keeps a tile's slide flags current: a side is open when the level's direction includes it and
 * the board has a position there. Both setters end in UpdateCanMove, so they may run in either
 * order.
 */
#include "Game/Grid/Entities/CellMoving.h"

void CellMoving::ChangeDirection(MovingDirection direction) {
    _movingDirection = direction;
    IsNoneDirection = direction == MovingDirection::None;
    IsTopDirection = (direction & MovingDirection::Top) == MovingDirection::Top;
    IsRightDirection = (direction & MovingDirection::Right) == MovingDirection::Right;
    IsBottomDirection = (direction & MovingDirection::Bottom) == MovingDirection::Bottom;
    IsLeftDirection = (direction & MovingDirection::Left) == MovingDirection::Left;
    UpdateCanMove();
}

void CellMoving::UpdateCoordinate(Coord coord, int maxX, int maxY) {
    HasLeft = coord.X > 0;
    HasBottom = coord.Y > 0;
    // With maxX 16, X 14 still has a right neighbour and X 15 does not.
    HasRight = coord.X < maxX - 1;
    HasTop = coord.Y < maxY - 1;
    UpdateCanMove();
}

void CellMoving::UpdateCanMove() {
    CanMoveTop = HasTop && IsTopDirection;
    CanMoveRight = HasRight && IsRightDirection;
    CanMoveBottom = HasBottom && IsBottomDirection;
    CanMoveLeft = HasLeft && IsLeftDirection;
}
