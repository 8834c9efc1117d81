/*
 * Finds a route between two tiles of one picture, either for a given pair or for the first pair on
 * the board that connects. The board-wide search indexes the pictures, draws them one at a time
 * and tests the pairs of each; both searches end in the same matrix-level step, which rejects
 * walled-in tiles before trying a shape's routes. Callers deal in board positions, the inside in
 * matrix positions. The scratch buffers are members, so searches on one object must not overlap.
 */
#include "Game/Core/Implements/BoardPathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "Game/Core/Common/BoardConfig.h"
#include "Game/Core/Common/CoreLog.h"
#include "Game/Core/PathShape/Base/Path.h"
#include "Game/Core/PathShape/Base/PathShapeFactory.h"

namespace ZGame::Velk::Core {

namespace {

// Leaves out the border ring: in a matrix 12 wide, X runs from 1 to 10.
bool OnBoard(const Array2D<int>& data, MatrixCoord p) {
    return p.X() >= 1 && p.Y() >= 1 && p.X() < data.Width() - 1 && p.Y() < data.Height() - 1;
}

// All four neighbours hold tiles; p lies on the board, so they are inside the matrix.
bool WalledIn(const Array2D<int>& data, MatrixCoord p) {
    constexpr int empty = Config::BoardConfig::NotIsIndexValue;
    return data(p.X() - 1, p.Y()) > empty && data(p.X() + 1, p.Y()) > empty && data(p.X(), p.Y() - 1) > empty &&
           data(p.X(), p.Y() + 1) > empty;
}

// Picture values below this are looked up directly in a table; larger ones need a linear search.
constexpr int kSmallValues = 4096;

} // namespace

BoardPathFinder::BoardPathFinder(std::shared_ptr<IBoardMatrixData> boardMatrixData,
                                 std::shared_ptr<IRandomService> randomService)
    : _randomService(std::move(randomService)) {
    // Goes through the setter so that the shape factory exists before the first search.
    SetMatrixData(std::move(boardMatrixData));
    _route.reserve(4);
}

void BoardPathFinder::SetMatrixData(std::shared_ptr<IBoardMatrixData> matrixData) {
    _matrixData = std::move(matrixData);
    _pathShapeFactory = std::make_shared<PathShape::PathShapeFactory>(std::make_shared<PathShape::Path>(_matrixData));
}

bool BoardPathFinder::HaveAnyPath() {
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    return FindPath(p1, p2);
}

// On false p1 and p2 keep what the caller put in them.
bool BoardPathFinder::FindPath(Coord& p1, Coord& p2) {
    const Array2D<int>& data = _matrixData->Data();
    // Rebuilt on every call, because tiles may have been cleared or moved since the last one.
    _pictures.Build(data);
    _remaining.resize(static_cast<std::size_t>(_pictures.Count()));
    for (int g = 0; g < _pictures.Count(); ++g) {
        _remaining[static_cast<std::size_t>(g)] = g;
    }
    while (!_remaining.empty()) {
        const int n = static_cast<int>(_remaining.size());
        // The clamp keeps the index inside _remaining whatever the random service returns.
        const int pick = std::clamp(_randomService->Range(0, n - 1), 0, n - 1);
        _pictures.Gather(data, _remaining[static_cast<std::size_t>(pick)], _positions);
        // Written as i + 1 < size because size - 1 would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < _positions.size(); ++i) {
            for (std::size_t j = i + 1; j < _positions.size(); ++j) {
                // MatrixCoord arguments select the private overload, which does not compare
                // pictures; Gather has already ensured that both tiles show the same one.
                if (FindPath(_positions[i], _positions[j], _route)) {
                    p1 = _positions[i].GetBoardCoord();
                    p2 = _positions[j].GetBoardCoord();
                    return true;
                }
            }
        }
        // A picture without a connecting pair is dropped, so the loop ends after at most one round
        // per picture.
        _remaining.erase(_remaining.begin() + pick);
    }
    return false;
}

bool BoardPathFinder::FindPath(Coord c1, Coord c2, std::vector<Coord>& paths) {
    // Cleared before any check, so a false result or an exception leaves no old route behind.
    paths.clear();
    if (c1 == c2) {
        CoreLog::Write("DONT CHECK WHEN p1==p2");
        return false;
    }
    if (!_matrixData->IsValid()) {
        throw std::runtime_error("BoardMatrix Is Not Valid");
    }
    const MatrixCoord m1(c1);
    const MatrixCoord m2(c2);
    const Array2D<int>& data = _matrixData->Data();
    if (!OnBoard(data, m1) || !OnBoard(data, m2)) {
        CoreLog::Write("FindPath: position off the board");
        return false;
    }
    // Different pictures are turned down before the costlier route search starts.
    if (data(m1.X(), m1.Y()) != data(m2.X(), m2.Y()) || !FindPath(m1, m2, _route)) {
        return false;
    }
    paths.reserve(_route.size());
    for (const MatrixCoord& point : _route) {
        paths.push_back(point.GetBoardCoord());
    }
    return true;
}

