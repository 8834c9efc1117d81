/*
 * Intersects how far the two points reach towards each other, then takes the first row or column
 * in that overlap whose middle segment is clear.
 */
#include "Game/Core/PathShape/Paths/ZPath.h"

#include <utility>

namespace ZGame::Velk::Core::PathShape {

ZPath::ZPath(std::shared_ptr<IPath> path) : _path(std::move(path)) {}

bool ZPath::ZVertical(MatrixCoord p1, MatrixCoord p2, int y1, int y2, std::vector<MatrixCoord>& paths) const {
    int from = 0;
    int to = 0;
    if (p1.Y() < p2.Y() && y2 <= y1) {
        // With p1 on row 2 reaching y1 = 5 and p2 on row 7 reaching y2 = 4, rows 4 and 5 are
        // tried.
        from = y2;
        to = y1;
    } else if (p1.Y() > p2.Y() && y2 >= y1) {
        from = y1;
        to = y2;
    } else {
        return false;
    }
    for (int r = from; r <= to; ++r) {
        if (_path->HaveXPath(p1.X() + 1, p2.X() - 1, r)) {
            paths.insert(paths.end(), {p1, MatrixCoord(p1.X(), r), MatrixCoord(p2.X(), r), p2});
            return true;
        }
    }
    return false;
}

bool ZPath::ZHorizontal(MatrixCoord p1, MatrixCoord p2, int x1, int x2, std::vector<MatrixCoord>& paths) const {
    // p1 is taken to lie left of p2; reaches that do not meet leave no shared column.
    if (x2 > x1) {
        return false;
    }
    const int a = p1.Y() < p2.Y() ? 1 : -1;
    for (int c = x2; c <= x1; ++c) {
        if (_path->HaveYPath(p1.Y() + a, p2.Y() - a, c)) {
            paths.insert(paths.end(), {p1, MatrixCoord(c, p1.Y()), MatrixCoord(c, p2.Y()), p2});
            return true;
        }
    }
    return false;
}

} // namespace ZGame::Velk::Core::PathShape
