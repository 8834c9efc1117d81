#pragma once

// A small model of the tile slide rules over a level's direction grid, used to check that a
// direction pattern always comes to rest. It keeps its own padded matrix and moves values
// exactly as the board's movement routine does, one block per step.

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace SlideSimulation {

enum Bits : int { None = 0, Top = 1, Right = 2, Bottom = 4, Left = 8 };

// Whether a Top chain also stops at an empty cell (the other three directions always do).
enum class TopChain { RunsThroughEmpty, StopsAtEmpty };

class Board
{
public:
    // directions: row by row, x fastest; cells beyond the list take no direction.
    Board(int columns, int rows, const std::vector<int>& directions, TopChain topChain)
        : _columns(columns), _rows(rows), _topChain(topChain),
          _matrix(static_cast<std::size_t>((columns + 2) * (rows + 2)), -1),
          _direction(static_cast<std::size_t>(columns * rows), 0),
          _hidden(static_cast<std::size_t>(columns * rows), false)
    {
        for (std::size_t i = 0; i < directions.size() && i < _direction.size(); ++i)
            _direction[i] = directions[i];
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                At(x, y) = 0;
    }

    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    bool Empty(int x, int y) const { return At(x, y) == -1; }
    int Value(int x, int y) const { return At(x, y); }
    void Set(int x, int y, int value) { At(x, y) = value; }
    void Clear(int x, int y) { At(x, y) = -1; }

    // The tiles are redrawn from the matrix: a tile object is hidden exactly where its cell is empty.
    void Redraw()
    {
        for (int y = 0; y < _rows; ++y)
            for (int x = 0; x < _columns; ++x)
                _hidden[Index(x, y)] = Empty(x, y);
    }

    // One movement step; true when a block moved.
    bool Step()
    {
        for (int x = 0; x < _columns; ++x)
            for (int y = 0; y < _rows; ++y)
                if (!Empty(x, y) && CellMoves(x, y))
                    return true;
        return false;
    }

    // Runs steps until nothing moves; returns the number of steps that moved, or -1 when the
    // movement had not ended after maxSteps.
    int Settle(int maxSteps)
    {
        for (int steps = 0; steps <= maxSteps; ++steps)
            if (!Step())
                return steps;
        return -1;
    }

    int TileCount() const
    {
        int n = 0;
        for (int y = 0; y < _rows; ++y)
            for (int x = 0; x < _columns; ++x)
                n += Empty(x, y) ? 0 : 1;
        return n;
    }

    bool BorderEmpty() const
    {
        for (int x = -1; x <= _columns; ++x)
            if (At(x, -1) != -1 || At(x, _rows) != -1)
                return false;
        for (int y = -1; y <= _rows; ++y)
            if (At(-1, y) != -1 || At(_columns, y) != -1)
                return false;
        return true;
    }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * _columns + x); }
    int& At(int x, int y) { return _matrix[static_cast<std::size_t>((y + 1) * (_columns + 2) + x + 1)]; }
    int At(int x, int y) const { return _matrix[static_cast<std::size_t>((y + 1) * (_columns + 2) + x + 1)]; }
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < _columns && y < _rows; }
    int Dir(int x, int y) const { return OnBoard(x, y) ? _direction[Index(x, y)] : 0; }

    bool CellMoves(int x, int y)
    {
        if (_hidden[Index(x, y)])
            return false;
        const int d = Dir(x, y);
        if (d == 0)
            return false;
        if ((d & Top) && y < _rows - 1)
            return Slide(x, y, 0, 1, Top, Bottom);
        if ((d & Right) && x < _columns - 1)
            return Slide(x, y, 1, 0, Right, Left);
        if ((d & Bottom) && y > 0)
            return Slide(x, y, 0, -1, Bottom, Top);
        if ((d & Left) && x > 0)
            return Slide(x, y, -1, 0, Left, Right);
        return false;
    }

    bool ChainPasses(int x, int y, int flag) const
    {
        switch (flag)
        {
        case Top:
            return y >= 1 && (Dir(x, y) & Top) && (_topChain == TopChain::RunsThroughEmpty || !Empty(x, y));
        case Right: return x >= 1 && !Empty(x, y) && (Dir(x, y) & Right);
        case Bottom: return y < _rows && !Empty(x, y) && (Dir(x, y) & Bottom);
        default: return x < _columns && !Empty(x, y) && (Dir(x, y) & Left);
        }
    }

    bool Slide(int px, int py, int dx, int dy, int flag, int opposite)
    {
        int gap = 0;
        for (int qx = px + dx, qy = py + dy; OnBoard(qx, qy) && Empty(qx, qy) && !(Dir(qx, qy) & opposite);
             qx += dx, qy += dy)
            ++gap;
        if (gap == 0)
            return false;
        int length = 1; // p itself, then its chain, then the tail
        int cx = px - dx, cy = py - dy;
        while (ChainPasses(cx, cy, flag))
        {
            ++length;
            cx -= dx;
            cy -= dy;
        }
        ++length;
        // Bubble the empty cell ahead of the block to behind it, one neighbour swap at a time.
        for (int g = 0; g < gap; ++g)
            for (int k = 0; k < length; ++k)
            {
                const int ax = px + g * dx - k * dx, ay = py + g * dy - k * dy;
                std::swap(At(ax, ay), At(ax + dx, ay + dy));
            }
        return true;
    }

    int _columns;
    int _rows;
    TopChain _topChain;
    std::vector<int> _matrix;
    std::vector<int> _direction;
    std::vector<bool> _hidden;
};

struct PlayResult
{
    bool ended = true;      // every movement came to rest
    int longestSettle = 0;  // most steps one movement took
    bool tilesKept = true;  // no tile lost or created, border ring untouched
};

// Plays one game: removes random pairs of tiles until the board is empty, letting the tiles
// slide after each removal.
inline PlayResult PlayRandomGame(int columns, int rows, const std::vector<int>& directions, TopChain topChain,
                                 std::uint32_t seed, int maxSteps)
{
    PlayResult result;
    Board board(columns, rows, directions, topChain);
    std::mt19937 random(seed);
    board.Redraw();
    for (int left = columns * rows; left > 0; left -= 2)
    {
        std::vector<std::pair<int, int>> tiles;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                if (!board.Empty(x, y))
                    tiles.emplace_back(x, y);
        std::shuffle(tiles.begin(), tiles.end(), random);
        board.Clear(tiles[0].first, tiles[0].second);
        board.Clear(tiles[1].first, tiles[1].second);
        board.Redraw(); // the pair vanished before the movement starts
        const int steps = board.Settle(maxSteps);
        if (steps < 0)
        {
            result.ended = false;
            return result;
        }
        if (steps > result.longestSettle)
            result.longestSettle = steps;
        if (board.TileCount() != left - 2 || !board.BorderEmpty())
        {
            result.tilesKept = false;
            return result;
        }
        board.Redraw();
    }
    return result;
}

} // namespace SlideSimulation
