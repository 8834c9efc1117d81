#pragma once
#include <vector>

#include "Game/Core/Common/Coord.h"

namespace ZGame::Velk::Core {

// Joins two tiles by a route of at most three axis-parallel segments through empty cells.
class IBoardPathFinder {
public:
    virtual ~IBoardPathFinder() = default;

    // Whether any two tiles with the same picture can be joined.
    virtual bool HaveAnyPath() = 0;
    // Finds a connectable pair; on success p1 and p2 receive it (board coordinates, scan order),
    // otherwise they keep what the caller put in them.
    virtual bool FindPath(Coord& p1, Coord& p2) = 0;
    // The route from c1 to c2 as its corner points in board coordinates, smaller end first;
    // points on the border ring come out as -1, columns or rows. paths is cleared first.
    virtual bool FindPath(Coord c1, Coord c2, std::vector<Coord>& paths) = 0;
};

} // namespace ZGame::Velk::Core
