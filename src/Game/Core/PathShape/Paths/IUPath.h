#pragma once
#include <vector>

#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core::PathShape {

// Two turns around the pair: both legs run out to a common row (column) beside them. Each search
// starts at the given row (column) and moves away from the pair, up to the border ring; it stops
// as soon as a leg is blocked. On success the route is appended to paths.
class IUPath {
public:
    virtual ~IUPath() = default;
    virtual bool UPathTopSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const = 0;
    virtual bool UPathRightSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const = 0;
    virtual bool UPathBottomSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const = 0;
    virtual bool UPathLeftSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const = 0;
};

} // namespace ZGame::Velk::Core::PathShape
