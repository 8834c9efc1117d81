/*
 * Looks for two-turn routes by moving a crossing line away from the pair until it connects both
 * legs, a leg is blocked or the matrix ends. Only cells on the lines tried are read, so the caller
 * must start where both legs are known to be clear up to the first line.
 */
#include "Game/Core/PathShape/Paths/UPath.h"

#include <utility>

namespace ZGame::Velk::Core::PathShape {

UPath::UPath(std::shared_ptr<IPath> path) : _path(std::move(path)) {}

UPath::Step UPath::AtRow(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    if (!_path->IsEmpty(p1.X(), y) || !_path->IsEmpty(p2.X(), y)) {
        return Step::Blocked;
    }
    // p1 must have the smaller X. For columns 4 and 5 the range becomes 5 to 4 and rechecks just
    // the two leg cells, already known to be empty.
    if (!_path->HaveXPath(p1.X() + 1, p2.X() - 1, y)) {
        return Step::Closed;
    }
    paths.insert(paths.end(), {p1, MatrixCoord(p1.X(), y), MatrixCoord(p2.X(), y), p2});
    return Step::Found;
}

UPath::Step UPath::AtColumn(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    if (!_path->IsEmpty(x, p1.Y()) || !_path->IsEmpty(x, p2.Y())) {
        return Step::Blocked;
    }
    // Points ordered by X can have either Y order, so the direction is worked out here.
    const int a = p1.Y() < p2.Y() ? 1 : -1;
    if (!_path->HaveYPath(p1.Y() + a, p2.Y() - a, x)) {
        return Step::Closed;
    }
    paths.insert(paths.end(), {p1, MatrixCoord(x, p1.Y()), MatrixCoord(x, p2.Y()), p2});
    return Step::Found;
}

bool UPath::UPathTopSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    for (const int maxY = _path->MaxY(); y < maxY; ++y) {
        // A closed row lets the search go on; a blocked leg ends it, since further rows lie behind
        // that cell.
        if (const Step step = AtRow(y, p1, p2, paths); step != Step::Closed) {
            return step == Step::Found;
        }
    }
    return false;
}

bool UPath::UPathBottomSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    for (; y >= 0; --y) {
        if (const Step step = AtRow(y, p1, p2, paths); step != Step::Closed) {
            return step == Step::Found;
        }
    }
    return false;
}

bool UPath::UPathRightSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    for (const int maxX = _path->MaxX(); x < maxX; ++x) {
        if (const Step step = AtColumn(x, p1, p2, paths); step != Step::Closed) {
            return step == Step::Found;
        }
    }
    return false;
}

bool UPath::UPathLeftSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    for (; x >= 0; --x) {
        if (const Step step = AtColumn(x, p1, p2, paths); step != Step::Closed) {
            return step == Step::Found;
        }
    }
    return false;
}

} // namespace ZGame::Velk::Core::PathShape
