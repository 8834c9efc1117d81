/*
 * Compares the path finder with a simple breadth-first reference on thousands of generated boards.
 * Each board is filled straight into its matrix, then queried with random pairs of equal pictures,
 * and every answer is compared with the reference and its route checked point by point. A final
 * query per board asks the finder to choose a pair itself. The counters at the end make sure the
 * generated boards were varied enough.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Game/Core/Common/ZelvoRandomService.h"
#include "PathReference.h"

using namespace CoreTest;

namespace {

struct Shape {
    int columns, rows;
};

// Text for a failed assertion: the board's data and size and the pair asked for, enough to repeat
// the query by hand.
std::string Describe(const Board& board, Coord a, Coord b) {
    return "board " + board.data->EncodedData() + " (" + std::to_string(board.Columns()) + "x" +
           std::to_string(board.Rows()) + "), pair (" + std::to_string(a.X) + "," + std::to_string(a.Y) + ")-(" +
           std::to_string(b.X) + "," + std::to_string(b.Y) + ")";
}

// Random boards of several sizes and densities: every pair query agrees with a breadth-first
// search, every route found is sound, and naming the ends the other way round changes nothing.
TEST(PathFinderProperty, AgreesWithBreadthFirstSearchOnRandomBoards) {
    const Shape shapes[] = {{2, 2}, {4, 4}, {3, 8}, {6, 5}, {10, 3}, {8, 8}, {16, 9}};
    const double densities[] = {0.15, 0.35, 0.55, 0.75, 0.9, 1.0};
    // 7 shapes, 6 densities and 80 boards make 3360 boards, so at most 672000 pairs are drawn
    // before the unusable ones are skipped.
    constexpr int kBoardsPerCase = 80;
    constexpr int kQueriesPerBoard = 200;

    // The fixed seed makes a failing board come up again on the next run with the same standard
    // library.
    std::mt19937 rng(20240611);
    CoreReference::PathReference reference;
    int queries = 0;
    int connected = 0;
    for (const Shape shape : shapes) {
        for (const double density : densities) {
            for (int n = 0; n < kBoardsPerCase; ++n) {
                Board board;
                board.data->Init(shape.columns, shape.rows);
                // Picture values small and large, since pictures are grouped by value.
                static constexpr int kPictureValues[] = {0, 4096, 7, 123456789, 4095};
                // Both the number of kinds and the offset follow n % 3: the boards use {0}, then
                // {4096, 7}, then {7, 123456789, 4095}. The highest index is 2 + 2 = 4, the last
                // entry of the table.
                const int kinds = 1 + n % 3;
                std::bernoulli_distribution occupied(density);
                std::uniform_int_distribution<int> kind(0, kinds - 1);
                const int offset = n % 3;
                std::vector<Coord> tiles;
                for (int x = 0; x < shape.columns; ++x) {
                    for (int y = 0; y < shape.rows; ++y) {
                        if (occupied(rng)) {
                            // The finder already shares this matrix, so it must work from the
                            // cells as they are when it is queried.
                            board.data->Data()(x + 1, y + 1) = kPictureValues[offset + kind(rng)];
                            tiles.emplace_back(x, y);
                        }
                    }
                }
                const Array2D<int>& m = board.data->Data();

                // With no tiles, size() - 1 would wrap around to a huge bound; the loop below then
                // draws nothing, as it needs two tiles.
                std::uniform_int_distribution<std::size_t> pick(0, tiles.empty() ? 0 : tiles.size() - 1);
                for (int q = 0; q < kQueriesPerBoard && tiles.size() >= 2; ++q) {
                    const Coord a = tiles[pick(rng)];
                    const Coord b = tiles[pick(rng)];
                    // The same tile drawn twice or two different pictures are not a valid
                    // question, so the draw is dropped and not counted.
                    if (a == b || board.At(a) != board.At(b)) {
                        continue;
                    }
                    ++queries;
                    std::vector<Coord> route;
                    const bool found = board.finder->FindPath(a, b, route);
                    const bool expected = reference.Connectable(m, a.X + 1, a.Y + 1, b.X + 1, b.Y + 1);
                    ASSERT_EQ(found, expected) << Describe(board, a, b);
                    if (!found) {
                        ASSERT_TRUE(route.empty());
                        continue;
                    }
                    ++connected;
                    ASSERT_EQ(CoreReference::CheckRoute(m, a, b, route), "") << Describe(board, a, b);
                    std::vector<Coord> back;
                    ASSERT_TRUE(board.finder->FindPath(b, a, back));
                    // A route is reported from the smaller end whichever way the pair is named, so
                    // the two lists must be equal, not mirrored.
                    ASSERT_EQ(back, route) << Describe(board, a, b);
                }

                Coord p1 = Coord::Negative;
                Coord p2 = Coord::Negative;
                const bool any = board.finder->FindPath(p1, p2);
                ASSERT_EQ(any, reference.HaveAnyPath(m)) << Describe(board, p1, p2);
                if (any) {
                    // The chosen pair comes in ascending order, by X first and then by Y.
                    ASSERT_TRUE(p1.X < p2.X || (p1.X == p2.X && p1.Y < p2.Y)) << Describe(board, p1, p2);
                    ASSERT_EQ(board.At(p1), board.At(p2)) << Describe(board, p1, p2);
                    ASSERT_TRUE(reference.Connectable(m, p1.X + 1, p1.Y + 1, p2.X + 1, p2.Y + 1))
                        << Describe(board, p1, p2);
                }
            }
        }
    }
    // The mix must exercise both outcomes in quantity, or the comparison proves little.
    EXPECT_GT(queries, 300000);
    // Between a fifth and four fifths of the queries must connect, so a finder that gives one
    // constant answer cannot pass.
    EXPECT_GT(connected, queries / 5);
    EXPECT_LT(connected, queries * 4 / 5);
}

} // namespace
