/*
 * Stateless helpers that lay a level's direction list out as a grid, write a grid as text and work
 * out how many extra pictures a level gets.
 */
#include "Game/Level/LevelUtil.h"

#include <cmath>

using ZGame::Velk::Core::Array2D;

std::optional<Array2D<MovingDirection>> LevelUtil::GetMovingDirection(const Level& level) {
    const auto& list = level.movingDirection;
    if (list.empty() || level.columns <= 0) return std::nullopt;
    const int count = static_cast<int>(list.size());
    const int width = level.columns;
    // Rounds up: 10 entries at width 4 need (10 + 3) / 4 = 3 rows, and the last two cells stay
    // None.
    const int height = (count + width - 1) / width;
    Array2D<MovingDirection> grid(width, height, MovingDirection::None);
    for (int i = 0; i < count; ++i) grid(i % width, i / width) = list[static_cast<std::size_t>(i)];
    return grid;
}

std::string LevelUtil::EncodeMatrix(const Array2D<int>& matrix) {
    std::string text;
    // Cells are mostly -1 or a small picture index: about four characters each with the comma.
    text.reserve(matrix.Size() * 4);
    for (int y = 0; y < matrix.Height(); ++y)
        for (int x = 0; x < matrix.Width(); ++x) {
            if (!text.empty()) text += ',';
            text += std::to_string(matrix(x, y));
        }
    return text;
}

int LevelUtil::PictureExtension(int turn, int levelIndex, int levelCount, float levelPerExt, int baseNumberSprites,
                                int spriteCount, int currentExtends) {
    // Wide arithmetic: the stored turn and index come from outside and may be anything.
    const float n = static_cast<float>(static_cast<double>(turn) * levelCount + levelIndex + 1.0);
    // Written as a negation so that a NaN is turned away as well.
    if (!(levelPerExt > 0.0f) || n < levelPerExt) return currentExtends;
    // With n = 25 and levelPerExt = 10 this is (25 - 5) / 10 = 2. A base of 30 then needs at least
    // 33 sprites; with 32 the current value stays.
    const double e = std::floor((n - std::fmod(n, levelPerExt)) / levelPerExt);
    if (static_cast<double>(baseNumberSprites) + e + 1.0 <= static_cast<double>(spriteCount))
        return static_cast<int>(e);
    return currentExtends;
}
