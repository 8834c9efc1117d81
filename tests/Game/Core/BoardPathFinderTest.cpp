#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Game/Core/Common/CoreLog.h"

using namespace CoreTest;

namespace {

using Route = std::vector<Coord>;

struct RouteCase {
    const char* name;
    std::vector<std::string> board; // top row first
    Coord a, b;
    Route expected; // empty: no route
};

class PathFinderRoute : public ::testing::TestWithParam<RouteCase> {};

// The route does not depend on which tile is named first.
TEST_P(PathFinderRoute, FindsTheFirstRouteInShapeOrderFromEitherEnd) {
    const RouteCase c = GetParam();
    Board board = MakeBoard(c.board);
    for (const auto& [from, to] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
        Route route{Coord(9, 9)};
        EXPECT_EQ(board.finder->FindPath(from, to, route), !c.expected.empty());
        EXPECT_EQ(route, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PathFinderRoute,
    ::testing::Values(
        RouteCase{"NeighboursInARow", {"####", "#AA#", "####"}, {1, 1}, {2, 1}, {{1, 1}, {2, 1}}},
        RouteCase{"NeighboursInAColumn", {"####", "#A##", "#A##", "####"}, {1, 2}, {1, 1}, {{1, 1}, {1, 2}}},
        RouteCase{"StraightOverAGap", {"....", ".A..", "....", ".A.."}, {1, 2}, {1, 0}, {{1, 0}, {1, 2}}},
        RouteCase{"ColumnPrefersLeftToRight",
                  {"....", ".A..", ".#..", ".A.."},
                  {1, 2},
                  {1, 0},
                  {{1, 0}, {0, 0}, {0, 2}, {1, 2}}},
        RouteCase{"RowPrefersAboveToBelow", {"....", "A#A.", "...."}, {2, 1}, {0, 1}, {{0, 1}, {0, 2}, {2, 2}, {2, 1}}},
        RouteCase{"UTakesTheNearestOpenRow",
                  {"....", ".#..", "A#A.", "####"},
                  {0, 1},
                  {2, 1},
                  {{0, 1}, {0, 3}, {2, 3}, {2, 1}}},
        RouteCase{"OverTheTopBorder", {"A#A.", "...."}, {0, 1}, {2, 1}, {{0, 1}, {0, 2}, {2, 2}, {2, 1}}},
        RouteCase{"UnderTheBottomBorder", {"####", "A#A#"}, {2, 0}, {0, 0}, {{0, 0}, {0, -1}, {2, -1}, {2, 0}}},
        RouteCase{"LeftOfTheBorder", {"A#", "##", "A#", "##"}, {0, 3}, {0, 1}, {{0, 1}, {-1, 1}, {-1, 3}, {0, 3}}},
        RouteCase{"RightOfTheBorder", {".#A", ".##", ".#A", "..."}, {2, 3}, {2, 1}, {{2, 1}, {3, 1}, {3, 3}, {2, 3}}},
        RouteCase{"LCornerOnFirstRowWhenBothFree",
                  {"....", "..A.", "....", "A..."},
                  {2, 2},
                  {0, 0},
                  {{0, 0}, {2, 0}, {2, 2}}},
        RouteCase{"LCornerOnFirstRowWhenItIsHigher",
                  {"....", "A...", "....", "..A."},
                  {0, 2},
                  {2, 0},
                  {{0, 2}, {2, 2}, {2, 0}}},
        RouteCase{"LCornerOnFirstColumnWhenRowBlocked",
                  {"....", "..A.", "....", "A.#."},
                  {0, 0},
                  {2, 2},
                  {{0, 0}, {0, 2}, {2, 2}}},
        RouteCase{
            "ZLowestRowFirst", {"#...A", ".....", ".....", "A...#"}, {4, 3}, {0, 0}, {{0, 0}, {0, 1}, {4, 1}, {4, 3}}},
        RouteCase{"ZLeftmostColumnFirst",
                  {"#....A", "..#...", "....#.", "A....#"},
                  {0, 0},
                  {5, 3},
                  {{0, 0}, {1, 0}, {1, 3}, {5, 3}}},
        RouteCase{
            "UAboveBeforeRight", {"..#A", "...#", "....", "A..."}, {0, 0}, {3, 3}, {{0, 0}, {0, 4}, {3, 4}, {3, 3}}},
        RouteCase{
            "UBelowBeforeLeft", {"...A", ".#..", ".A#.", "...."}, {3, 3}, {1, 1}, {{1, 1}, {1, 0}, {3, 0}, {3, 3}}},
        RouteCase{
            "ULeftBeforeRight", {"..A.", "..#.", ".#..", ".A.."}, {2, 3}, {1, 0}, {{1, 0}, {0, 0}, {0, 3}, {2, 3}}},
        RouteCase{"ULeftWhenTheMiddleIsWalled",
                  {"A..", "###", "###", "..A"},
                  {0, 3},
                  {2, 0},
                  {{0, 3}, {-1, 3}, {-1, 0}, {2, 0}}},
        RouteCase{"FencedNeedsThreeTurns", {"BA", "AB"}, {0, 0}, {1, 1}, {}},
        RouteCase{"FencedOnABiggerBoard", {"....", ".#A.", "#A#.", ".#.."}, {1, 1}, {2, 2}, {}},
        RouteCase{"DifferentPictures", {"AB", ".."}, {0, 1}, {1, 1}, {}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PathFinder, SameTileTwiceIsLoggedAndRefused) {
    Board board = MakeBoard({"A.", ".A"});
    std::vector<std::string> lines;
    ZGame::Velk::Core::CoreLog::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    Route route{Coord(9, 9)};
    const bool found = board.finder->FindPath(Coord(0, 1), Coord(0, 1), route);
    ZGame::Velk::Core::CoreLog::SetSink({});
    EXPECT_FALSE(found);
    EXPECT_TRUE(route.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"DONT CHECK WHEN p1==p2"});
}

TEST(PathFinder, InvalidMatrixRaises) {
    Board board = MakeBoard({"A..", "...", "..A"});
    Route route;
    try {
        board.finder->FindPath(Coord(0, 2), Coord(2, 0), route);
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "BoardMatrix Is Not Valid");
    }
}

TEST(PathFinder, PositionsOffTheBoardAreRefused) {
    Board board = MakeBoard({"A.", ".A"});
    ZGame::Velk::Core::CoreLog::SetSink([](std::string_view) {});
    Route route;
    EXPECT_FALSE(board.finder->FindPath(Coord(-1, 0), Coord(-1, 1), route));
    EXPECT_FALSE(board.finder->FindPath(Coord(0, 1), Coord(5, 40), route));
    ZGame::Velk::Core::CoreLog::SetSink({});
    EXPECT_TRUE(route.empty());
}

TEST(PathFinder, SeesTheLiveMatrix) {
    Board board = MakeBoard({"A#A.", "####"});
    Route route;
    EXPECT_TRUE(board.finder->FindPath(Coord(0, 1), Coord(2, 1), route));
    board.data->ClearValue(2, 2);
    EXPECT_TRUE(board.finder->FindPath(Coord(0, 1), Coord(2, 1), route));
    EXPECT_EQ(route, (Route{{0, 1}, {2, 1}}));
}

struct AnyPathCase {
    const char* name;
    std::vector<std::string> board;
    bool found;
    Coord p1, p2;
};

class PathFinderAnyPath : public ::testing::TestWithParam<AnyPathCase> {};

TEST_P(PathFinderAnyPath, NamesAPairInScanOrderOrLeavesTheArguments) {
    const AnyPathCase c = GetParam();
    Board board = MakeBoard(c.board);
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    EXPECT_EQ(board.finder->FindPath(p1, p2), c.found);
    EXPECT_EQ(p1, c.p1);
    EXPECT_EQ(p2, c.p2);
    EXPECT_EQ(board.finder->HaveAnyPath(), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PathFinderAnyPath,
    ::testing::Values(AnyPathCase{"Empty", {"....", "...."}, false, Coord::Negative, Coord::Negative},
                      AnyPathCase{"Fenced", {"BA", "AB"}, false, Coord::Negative, Coord::Negative},
                      AnyPathCase{"OnlyNeighbours", {"#AA#", "####"}, true, {1, 1}, {2, 1}},
                      AnyPathCase{"FarApart", {"A...", "...A"}, true, {0, 1}, {3, 0}},
                      // A's tiles in scan order (0,0), (0,1), (1,0): every pair connects, the first wins.
                      AnyPathCase{"FirstPairInScanOrder", {"A...", "AA.."}, true, {0, 0}, {0, 1}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Pictures are drawn from the list in first-met order with the last one held back until alone.
TEST(PathFinder, AnyPathDrawsPicturesWithoutTheLastUntilItIsAlone) {
    Board board = MakeBoard({"BACC", "AB.."});
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    EXPECT_TRUE(board.finder->FindPath(p1, p2));
    EXPECT_EQ(p1, Coord(2, 1));
    EXPECT_EQ(p2, Coord(3, 1));
    const std::vector<std::pair<int, int>> ranges{{0, 2}, {0, 1}, {0, 0}};
    EXPECT_EQ(board.random->intCalls, ranges);
}

TEST(PathFinder, AnyPathTriesPairsOfTheDrawnPictureInScanOrder) {
    // A's tiles in scan order: (0,0), (1,2), (3,0). The first two cannot be joined; the first and
    // the last can, and so can the last two, which must not be tried first.
    Board board = MakeBoard({"#A..", "##..", "A#.A"});
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    EXPECT_TRUE(board.finder->FindPath(p1, p2));
    EXPECT_EQ(p1, Coord(0, 0));
    EXPECT_EQ(p2, Coord(3, 0));
}

// The cells just past the far edges are the border ring: inside the matrix, holding no tile, so
// two of them look alike. They are off the board all the same.
TEST(PathFinder, TheBorderJustPastTheFarEdgesIsOffTheBoard) {
    Board board = MakeBoard({"A.", ".A"});
    ZGame::Velk::Core::CoreLog::SetSink([](std::string_view) {});
    Route route;
    const std::pair<Coord, Coord> cases[] = {
        {Coord(2, 0), Coord(2, 1)},   // the column past the right edge
        {Coord(0, 2), Coord(1, 2)},   // the row past the top
        {Coord(2, 2), Coord(2, 1)},   // the far corner
        {Coord(-1, 0), Coord(-1, 1)}, // the column before the left edge
        {Coord(0, -1), Coord(1, -1)}, // the row below the bottom
        {Coord(1, 1), Coord(2, 1)},   // an empty cell and the border beside it
    };
    for (const auto& [a, b] : cases) {
        EXPECT_FALSE(board.finder->FindPath(a, b, route)) << a.X << "," << a.Y << " - " << b.X << "," << b.Y;
        EXPECT_FALSE(board.finder->FindPath(b, a, route));
        EXPECT_TRUE(route.empty());
    }
    ZGame::Velk::Core::CoreLog::SetSink({});
    EXPECT_TRUE(board.finder->FindPath(Coord(0, 1), Coord(1, 0), route)) << "the board itself still answers";
}

// The random draw picks which picture is tried first: a draw other than the first one is obeyed.
TEST(PathFinder, AnyPathTriesThePictureTheDrawNames) {
    Board board = MakeBoard({"A..B", "A..B"});
    board.random->ints = {1}; // of the two pictures A and B, the second
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    EXPECT_TRUE(board.finder->FindPath(p1, p2));
    EXPECT_EQ(p1, Coord(3, 0));
    EXPECT_EQ(p2, Coord(3, 1));
    ASSERT_EQ(board.random->intCalls.size(), 1u);
    EXPECT_EQ(board.random->intCalls[0], std::make_pair(0, 1));

    // Drawn B cannot connect; it leaves the list and A, left alone, is tried next.
    Board fenced = MakeBoard({"B#..", "##..", "..#B", "A.##", "A.#."});
    fenced.random->ints = {1};
    EXPECT_TRUE(fenced.finder->FindPath(p1, p2));
    EXPECT_EQ(p1, Coord(0, 0));
    EXPECT_EQ(p2, Coord(0, 1));
}

// Tiles in the outermost rows and columns of the board take part in the search for any pair.
TEST(PathFinder, AnyPathSeesTilesOnEveryEdgeOfTheBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        Coord p1, p2;
    };
    const Case cases[] = {
        {"top row", {"A..A", "####", "####"}, {0, 2}, {3, 2}},
        {"bottom row", {"####", "####", "A..A"}, {0, 0}, {3, 0}},
        {"left column", {"A###", ".###", "A###"}, {0, 0}, {0, 2}},
        {"right column", {"###A", "###.", "###A"}, {3, 0}, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = MakeBoard(c.board);
        Coord p1 = Coord::Negative;
        Coord p2 = Coord::Negative;
        EXPECT_TRUE(board.finder->FindPath(p1, p2));
        EXPECT_EQ(p1, c.p1);
        EXPECT_EQ(p2, c.p2);
    }
}

// A damaged stored board may put picture values into the border ring: they are not tiles.
TEST(PathFinder, AnyPathIgnoresPictureValuesInTheBorderRing) {
    // The two A tiles cannot be joined; in storage order a ring cell lies between them.
    Board board = MakeBoard({"#A##", "####", "##A#"});
    Array2D<int> data = board.data->Data();
    for (int x = 0; x < data.Width(); ++x) {
        data(x, 0) = 0; // picture A all along the bottom and top of the ring
        data(x, data.Height() - 1) = 0;
    }
    board.data->Fill(data);
    Coord p1 = Coord::Negative;
    Coord p2 = Coord::Negative;
    EXPECT_FALSE(board.finder->FindPath(p1, p2)) << "the two A tiles on the board cannot pair";
    EXPECT_EQ(p1, Coord::Negative);
}

} // namespace
