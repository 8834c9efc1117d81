/*
 * Tests whether two points in one row or column are joined by a straight line, by asking shared
 * grid queries about the cells between.
 */
#pragma once
#include <memory>

#include "Game/Core/PathShape/Base/IPath.h"
#include "Game/Core/PathShape/Paths/ILinePath.h"

namespace ZGame::Velk::Core::PathShape {

class LinePath final : public ILinePath {
public:
    explicit LinePath(std::shared_ptr<IPath> path);
    bool LineYPath(MatrixCoord p1, MatrixCoord p2) const override;
    bool LineXPath(MatrixCoord p1, MatrixCoord p2) const override;

private:
    std::shared_ptr<IPath> _path;
};

} // namespace ZGame::Velk::Core::PathShape
