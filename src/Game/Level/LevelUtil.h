#pragma once

#include <optional>
#include <string>

#include "Game/Core/Common/Array2D.h"
#include "Game/Level/Level.h"

class LevelUtil {
public:
    // The level's directions as a grid [x, y], `columns` wide and as high as the list needs
    // (cells past the list's end hold None); nothing when the level has no directions.
    static std::optional<ZGame::Velk::Core::Array2D<MovingDirection>> GetMovingDirection(const Level& level);

    // The grid as decimal integers joined by ",", row by row (y outer, x inner); "" for no cells.
    // The same text as the board matrix's encoded form.
    static std::string EncodeMatrix(const ZGame::Velk::Core::Array2D<int>& matrix);

    // The number of pictures beyond the base set for the level about to be played (1-based
    // n = turn * levelCount + levelIndex + 1): one more every levelPerExt levels, as long as one
    // picture of the list stays beyond the set; otherwise the current value stays.
    static int PictureExtension(int turn, int levelIndex, int levelCount, float levelPerExt, int baseNumberSprites,
                                int spriteCount, int currentExtends);
};
