/*
 * Common base for route searches: it holds the grid queries through which derived shapes read the
 * matrix and leaves the search itself to them.
 */
#pragma once
#include <memory>
#include <utility>

#include "Game/Core/PathShape/Base/IPath.h"
#include "Game/Core/PathShape/Base/IPathShape.h"

namespace ZGame::Velk::Core::PathShape {

class BasePathShape : public IPathShape {
public:
    explicit BasePathShape(std::shared_ptr<IPath> path) : _path(std::move(path)) {}
    bool FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) override = 0;

protected:
    std::shared_ptr<IPath> _path;
};

} // namespace ZGame::Velk::Core::PathShape
