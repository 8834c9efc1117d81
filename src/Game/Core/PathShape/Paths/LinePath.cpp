/*
 * Turns two aligned points, in either order, into the range the grid queries check.
 */
#include "Game/Core/PathShape/Paths/LinePath.h"

#include <utility>

namespace ZGame::Velk::Core::PathShape {

LinePath::LinePath(std::shared_ptr<IPath> path) : _path(std::move(path)) {}

bool LinePath::LineYPath(MatrixCoord p1, MatrixCoord p2) const {
    // Y 2 and 6 check 3 to 5; neighbours at 3 and 4 check their own two cells.
    const int a = p1.Y() < p2.Y() ? 1 : -1;
    return _path->HaveYPath(p1.Y() + a, p2.Y() - a, p1.X());
}

bool LinePath::LineXPath(MatrixCoord p1, MatrixCoord p2) const {
    const int a = p1.X() < p2.X() ? 1 : -1;
    return _path->HaveXPath(p1.X() + a, p2.X() - a, p1.Y());
}

} // namespace ZGame::Velk::Core::PathShape
