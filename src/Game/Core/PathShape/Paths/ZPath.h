/*
 * Declares two const searches for a Z-shaped route over one shared IPath; the outcome reaches the
 * caller only through the returned bool and the paths list.
 */
#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/IPath.h"
#include "Game/Core/PathShape/Paths/IZPath.h"

namespace ZGame::Velk::Core::PathShape {

class ZPath final : public IZPath {
public:
    explicit ZPath(std::shared_ptr<IPath> path);
    bool ZVertical(MatrixCoord p1, MatrixCoord p2, int y1, int y2, std::vector<MatrixCoord>& paths) const override;
    bool ZHorizontal(MatrixCoord p1, MatrixCoord p2, int x1, int x2, std::vector<MatrixCoord>& paths) const override;

private:
    std::shared_ptr<IPath> _path;
};

} // namespace ZGame::Velk::Core::PathShape
