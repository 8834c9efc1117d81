#pragma once
#include <memory>

#include "Game/Core/Interfaces/IBoardMatrixData.h"
#include "Game/Core/PathShape/Base/IPath.h"

namespace ZGame::Velk::Core::PathShape {

class Path final : public IPath {
public:
    explicit Path(std::shared_ptr<IBoardMatrixData> boardMatrixData);

    bool HaveXPath(int x1, int x2, int y) const override;
    bool HaveYPath(int y1, int y2, int x) const override;
    int MaxX() const override;
    int MaxY() const override;
    void SwapCoord(MatrixCoord& minXY, MatrixCoord& maxXY) const override;
    // A cell outside the matrix is never empty, so no route can leave it.
    bool IsEmpty(int x, int y) const override;

private:
    std::shared_ptr<IBoardMatrixData> _boardMatrixData;
    const Array2D<int>* _cells; // the matrix's live array, looked up once
};

} // namespace ZGame::Velk::Core::PathShape
