#pragma once
#include <memory>

#include "Game/Core/Interfaces/IBoardMatrix.h"
#include "Game/Core/Interfaces/IBoardMatrixData.h"
#include "Game/Core/Interfaces/IBoardPathFinder.h"
#include "Game/Core/Interfaces/IRandomService.h"

namespace ZGame::Velk::Core {

// Deals and reshuffles the matrix it is given; the path finder must search that same matrix.
class BoardMatrix final : public IBoardMatrix {
public:
    BoardMatrix(std::shared_ptr<IRandomService> randomService, std::shared_ptr<IBoardPathFinder> boardPathFinder,
                std::shared_ptr<IBoardMatrixData> boardMatrixData);

    // Throws std::runtime_error when the matrix has not been given a valid size. Fewer than one
    // picture is taken as one (logged).
    void FillRandomIndexToMatrix(int numberCard) override;
    // When no picture is on the board twice no arrangement can connect: logged, nothing changes.
    void Swap() override;

private:
    std::shared_ptr<IRandomService> _randomService;
    std::shared_ptr<IBoardPathFinder> _boardPathFinder;
    std::shared_ptr<IBoardMatrixData> _boardMatrixData;
};

} // namespace ZGame::Velk::Core
