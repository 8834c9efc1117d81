#pragma once
#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core::PathShape {

class ILinePath {
public:
    virtual ~ILinePath() = default;
    // The cells strictly between two points of one column (row) are all empty.
    virtual bool LineYPath(MatrixCoord p1, MatrixCoord p2) const = 0;
    virtual bool LineXPath(MatrixCoord p1, MatrixCoord p2) const = 0;
};

} // namespace ZGame::Velk::Core::PathShape
