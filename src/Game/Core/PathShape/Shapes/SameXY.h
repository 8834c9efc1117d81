#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/BasePathShape.h"
#include "Game/Core/PathShape/Paths/ILinePath.h"
#include "Game/Core/PathShape/Paths/IUPath.h"

namespace ZGame::Velk::Core::PathShape {

// A pair in one column or one row: neighbours, a straight line, then a U beside the pair
// (left then right for a column, above then below for a row).
class SameXY final : public BasePathShape {
public:
    explicit SameXY(std::shared_ptr<IPath> path);
    bool FindPath(MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) override;

private:
    std::shared_ptr<IUPath> _uShape;
    std::shared_ptr<ILinePath> _linePath;
};

} // namespace ZGame::Velk::Core::PathShape
