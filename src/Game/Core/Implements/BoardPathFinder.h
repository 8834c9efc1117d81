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
    // The pictures on the board in first-met scan order, with where each is first met and how
    // many tiles show it; a picture's tiles are gathered only when it is drawn. Kept between calls
    // so that a search for any pair does not allocate.
    class PictureList {
    public:
        void Build(const Array2D<int>& data);
        int Count() const { return static_cast<int>(_values.size()); }
        // The tiles of picture `picture`, in scan order, into positions.
        void Gather(const Array2D<int>& data, int picture, std::vector<MatrixCoord>& positions) const;

    private:
        int PictureOf(int value, int x, int y);

        std::vector<int> _slotOfSmallValue; // picture value -> index + 1, for small values
        std::vector<int> _values;
        std::vector<MatrixCoord> _first;
        std::vector<int> _count;
    };

    // Reused between searches so that a query does not allocate.
    std::vector<MatrixCoord> _route;
    PictureList _pictures;
    std::vector<int> _remaining;
    std::vector<MatrixCoord> _positions;
};

} // namespace ZGame::Velk::Core
