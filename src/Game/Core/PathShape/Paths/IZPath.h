#pragma once
#include <vector>

#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core::PathShape {

// Two turns between the pair: a middle segment across the overlap of the two points' reaches.
class IZPath {
public:
    virtual ~IZPath() = default;
    // Horizontal middle segment, lowest row first.
    virtual bool ZVertical(MatrixCoord p1, MatrixCoord p2, int y1, int y2, std::vector<MatrixCoord>& paths) const = 0;
    // Vertical middle segment, leftmost column first.
    virtual bool ZHorizontal(MatrixCoord p1, MatrixCoord p2, int x1, int x2, std::vector<MatrixCoord>& paths) const = 0;
};

} // namespace ZGame::Velk::Core::PathShape
