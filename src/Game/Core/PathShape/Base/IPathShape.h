#pragma once
#include <vector>

#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core::PathShape {

class IPathShape {
public:
    virtual ~IPathShape() = default;
    // Clears paths, then on success fills it with the route's corner points, smaller end first.
    virtual bool FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) = 0;
};

} // namespace ZGame::Velk::Core::PathShape
