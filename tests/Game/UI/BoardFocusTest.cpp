// The ring's moves over the board's tiles, on the real board laid out on a headless screen.
#include "Game/Grid/BoardFixture.h"

#include <set>
#include <utility>

#include "Game/UI/BoardFocus.h"

namespace {

using D = BoardFocus::Direction;

class BoardFocusTest : public BoardFixture {
protected:
    void SetUp() override {}

    // A fresh world of this size with this board (rows top row first, -1 for an empty cell).
    void Deal(int width, int height, const std::vector<std::vector<int>>& rowsTopFirst) {
        Open(width, height);
        const int columns = static_cast<int>(rowsTopFirst.front().size());
        UseLevels({PlainLevel(columns, static_cast<int>(rowsTopFirst.size()))});
        StoreBoard(columns, rowsTopFirst);
        StartGame();
        host->Run(2);
    }

    std::set<std::pair<int, int>> Tiles() {
        std::set<std::pair<int, int>> tiles;
        for (int x = 0; x < grid().Cells.Width(); ++x)
            for (int y = 0; y < grid().Cells.Height(); ++y)
                if (grid().GetIndex({x, y}) >= 0) tiles.insert({x, y});
        return tiles;
    }

    // Every tile the ring can get to from this one with the four directions.
    static std::set<std::pair<int, int>> Reached(Coord from) {
        std::set<std::pair<int, int>> seen{{from.X, from.Y}};
        std::vector<Coord> open{from};
        while (!open.empty()) {
            const Coord c = open.back();
            open.pop_back();
            for (D d : {D::Up, D::Down, D::Left, D::Right}) {
                const Coord n = BoardFocus::Step(c, d);
                if (seen.insert({n.X, n.Y}).second) open.push_back(n);
            }
        }
        return seen;
    }
};

// Boards with a tile that is never the nearest one any way from anywhere else: the centre of a
// square's corners (each corner has a tile in line both ways towards it), and a board met in
// play whose lone middle tile shares no row or column.
TEST_F(BoardFocusTest, EveryTileCanBeReachedFromEveryOtherInBothOrientations) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rowsTopFirst;
    };
    const Case cases[] = {
        {"full", {{0, 1, 2, 3}, {3, 2, 1, 0}}},
        {"corners round a centre", {{0, -1, 1, -1}, {-1, 2, -1, -1}, {1, -1, 0, 2}}},
        {"a lone middle tile",
         {{-1, -1, -1, -1, -1, -1, 16, 18},
          {10, 27, -1, -1, -1, -1, 10, 16},
          {25, 30, -1, -1, -1, -1, 30, 14},
          {-1, -1, -1, -1, 25, -1, -1, -1},
          {-1, -1, -1, -1, -1, -1, -1, -1},
          {14, -1, -1, -1, -1, -1, 18, 27}}},
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + "x" + std::to_string(height));
            Deal(width, height, c.rowsTopFirst);
            const auto tiles = Tiles();
            ASSERT_FALSE(tiles.empty());
            for (const auto& [x, y] : tiles) EXPECT_EQ(Reached({x, y}), tiles) << "from " << x << "," << y;
        }
}

// Left and Right go in reading order, on past a row's end; Up and Down keep to the column when
// they can.
TEST_F(BoardFocusTest, LeftAndRightGoInReadingOrderUpAndDownByTheColumn) {
    Deal(1280, 720, {{0, -1, 1, -1, -1}, {-1, 2, -1, -1, 0}, {2, -1, -1, 1, -1}});
    struct Move {
        Coord from;
        D direction;
        Coord to;
    };
    const Move moves[] = {
        {{0, 2}, D::Right, {2, 2}}, // over the empty cell between
        {{2, 2}, D::Right, {1, 1}}, // past the row's end: the next row's first tile
        {{4, 1}, D::Right, {0, 0}}, // and again
        {{3, 0}, D::Right, {3, 0}}, // the last tile
        {{1, 1}, D::Left, {2, 2}},  // before the row's start: the row above's last tile
        {{0, 2}, D::Left, {0, 2}},  // the first tile
        {{1, 2}, D::Right, {2, 2}}, // from an emptied cell, where the ring may wait
        {{1, 2}, D::Left, {0, 2}},  // the same, back
        {{0, 0}, D::Up, {0, 2}},    // the same column, over the empty cell
        {{4, 1}, D::Down, {3, 0}},  // no tile in the column: the nearest one that way
        {{3, 0}, D::Up, {4, 1}},    // the same
        {{1, 1}, D::Down, {0, 0}},  // the nearer of two off to the side
    };
    EXPECT_EQ(BoardFocus::FirstTile(), Coord(0, 2));
    for (const Move& m : moves)
        EXPECT_EQ(BoardFocus::Step(m.from, m.direction), m.to)
            << "from " << m.from.X << "," << m.from.Y << " direction " << static_cast<int>(m.direction);
}

} // namespace
