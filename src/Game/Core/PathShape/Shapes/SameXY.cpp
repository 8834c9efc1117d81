/*
 * Joins two tiles that share a row or a column, trying the straight route before a detour beside
 * it; a pair sharing neither is refused with paths left empty.
 */
#include "Game/Core/PathShape/Shapes/SameXY.h"

#include <cstdlib>
#include <utility>

#include "Game/Core/PathShape/Paths/LinePath.h"
#include "Game/Core/PathShape/Paths/UPath.h"

namespace ZGame::Velk::Core::PathShape {

SameXY::SameXY(std::shared_ptr<IPath> path)
    : BasePathShape(std::move(path)), _uShape(std::make_shared<UPath>(_path)),
      _linePath(std::make_shared<LinePath>(_path)) {}

bool SameXY::FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) {
    paths.clear();
    _path->SwapCoord(p1, p2);
    if (p1.X() != p2.X() && p1.Y() != p2.Y()) {
        return false;
    }
    // One coordinate is equal by now, so a difference of 1 means the tiles touch; without the
    // check above, (2, 3) and (5, 4) would pass as neighbours.
    if (std::abs(p1.X() - p2.X()) == 1 || std::abs(p1.Y() - p2.Y()) == 1) {
        paths.insert(paths.end(), {p1, p2});
        return true;
    }
    if (p1.X() == p2.X()) {
        if (_linePath->LineYPath(p1, p2)) {
            paths.insert(paths.end(), {p1, p2});
            return true;
        }
        return _uShape->UPathLeftSide(p1.X() - 1, p1, p2, paths) || _uShape->UPathRightSide(p1.X() + 1, p1, p2, paths);
    }
    if (_linePath->LineXPath(p1, p2)) {
        paths.insert(paths.end(), {p1, p2});
        return true;
    }
    return _uShape->UPathTopSide(p1.Y() + 1, p1, p2, paths) || _uShape->UPathBottomSide(p1.Y() - 1, p1, p2, paths);
}

} // namespace ZGame::Velk::Core::PathShape
