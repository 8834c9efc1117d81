#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/IPath.h"
#include "Game/Core/PathShape/Paths/IUPath.h"

namespace ZGame::Velk::Core::PathShape {

class UPath final : public IUPath {
public:
    explicit UPath(std::shared_ptr<IPath> path);
    bool UPathTopSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const override;
    bool UPathRightSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const override;
    bool UPathBottomSide(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const override;
    bool UPathLeftSide(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const override;

private:
    // One row (column) of a search: a leg cannot reach it, it cannot be crossed, or the route is found.
    enum class Step { Blocked, Closed, Found };
    Step AtRow(int y, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const;
    Step AtColumn(int x, MatrixCoord p1, MatrixCoord p2, std::vector<MatrixCoord>& paths) const;

    std::shared_ptr<IPath> _path;
};

} // namespace ZGame::Velk::Core::PathShape
