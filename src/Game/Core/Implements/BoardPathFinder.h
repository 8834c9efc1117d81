#pragma once
#include <memory>
#include <vector>

#include "Game/Core/Interfaces/IBoardMatrixData.h"
#include "Game/Core/Interfaces/IBoardPathFinder.h"
#include "Game/Core/Interfaces/IRandomService.h"
#include "Game/Core/PathShape/Base/IPathShapeFactory.h"

namespace ZGame::Velk::Core {

// Classifies a pair (one row or column, or neither) and tries that shape's fixed sequence of
// routes over the live matrix; the first route found is the answer.
class BoardPathFinder final : public IBoardPathFinder {
public:
    BoardPathFinder(std::shared_ptr<IBoardMatrixData> boardMatrixData, std::shared_ptr<IRandomService> randomService);

    const std::shared_ptr<IBoardMatrixData>& MatrixData() const { return _matrixData; }
    // The shapes are rebuilt over the new matrix, so searches always see the one set here.
    void SetMatrixData(std::shared_ptr<IBoardMatrixData> matrixData);

    bool HaveAnyPath() override;
    // Pictures are tried in random order; within one, pairs in scan order (X, then Y).
    bool FindPath(Coord& p1, Coord& p2) override;
    // Two calls with the points named in either order give the same route. Positions off the
    // board give false. Throws std::runtime_error when the matrix is not valid.
    bool FindPath(Coord c1, Coord c2, std::vector<Coord>& paths) override;

private:
    bool FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths);

    std::shared_ptr<IBoardMatrixData> _matrixData;
    std::shared_ptr<PathShape::IPathShapeFactory> _pathShapeFactory;
    std::shared_ptr<IRandomService> _randomService;
    // Reused between searches so that a query does not allocate.
    std::vector<MatrixCoord> _route;
};

} // namespace ZGame::Velk::Core