bool BoardPathFinder::FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) {
    // Every route leaves a tile through an empty neighbour unless the two are neighbours, so a
    // walled-in tile needs no search; most tiles of a full board are walled in.
    const Array2D<int>& data = _matrixData->Data();
    // A distance of 1 means a shared edge: (3, 4) and (3, 5) are neighbours, (3, 4) and (4, 5) are
    // not.
    const bool neighbours = std::abs(p1.X() - p2.X()) + std::abs(p1.Y() - p2.Y()) == 1;
    if (!neighbours && (WalledIn(data, p1) || WalledIn(data, p2))) {
        paths.clear();
        return false;
    }
    return _pathShapeFactory->CreatePathShape(p1, p2).FindPath(p1, p2, paths);
}

// Returns the picture's index and adds it on first meeting, with a count of 0 that the caller then
// raises.
int BoardPathFinder::PictureList::PictureOf(int value, int x, int y) {
    int index = -1;
    if (value < kSmallValues) {
        // Slots hold index + 1, so 0 can mean unseen: the first picture met is stored as 1 and
        // read back as 0, an unseen one reads as -1.
        index = _slotOfSmallValue[static_cast<std::size_t>(value)] - 1;
    } else {
        const auto it = std::find(_values.begin(), _values.end(), value);
        index = it == _values.end() ? -1 : static_cast<int>(it - _values.begin());
    }
    if (index < 0) {
        _values.push_back(value);
        _first.emplace_back(x, y);
        _count.push_back(0);
        index = static_cast<int>(_values.size()) - 1;
        if (value < kSmallValues) {
            _slotOfSmallValue[static_cast<std::size_t>(value)] = index + 1;
        }
    }
    return index;
}

void BoardPathFinder::PictureList::Build(const Array2D<int>& data) {
    // Zeroes the table only when it first grows; later calls rely on the loop at the end having
    // cleared the used slots.
    _slotOfSmallValue.resize(kSmallValues, 0);
    _values.clear();
    _first.clear();
    _count.clear();
    const int height = data.Height();
    const int* cells = data.Storage();
    int* slots = _slotOfSmallValue.data();
    for (int x = 1; x < data.Width() - 1; ++x) {
        // Columns are contiguous: with a height of 8, column 3 starts at cell 24.
        const int* column = cells + static_cast<std::ptrdiff_t>(x) * height;
        for (int y = 1; y < height - 1; ++y) {
            const int value = column[y];
            if (value <= Config::BoardConfig::NotIsIndexValue) {
                continue;
            }
            // Repeat tiles of a small-valued picture are counted here without a call; first
            // meetings and large values go through PictureOf.
            if (value < kSmallValues && slots[value] != 0) {
                ++_count[static_cast<std::size_t>(slots[value] - 1)];
            } else {
                ++_count[static_cast<std::size_t>(PictureOf(value, x, y))];
            }
        }
    }
    // Resets just the slots this scan used, which is far less work than wiping all 4096.
    for (const int value : _values) {
        if (value < kSmallValues) {
            slots[value] = 0;
        }
    }
}

// Needs the matrix exactly as the last Build saw it: the walk stops only when the counted tiles
// are found, so a tile removed in between would send it past the end of the storage.
void BoardPathFinder::PictureList::Gather(const Array2D<int>& data, int picture,
                                          std::vector<MatrixCoord>& positions) const {
    const auto index = static_cast<std::size_t>(picture);
    const int value = _values[index];
    const int height = data.Height();
    const int* cells = data.Storage();
    positions.clear();
    // Storage order is scan order; walk it from the first tile on until every tile is found,
    // passing over the border cells between columns.
    int left = _count[index];
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(_first[index].X()) * height + _first[index].Y(); left > 0;
         ++i) {
        if (cells[i] != value) {
            continue;
        }
        // With a height of 8, cell 29 is x = 3, y = 5. Only y needs a border test: the walk starts
        // on a playable column and ends at the last counted tile, before the border column.
        const int y = static_cast<int>(i % height);
        if (y != 0 && y != height - 1) {
            positions.emplace_back(static_cast<int>(i / height), y);
            --left;
        }
    }
}

} // namespace ZGame::Velk::Core
