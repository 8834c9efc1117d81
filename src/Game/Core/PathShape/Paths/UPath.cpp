#include "Game/Core/PathShape/Paths/UPath.h"

#include <utility>

namespace ZGame::Velk::Core::PathShape {

UPath::UPath(std::shared_ptr<IPath> path) : _path(std::move(path)) {}

// One row of a search above or below: blocked when a leg cannot reach it.
bool UPath::AtRow(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths, bool& blocked) const {
    if (!_path->IsEmpty(p1.X(), y) || !_path->IsEmpty(p2.X(), y)) {
        blocked = true;
        return false;
    }
    if (!_path->HaveXPath(p1.X() + 1, p2.X() - 1, y)) {
        return false;
    }
    paths.insert(paths.end(), {p1, MatrixCoord(p1.X(), y), MatrixCoord(p2.X(), y), p2});
    return true;
}

bool UPath::AtColumn(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths, bool& blocked) const {
    if (!_path->IsEmpty(x, p1.Y()) || !_path->IsEmpty(x, p2.Y())) {
        blocked = true;
        return false;
    }
    const int a = p1.Y() < p2.Y() ? 1 : -1;
    if (!_path->HaveYPath(p1.Y() + a, p2.Y() - a, x)) {
        return false;
    }
    paths.insert(paths.end(), {p1, MatrixCoord(x, p1.Y()), MatrixCoord(x, p2.Y()), p2});
    return true;
}

bool UPath::UPathTopSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    bool blocked = false;
    for (const int maxY = _path->MaxY(); y < maxY && !blocked; ++y) {
        if (AtRow(y, p1, p2, paths, blocked)) {
            return true;
        }
    }
    return false;
}

bool UPath::UPathBottomSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    bool blocked = false;
    for (; y >= 0 && !blocked; --y) {
        if (AtRow(y, p1, p2, paths, blocked)) {
            return true;
        }
    }
    return false;
}

bool UPath::UPathRightSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    bool blocked = false;
    for (const int maxX = _path->MaxX(); x < maxX && !blocked; ++x) {
        if (AtColumn(x, p1, p2, paths, blocked)) {
            return true;
        }
    }
    return false;
}

bool UPath::UPathLeftSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const {
    bool blocked = false;
    for (; x >= 0 && !blocked; --x) {
        if (AtColumn(x, p1, p2, paths, blocked)) {
            return true;
        }
    }
    return false;
}

} // namespace ZGame::Velk::Core::PathShape
