#pragma once
// Small array helpers of the board core. Flattened grids list row y = 0 first, x fastest.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "Game/Core/Common/Array2D.h"
#include "Game/Core/Common/MovingDirection.h"
#include "Game/Core/Interfaces/IRandomService.h"

namespace ZGame::Velk::Core {

class BoardUtils {
public:
    // Forward Fisher-Yates driven by float draws in [0, 1]; a draw of 1.0 picks the last element.
    template <class T> static void Shuffle(std::vector<T>& array, IRandomService& randomService) {
        const int n = static_cast<int>(array.size());
        for (int i = 0; i < n; ++i) {
            const float r = randomService.Range(0.0f, 1.0f);
            const int k = std::min(i + static_cast<int>(r * static_cast<float>(n - i)), n - 1);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(k)]);
        }
    }

    // cols x ceil(size / cols); element k goes to (k mod cols, k div cols). No columns, no array.
    template <class T> static Array2D<T> ConvertToTwoDimension(const std::vector<T>& arr, int cols) {
        if (cols <= 0 || arr.empty()) {
            return {};
        }
        const int count = static_cast<int>(arr.size());
        Array2D<T> result(cols, (count + cols - 1) / cols);
        for (int k = 0; k < count; ++k) {
            result(k % cols, k / cols) = arr[static_cast<std::size_t>(k)];
        }
        return result;
    }

    template <class T> static std::vector<T> ConvertToOneDimension(const Array2D<T>& twoDimension) {
        const int width = twoDimension.Width();
        std::vector<T> result(twoDimension.Size());
        for (int k = 0; k < static_cast<int>(result.size()); ++k) {
            result[static_cast<std::size_t>(k)] = twoDimension(k % width, k / width);
        }
        return result;
    }

    // The overlap keeps its cells at the same indices; new cells hold default values.
    template <class T> static Array2D<T> ExtendTwoDimension(const Array2D<T>& arr, int newWidth, int newHeight) {
        Array2D<T> result(newWidth, newHeight);
        const int w = std::min(arr.Width(), result.Width());
        const int h = std::min(arr.Height(), result.Height());
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                result(x, y) = arr(x, y);
            }
        }
        return result;
    }

    // No grid for a level without slide directions.
    static std::optional<Array2D<MovingDirection>> GetMovingDirection(const std::vector<MovingDirection>& movingMatrix,
                                                                      int columns) {
        if (movingMatrix.empty() || columns <= 0) {
            return std::nullopt;
        }
        return ConvertToTwoDimension(movingMatrix, columns);
    }
};

} // namespace ZGame::Velk::Core
