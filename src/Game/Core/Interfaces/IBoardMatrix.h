#pragma once

namespace ZGame::Velk::Core {

// Deals and reshuffles the board; both leave it with at least one connectable pair.
class IBoardMatrix {
public:
    virtual ~IBoardMatrix() = default;
    // Deals pictures 0 .. numberCard - 1 in pairs into every cell of the sized matrix.
    virtual void FillRandomIndexToMatrix(int numberCard) = 0;
    // Permutes the pictures among the occupied cells.
    virtual void Swap() = 0;
};

} // namespace ZGame::Velk::Core
