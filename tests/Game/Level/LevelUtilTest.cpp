/*
 * Checks the two conversions between flat lists and grids: a level's direction list becomes a
 * grid, and a grid becomes comma-separated text. Both run row by row with x fastest, so entry i
 * belongs to x = i % width, y = i / width.
 */
#include "Game/Level/LevelUtil.h"

#include <gtest/gtest.h>

using ZGame::Velk::Core::Array2D;

namespace {

// An empty list gives no value at all, which callers must test for before reading a grid.
TEST(LevelUtilTest, NoDirectionsGiveNoGrid) {
    Level level;
    EXPECT_FALSE(LevelUtil::GetMovingDirection(level).has_value());
}

TEST(LevelUtilTest, DirectionsFillTheGridRowByRow) {
    Level level;
    level.columns = 3;
    level.rows = 3;
    // Seven entries for a 3 x 3 board: the grid is 3 x 3 and its last two cells take None.
    level.movingDirection = {MovingDirection::Top,    MovingDirection::Right,
                             MovingDirection::Bottom, MovingDirection::Left,
                             MovingDirection::None,   MovingDirection::Top | MovingDirection::Right,
                             MovingDirection::Bottom};
    const auto grid = LevelUtil::GetMovingDirection(level);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->Width(), 3);
    EXPECT_EQ(grid->Height(), 3);
    EXPECT_EQ((*grid)(1, 0), MovingDirection::Right);
    EXPECT_EQ((*grid)(0, 1), MovingDirection::Left);
    EXPECT_EQ((*grid)(2, 1), MovingDirection::Top | MovingDirection::Right);
    EXPECT_EQ((*grid)(0, 2), MovingDirection::Bottom);
    EXPECT_EQ((*grid)(1, 2), MovingDirection::None);
    EXPECT_EQ((*grid)(2, 2), MovingDirection::None);
}

// The width stays at the level's 4 columns, while the height is only what the list reaches: 5
// entries need 2 rows, not the level's 4.
TEST(LevelUtilTest, ShortListGivesSmallerGrid) {
    Level level;
    level.columns = 4;
    level.rows = 4;
    level.movingDirection.assign(5, MovingDirection::Left);
    const auto grid = LevelUtil::GetMovingDirection(level);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->Width(), 4);
    EXPECT_EQ(grid->Height(), 2);
}

TEST(LevelUtilTest, EncodeMatrixWritesRowsWithXFastest) {
    Array2D<int> grid(2, 2);
    grid(0, 0) = 1;
    grid(1, 0) = 2;
    grid(0, 1) = 3;
    grid(1, 1) = 4;
    EXPECT_EQ(LevelUtil::EncodeMatrix(grid), "1,2,3,4");
    // A grid without cells gives empty text, with no stray comma.
    EXPECT_EQ(LevelUtil::EncodeMatrix(Array2D<int>()), "");
}

TEST(LevelUtilTest, EncodeMatrixOfAPaddedBoard) {
    // A 2 x 2 board in its padded 4 x 4 matrix, the border ring empty.
    Array2D<int> matrix(4, 4, -1);
    // Board cell (0, 0) sits at (1, 1) because of the ring, which makes it entry 1 * 4 + 1 = 5 of
    // the text.
    matrix(1, 1) = 0;
    matrix(2, 1) = 1;
    matrix(1, 2) = 1;
    matrix(2, 2) = 0;
    EXPECT_EQ(LevelUtil::EncodeMatrix(matrix), "-1,-1,-1,-1,-1,0,1,-1,-1,1,0,-1,-1,-1,-1,-1");
}

} // namespace
