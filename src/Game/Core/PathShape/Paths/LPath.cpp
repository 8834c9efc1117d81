/*
 * Decides a one-turn route from the reaches passed in, without reading a cell.
 */
#include "Game/Core/PathShape/Paths/LPath.h"

#include <utility>

namespace ZGame::Velk::Core::PathShape {

LPath::LPath(std::shared_ptr<IPath> path) : _path(std::move(path)) {}

bool LPath::GetPath(MatrixCoord p1, MatrixCoord p2, int x1, int x2, int y1, int y2,
                    std::vector<MatrixCoord>& paths) const {
    // For p1 (2, 3) and p2 (5, 6), x1 = 5 and y2 = 3 mean that both reach the corner (5, 3).
    if (x1 == p2.X() && y2 == p1.Y()) {
        paths.insert(paths.end(), {p1, MatrixCoord(p2.X(), p1.Y()), p2});
        return true;
    }
    if (x2 == p1.X() && y1 == p2.Y()) {
        paths.insert(paths.end(), {p1, MatrixCoord(p1.X(), p2.Y()), p2});
        return true;
    }
    return false;
}

} // namespace ZGame::Velk::Core::PathShape
