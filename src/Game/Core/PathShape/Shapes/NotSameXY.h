#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/BasePathShape.h"
#include "Game/Core/PathShape/Paths/ILPath.h"
#include "Game/Core/PathShape/Paths/IUPath.h"
#include "Game/Core/PathShape/Paths/IZPath.h"

namespace ZGame::Velk::Core::PathShape {

// A pair in different rows and columns: one turn, a Z between the points (row, then column), then
// a U around them (above, below, left, right).
class NotSameXY final : public BasePathShape {
public:
    explicit NotSameXY(std::shared_ptr<IPath> path);
    bool FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) override;

private:
    // How far each point sees towards the other: p1 along its row (x1) and column (y1), p2 along
    // its row (x2) and column (y2).
    void FindXYRect(MatrixCoord p1, MatrixCoord p2, int& x1, int& x2, int& y1, int& y2) const;

    std::shared_ptr<IUPath> _uPath;
    std::shared_ptr<IZPath> _zPath;
    std::shared_ptr<ILPath> _lPath;
};

} // namespace ZGame::Velk::Core::PathShape
