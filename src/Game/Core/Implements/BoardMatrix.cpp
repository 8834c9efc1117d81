/*
 * Deals a full board or reshuffles the tiles left on it, repeating until the path finder reports a
 * pair that connects. Each attempt writes the shared matrix first and asks afterwards, because the
 * finder reads the live cells and not the local lists. Both loops can run any number of times, so
 * the checks ahead of them matter.
 */
#include "Game/Core/Implements/BoardMatrix.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Game/Core/Common/BoardUtils.h"
#include "Game/Core/Common/CoreLog.h"

namespace ZGame::Velk::Core {

BoardMatrix::BoardMatrix(std::shared_ptr<IRandomService> randomService,
                         std::shared_ptr<IBoardPathFinder> boardPathFinder,
                         std::shared_ptr<IBoardMatrixData> boardMatrixData)
    : _randomService(std::move(randomService)), _boardPathFinder(std::move(boardPathFinder)),
      _boardMatrixData(std::move(boardMatrixData)) {}

void BoardMatrix::FillRandomIndexToMatrix(int numberCard) {
    if (!_boardMatrixData->IsValid()) {
        throw std::runtime_error("Set Column and Rows for matrix data first.");
    }
    if (numberCard < 1) {
        CoreLog::Write("FillRandomIndexToMatrix: no pictures to deal, dealing picture 0 only");
        numberCard = 1;
    }
    const Array2D<int>& data = _boardMatrixData->Data();
    // The border ring is not dealt: a 12 x 8 matrix has 10 x 6 playable cells, hence 30 pairs.
    const int half = (data.Width() - 2) * (data.Height() - 2) / 2;

    // Kind k is picture k, so kinds are drawn as numbers, however many there are.
    std::vector<int> pairs(static_cast<std::size_t>(half));
    std::vector<int> values;
    do {
        for (int i = 0; i < half; ++i) {
            // With 30 pairs and 20 pictures, pairs 0 to 19 show each picture once and the other 10
            // are random. With 30 pictures or more every pair is random, so some pictures may be
            // absent.
            const bool everyKindOnce = numberCard < half && i < numberCard;
            pairs[static_cast<std::size_t>(i)] = everyKindOnce ? i : _randomService->Range(0, numberCard);
        }
        values = pairs;
        // Appending the same list again gives every picture an even number of tiles.
        values.insert(values.end(), pairs.begin(), pairs.end());
        _boardMatrixData->FillRandomIndex(values);
    } while (!_boardPathFinder->HaveAnyPath());
}

void BoardMatrix::Swap() {
    if (_boardMatrixData->IsEmpty()) {
        return;
    }
    const Array2D<int>& data = _boardMatrixData->Data();
    std::vector<int> values;
    // Runs parallel to values: entry k is the cell that values[k] came from. Empty cells are not
    // recorded, so holes stay where they are.
    std::vector<std::pair<int, int>> positions;
    for (int x = 1; x < data.Width() - 1; ++x) {
        for (int y = 1; y < data.Height() - 1; ++y) {
            if (_boardMatrixData->HaveValue(x, y)) {
                values.push_back(data(x, y));
                positions.emplace_back(x, y);
            }
        }
    }

    // Any two tiles can be placed so that they connect, so reshuffling ends once some picture
    // shows twice; without one it would never end.
    std::vector<int> sorted = values;
    // Sorting brings equal pictures side by side for adjacent_find; it works on a copy.
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
        CoreLog::Write("Swap: no picture is on the board twice, nothing to reshuffle");
        return;
    }

    Array2D<int>& cells = _boardMatrixData->Data();
    do {
        BoardUtils::Shuffle(values, *_randomService);
        // Only the recorded cells are rewritten, with the same pictures in another order, so no
        // tile is gained or lost.
        for (std::size_t k = 0; k < values.size(); ++k) {
            cells(positions[k].first, positions[k].second) = values[k];
        }
    } while (!_boardPathFinder->HaveAnyPath());
}

} // namespace ZGame::Velk::Core
