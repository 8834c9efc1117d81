/*
 * Answers emptiness queries on single cells and on row or column runs, reading the live array at
 * each call so that board changes show at once.
 */
#include "Game/Core/PathShape/Base/Path.h"

#include <algorithm>
#include <utility>

#include "Game/Core/Common/BoardConfig.h"

namespace ZGame::Velk::Core::PathShape {

using Config::BoardConfig;

namespace {
// Bounds come first, so a run that leaves the matrix fails instead of reading outside it.
bool Passable(const Array2D<int>& data, int x, int y) {
    return data.Contains(x, y) && data(x, y) <= BoardConfig::NotIsIndexValue;
}
} // namespace

// The shared pointer keeps the matrix alive for _cells, and is declared first because _cells is
// initialised from it.
Path::Path(std::shared_ptr<IBoardMatrixData> boardMatrixData)
    : _boardMatrixData(std::move(boardMatrixData)), _cells(&_boardMatrixData->Data()) {}

bool Path::HaveXPath(int x1, int x2, int y) const {
    const Array2D<int>& data = *_cells;
    for (int x = std::min(x1, x2), last = std::max(x1, x2); x <= last; ++x) {
        if (!Passable(data, x, y)) {
            return false;
        }
    }
    return true;
}

bool Path::HaveYPath(int y1, int y2, int x) const {
    const Array2D<int>& data = *_cells;
    for (int y = std::min(y1, y2), last = std::max(y1, y2); y <= last; ++y) {
        if (!Passable(data, x, y)) {
            return false;
        }
    }
    return true;
}

// One past the last column, so loops must stop below it.
int Path::MaxX() const { return _cells->Width(); }

int Path::MaxY() const { return _cells->Height(); }

void Path::SwapCoord(MatrixCoord& minXY, MatrixCoord& maxXY) const {
    if (maxXY.X() < minXY.X() || (maxXY.X() == minXY.X() && maxXY.Y() < minXY.Y())) {
        std::swap(minXY, maxXY);
    }
}

bool Path::IsEmpty(int x, int y) const { return Passable(*_cells, x, y); }

} // namespace ZGame::Velk::Core::PathShape
