#pragma once
#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core::PathShape {

// Grid queries over the live matrix, in matrix coordinates.
class IPath {
public:
    virtual ~IPath() = default;
    // Every cell of row y between x1 and x2, both included, in whichever order they come, is empty.
    virtual bool HaveXPath(int x1, int x2, int y) const = 0;
    // The same along column x.
    virtual bool HaveYPath(int y1, int y2, int x) const = 0;
    virtual int MaxX() const = 0;
    virtual int MaxY() const = 0;
    // Orders the two points by X, then by Y.
    virtual void SwapCoord(MatrixCoord& minXY, MatrixCoord& maxXY) const = 0;
    virtual bool IsEmpty(int x, int y) const = 0;
};

} // namespace ZGame::Velk::Core::PathShape
