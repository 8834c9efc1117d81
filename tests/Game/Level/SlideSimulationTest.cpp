#include "Game/Level/SlideSimulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SlideSimulation;

namespace {

// A single column or row, written as text from index 0 upwards: letters are tiles, '.' is empty.
struct LineCase
{
    const char* name;
    bool vertical;       // a column (x = 0, index = y) or a row (y = 0, index = x)
    std::vector<int> directions;
    const char* before;
    const char* hiddenBefore; // 'h' where the tile object is hidden when the movement starts
    const char* after;
};

class SlideModelTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(SlideModelTest, MovesLikeTheBoard)
{
    const LineCase& c = GetParam();
    const int n = static_cast<int>(std::string(c.before).size());
    Board board(c.vertical ? 1 : n, c.vertical ? n : 1, c.directions, TopChain::RunsThroughEmpty);
    auto cell = [&](int i) { return c.vertical ? std::pair<int, int>(0, i) : std::pair<int, int>(i, 0); };
    for (int i = 0; i < n; ++i)
    {
        const auto [x, y] = cell(i);
        board.Set(x, y, c.hiddenBefore[i] == 'h' ? -1 : 0);
    }
    board.Redraw();
    for (int i = 0; i < n; ++i)
    {
        const auto [x, y] = cell(i);
        board.Set(x, y, c.before[i] == '.' ? -1 : c.before[i]);
    }
    ASSERT_GE(board.Settle(100), 0);
    std::string after;
    for (int i = 0; i < n; ++i)
    {
        const auto [x, y] = cell(i);
        after += board.Empty(x, y) ? '.' : static_cast<char>(board.Value(x, y));
    }
    EXPECT_EQ(after, c.after);
}

const std::vector<int> kBottom6(6, Bottom);
const std::vector<int> kTop4(4, Top);

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideModelTest,
    ::testing::Values(
        // The chain B, C, D drops by the gap of two; B and C then stand on hidden tiles.
        LineCase{"BlockDropsByTheGap", true, kBottom6, "A..BCD", ".hh...", "ABCD.."},
        // B finds the gap, the chain ends at row 0, whose tile rides along.
        LineCase{"RowZeroRidesAlong", true, kTop4, "AB..", "..hh", "..AB"},
        // A Right cell facing a Left cell does not move into it.
        LineCase{"OppositeNeighbourBlocks", false, {Right, Left, None}, "A..", ".h.", "A.."},
        // Column 0 is dragged whatever its own direction.
        LineCase{"ColumnZeroIsDragged", false, {Left, Right, Right}, "AB.", "..h", ".AB"},
        // Top and Right together in a single row: Top has no neighbour, so Right is the one tried.
        LineCase{"FirstPossibleDirection", false, {Top | Right, None}, "A.", ".h", ".A"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

TEST(SlideModelTest, OnlyTheFirstPossibleDirectionIsTried)
{
    // A at (0, 0) may go Top or Right; Top is blocked by B, and Right is then not tried.
    Board board(2, 2, {Top | Right, None, None, None}, TopChain::RunsThroughEmpty);
    board.Clear(1, 0);
    board.Clear(1, 1);
    board.Redraw();
    EXPECT_EQ(board.Settle(10), 0);
    EXPECT_FALSE(board.Empty(0, 0));
}

TEST(SlideModelTest, DetectsARingThatNeverRests)
{
    // The outer ring of a 4 x 4 board, each side feeding the next: some games never come to rest.
    std::vector<int> ring(16, None);
    auto set = [&](int x, int y, int d) { ring[static_cast<std::size_t>(y * 4 + x)] = d; };
    for (int i = 0; i < 3; ++i)
    {
        set(i, 0, Right);
        set(3, i, Top);
        set(i + 1, 3, Left);
        set(0, i + 1, Bottom);
    }
    bool someLoop = false;
    for (std::uint32_t seed = 1; seed <= 50 && !someLoop; ++seed)
        someLoop = !PlayRandomGame(4, 4, ring, TopChain::RunsThroughEmpty, seed, 2000).ended;
    EXPECT_TRUE(someLoop);
}

} // namespace
