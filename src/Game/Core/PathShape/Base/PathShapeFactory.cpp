/*
 * Picks one of two long-lived search objects, both built over the same grid queries, by whether
 * the two points share a row or column.
 */
#include "Game/Core/PathShape/Base/PathShapeFactory.h"

#include "Game/Core/PathShape/Shapes/NotSameXY.h"
#include "Game/Core/PathShape/Shapes/SameXY.h"

namespace ZGame::Velk::Core::PathShape {

PathShapeFactory::PathShapeFactory(const std::shared_ptr<IPath>& path)
    : _notSameXY(std::make_shared<NotSameXY>(path)), _sameXY(std::make_shared<SameXY>(path)) {}

IPathShape& PathShapeFactory::CreatePathShape(MatrixCoord p1, MatrixCoord p2) {
    if (p1.Y() == p2.Y() || p1.X() == p2.X()) {
        return *_sameXY;
    }
    return *_notSameXY;
}

} // namespace ZGame::Velk::Core::PathShape
