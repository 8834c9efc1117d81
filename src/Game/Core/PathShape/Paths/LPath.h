#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/IPath.h"
#include "Game/Core/PathShape/Paths/ILPath.h"

namespace ZGame::Velk::Core::PathShape {

class LPath final : public ILPath {
public:
    explicit LPath(std::shared_ptr<IPath> path);
    // The corner on p1's row is preferred to the corner on p1's column.
    bool GetPath(MatrixCoord p1, MatrixCoord p2, int x1, int x2, int y1, int y2,
                 std::vector<MatrixCoord>& paths) const override;

private:
    std::shared_ptr<IPath> _path;
};

} // namespace ZGame::Velk::Core::PathShape
