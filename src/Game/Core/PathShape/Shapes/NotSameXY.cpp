/*
 * Joins two tiles in different rows and columns by measuring how far each sees towards the other
 * and handing those four reaches to the route helpers. The helpers share one path object over the
 * live matrix, and the first to succeed ends the search with its corners in paths.
 */
#include "Game/Core/PathShape/Shapes/NotSameXY.h"

#include <utility>

#include "Game/Core/PathShape/Paths/LPath.h"
#include "Game/Core/PathShape/Paths/UPath.h"
#include "Game/Core/PathShape/Paths/ZPath.h"

namespace ZGame::Velk::Core::PathShape {

NotSameXY::NotSameXY(std::shared_ptr<IPath> path)
    : BasePathShape(std::move(path)), _uPath(std::make_shared<UPath>(_path)), _zPath(std::make_shared<ZPath>(_path)),
      _lPath(std::make_shared<LPath>(_path)) {}

// Needs p1 to have the smaller X, which SwapCoord ensures in FindPath; Y may run either way, hence
// step. With p1 (2, 3), p2 (5, 6) and only (4, 3) occupied, x1 stops at 3.
void NotSameXY::FindXYRect(MatrixCoord p1, MatrixCoord p2, int& x1, int& x2, int& y1, int& y2) const {
    x1 = p1.X();
    while (x1 < p2.X() && _path->IsEmpty(x1 + 1, p1.Y())) {
        ++x1;
    }
    x2 = p2.X();
    while (x2 > p1.X() && _path->IsEmpty(x2 - 1, p2.Y())) {
        --x2;
    }
    const int step = p1.Y() < p2.Y() ? 1 : -1;
    y1 = p1.Y();
    while (y1 != p2.Y() && _path->IsEmpty(p1.X(), y1 + step)) {
        y1 += step;
    }
    y2 = p2.Y();
    while (y2 != p1.Y() && _path->IsEmpty(p2.X(), y2 - step)) {
        y2 -= step;
    }
}

bool NotSameXY::FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) {
    paths.clear();
    _path->SwapCoord(p1, p2);
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    FindXYRect(p1, p2, x1, x2, y1, y2);

    if (_lPath->GetPath(p1, p2, x1, x2, y1, y2, paths) || _zPath->ZVertical(p1, p2, y1, y2, paths) ||
        _zPath->ZHorizontal(p1, p2, x1, x2, paths)) {
        return true;
    }
    // Here p1 is the lower point and its column is clear up to p2's row, so the U can start one
    // row higher: p1 (2, 3) and p2 (5, 6) give row 7.
    if (y1 == p2.Y() && y1 > p1.Y() && _uPath->UPathTopSide(y1 + 1, p1, p2, paths)) {
        return true;
    }
    if (y2 == p1.Y() && y2 > p2.Y() && _uPath->UPathTopSide(y2 + 1, p1, p2, paths)) {
        return true;
    }
    if (y1 == p2.Y() && y1 < p1.Y() && _uPath->UPathBottomSide(y1 - 1, p1, p2, paths)) {
        return true;
    }
    if (y2 == p1.Y() && y2 < p2.Y() && _uPath->UPathBottomSide(y2 - 1, p1, p2, paths)) {
        return true;
    }
    if (x2 == p1.X() && _uPath->UPathLeftSide(x2 - 1, p1, p2, paths)) {
        return true;
    }
    return x1 == p2.X() && _uPath->UPathRightSide(x1 + 1, p1, p2, paths);
}

} // namespace ZGame::Velk::Core::PathShape
