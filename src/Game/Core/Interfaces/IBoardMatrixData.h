#pragma once
// The board as a padded integer matrix: (columns + 2) x (rows + 2) cells, x first. A cell holds a
// picture index (0 and above) or the empty marker; the border ring is always empty.
#include <string>
#include <string_view>
#include <vector>

#include "Game/Core/Common/Array2D.h"

namespace ZGame::Velk::Core {

class IBoardMatrixData {
public:
    virtual ~IBoardMatrixData() = default;

    // The live array; the board play layer reads and writes cells through it. It is one object for
    // the life of the matrix data: Init and the fills replace its contents, never the object.
    virtual Array2D<int>& Data() = 0;
    virtual const Array2D<int>& Data() const = 0;
    virtual bool HaveValue(int x, int y) const = 0;
    virtual void ClearValue(int x, int y) = 0;
    virtual bool IsEmpty() const = 0;
    virtual void SwapIndex(int x1, int y1, int x2, int y2) = 0;
    virtual void Init(int boardColumns, int boardRows) = 0;
    virtual void Fill(const Array2D<int>& data) = 0;
    virtual bool IsValid() const = 0;
    virtual std::string EncodedData() const = 0;
    virtual void FillFromEncodedData(std::string_view encodedData) = 0;
    // Consumes the list: every value placed is removed from it.
    virtual void FillRandomIndex(std::vector<int>& listIndexValue) = 0;
};

} // namespace ZGame::Velk::Core
