/*
 * Checks board coordinates and the grid helpers on inputs small enough to work out by hand. The
 * conversion tests go from a flat list to a grid and back, padding cells included. The shuffle
 * runs on a queue of scripted draws, so each parameter set fixes one exact final order.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "CoreTestSupport.h"
#include "Game/Core/Common/BoardUtils.h"

using namespace CoreTest;

namespace {

TEST(Coord, NegativeIsTheOnlyInvalidValueAndMatrixCoordIsOffsetByOne) {
    EXPECT_FALSE(Coord::Negative.IsValid());
    EXPECT_TRUE(Coord(0, 0).IsValid());
    // Minus one is a usable coordinate: it names the ring around the board, which the matrix
    // offset of one turns into index 0.
    EXPECT_TRUE(Coord(-1, 0).IsValid());
    const MatrixCoord m(Coord(3, 5));
    EXPECT_EQ(m, MatrixCoord(4, 6));
    EXPECT_EQ(m.GetBoardCoord(), Coord(3, 5));
    std::unordered_set<Coord> set{Coord(1, 2), Coord(1, 2), Coord(2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(BoardUtils, ConvertToTwoDimensionRoundsRowsUpAndFillsDefaults) {
    const std::vector<int> seven{1, 2, 3, 4, 5, 6, 7};
    const Array2D<int> grid = BoardUtils::ConvertToTwoDimension(seven, 3);
    ASSERT_EQ(grid.Width(), 3);
    ASSERT_EQ(grid.Height(), 3);
    EXPECT_EQ(grid(2, 0), 3);
    // The 7 has index 6, so it lands in column 6 % 3 = 0 and row 6 / 3 = 2.
    EXPECT_EQ(grid(0, 2), 7);
    EXPECT_EQ(grid(1, 2), 0);
    EXPECT_EQ(grid(2, 2), 0);
    // The grid does not remember that it came from seven items, so its two padding zeros come back
    // too.
    const std::vector<int> nine{1, 2, 3, 4, 5, 6, 7, 0, 0};
    EXPECT_EQ(BoardUtils::ConvertToOneDimension(grid), nine);
    EXPECT_TRUE(BoardUtils::ConvertToTwoDimension(seven, 0).Empty());
}

TEST(BoardUtils, ExtendKeepsTheOverlapAtTheSameIndices) {
    Array2D<int> grid(2, 3, 5);
    grid(1, 2) = 9;
    // Cutting the height from 3 to 2 drops the 9 at (1, 2), while columns 2 and 3 are new and hold
    // the default 0.
    const Array2D<int> wider = BoardUtils::ExtendTwoDimension(grid, 4, 2);
    ASSERT_EQ(wider.Width(), 4);
    ASSERT_EQ(wider.Height(), 2);
    EXPECT_EQ(wider(1, 1), 5);
    EXPECT_EQ(wider(2, 0), 0);
    EXPECT_EQ(BoardUtils::ExtendTwoDimension(grid, 2, 3), grid);
}

TEST(BoardUtils, MovingDirectionGridIsAbsentWithoutDirections) {
    EXPECT_FALSE(BoardUtils::GetMovingDirection({}, 4).has_value());
    const auto grid = BoardUtils::GetMovingDirection(
        {MovingDirection::Top, MovingDirection::Left | MovingDirection::Bottom, MovingDirection::Right}, 2);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->Height(), 2);
    EXPECT_TRUE(HasFlag((*grid)(1, 0), MovingDirection::Left));
    EXPECT_EQ((*grid)(0, 1), MovingDirection::Right);
    EXPECT_EQ((*grid)(1, 1), MovingDirection::None);
}

struct ShuffleCase {
    const char* name;
    // One draw from 0 to 1 per position, picking a partner between that position and the end. With
    // all ones, 0 1 2 3 becomes 3 1 2 0, then 3 0 2 1, then 3 0 1 2.
    std::vector<float> draws;
    std::vector<int> expected;
};

class BoardUtilsShuffle : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(BoardUtilsShuffle, SwapsEachPositionWithOneAtOrAfterIt) {
    const ShuffleCase c = GetParam();
    ScriptedRandom random;
    random.floats.assign(c.draws.begin(), c.draws.end());
    std::vector<int> values(c.expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int>(i);
    }
    BoardUtils::Shuffle(values, random);
    EXPECT_EQ(values, c.expected);
    // The last position has to use up its draw as well, although it can only swap with itself.
    EXPECT_TRUE(random.floats.empty());
}

INSTANTIATE_TEST_SUITE_P(Draws, BoardUtilsShuffle,
                         ::testing::Values(ShuffleCase{"OneElement", {1.0f}, {0}},
                                           ShuffleCase{"AllZero", {0, 0, 0, 0}, {0, 1, 2, 3}},
                                           ShuffleCase{"AllOnePickTheLast", {1, 1, 1, 1}, {3, 0, 1, 2}},
                                           ShuffleCase{"Mixed", {0.5f, 0.99f, 0.2f, 0.7f}, {2, 3, 0, 1}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
