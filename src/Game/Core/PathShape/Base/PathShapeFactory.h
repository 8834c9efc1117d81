#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/IPath.h"
#include "Game/Core/PathShape/Base/IPathShapeFactory.h"

namespace ZGame::Velk::Core::PathShape {

class PathShapeFactory final : public IPathShapeFactory {
public:
    explicit PathShapeFactory(const std::shared_ptr<IPath>& path);

    // SameXY for a pair in one row or column, NotSameXY otherwise.
    IPathShape& CreatePathShape(MatrixCoord p1, MatrixCoord p2) override;

private:
    std::shared_ptr<IPathShape> _notSameXY;
    std::shared_ptr<IPathShape> _sameXY;
};

} // namespace ZGame::Velk::Core::PathShape
