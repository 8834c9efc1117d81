#include "Game/Core/Implements/BoardPathFinder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Game/Core/Common/CoreLog.h"
#include "Game/Core/PathShape/Base/Path.h"
#include "Game/Core/PathShape/Base/PathShapeFactory.h"

namespace ZGame::Velk::Core {

namespace {

bool OnBoard(const Array2D<int>& data, MatrixCoord p) {
    return p.X() >= 1 && p.Y() >= 1 && p.X() < data.Width() - 1 && p.Y() < data.Height() - 1;
}

// The tiles of one picture, in scan order.
struct PictureTiles {
    int value;
    std::vector<MatrixCoord> positions;
};

} // namespace

BoardPathFinder::BoardPathFinder(std::shared_ptr<IBoardMatrixData> boardMatrixData,
                                 std::shared_ptr<IRandomService> randomService)
    : _randomService(std::move(randomService)) {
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

bool BoardPathFinder::FindPath(Coord& p1, Coord& p2) {
    const Array2D<int>& data = _matrixData->Data();
    std::vector<PictureTiles> pictures;
    for (int x = 1; x < data.Width() - 1; ++x) {
        for (int y = 1; y < data.Height() - 1; ++y) {
            if (!_matrixData->HaveValue(x, y)) {
                continue;
            }
            const int value = data(x, y);
            auto it = std::find_if(pictures.begin(), pictures.end(),
                                   [value](const PictureTiles& p) { return p.value == value; });
            if (it == pictures.end()) {
                pictures.push_back({value, {}});
                it = pictures.end() - 1;
            }
            it->positions.emplace_back(x, y);
        }
    }

    while (!pictures.empty()) {
        const int n = static_cast<int>(pictures.size());
        const int pick = std::clamp(_randomService->Range(0, n - 1), 0, n - 1);
        const std::vector<MatrixCoord>& positions = pictures[static_cast<std::size_t>(pick)].positions;
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            for (std::size_t j = i + 1; j < positions.size(); ++j) {
                if (FindPath(positions[i], positions[j], _route)) {
                    p1 = positions[i].GetBoardCoord();
                    p2 = positions[j].GetBoardCoord();
                    return true;
                }
            }
        }
        pictures.erase(pictures.begin() + pick);
    }
    return false;
}

bool BoardPathFinder::FindPath(Coord c1, Coord c2, std::vector<Coord>& paths) {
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
    return _pathShapeFactory->CreatePathShape(p1, p2).FindPath(p1, p2, paths);
}

} // namespace ZGame::Velk::Core
