#pragma once
#include "Game/Core/PathShape/Base/IPathShape.h"

namespace ZGame::Velk::Core::PathShape {

class IPathShapeFactory {
public:
    virtual ~IPathShapeFactory() = default;
    // The shape that searches this pair; owned by the factory and reused for every pair.
    virtual IPathShape& CreatePathShape(MatrixCoord p1, MatrixCoord p2) = 0;
};

} // namespace ZGame::Velk::Core::PathShape
