#pragma once
#include <vector>

#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core::PathShape {

class ILPath {
public:
    virtual ~ILPath() = default;
    // One turn, from the reach of the two points (see NotSameXY); appends the route on success.
    virtual bool GetPath(MatrixCoord p1, MatrixCoord p2, int x1, int x2, int y1, int y2,
                         std::vector<MatrixCoord>& paths) const = 0;
};

} // namespace ZGame::Velk::Core::PathShape
