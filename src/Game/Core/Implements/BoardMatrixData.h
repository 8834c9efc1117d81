#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Core/Interfaces/IBoardMatrixData.h"
#include "Game/Core/Interfaces/IRandomService.h"

namespace ZGame::Velk::Core {

class BoardMatrixData final : public IBoardMatrixData {
public:
    explicit BoardMatrixData(std::shared_ptr<IRandomService> randomService);

    Array2D<int>& Data() override { return _data; }
    const Array2D<int>& Data() const override { return _data; }

    // Cells outside the matrix hold nothing.
    bool HaveValue(int x, int y) const override;
    // Outside the matrix there is nothing to clear.
    void ClearValue(int x, int y) override;
    bool IsEmpty() const override;
    // Throws std::out_of_range when a cell lies outside the matrix.
    void SwapIndex(int x1, int y1, int x2, int y2) override;
    void Init(int boardColumns, int boardRows) override;
    // Cells that data does not cover come out empty.
    void Fill(const Array2D<int>& data) override;
    bool IsValid() const override;
    std::string EncodedData() const override;
    // Throws std::invalid_argument on an item that is not a decimal integer; the matrix is then
    // left as it was, so a damaged stored board can be replaced by a fresh deal.
    void FillFromEncodedData(std::string_view encodedData) override;
    // Throws std::invalid_argument, changing nothing, when the list holds fewer values than cells.
    void FillRandomIndex(std::vector<int>& listIndexValue) override;

private:
    Array2D<int> _data;
    std::shared_ptr<IRandomService> _randomService;
};

} // namespace ZGame::Velk::Core
