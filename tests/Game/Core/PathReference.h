/*
 * Answers two questions about a padded board matrix, where a value above -1 is a tile. HaveAnyPath
 * gathers the tiles inside the border ring and puts pairs of equal value to Connectable, which
 * searches outward from one tile. CheckRoute runs no search and judges a finished list of corner
 * points. The class works in matrix coordinates, while CheckRoute takes board coordinates and adds
 * 1 to each when it reads the matrix.
 */
#pragma once
// An independent reference for connectability: a breadth-first search over straight segments
// through empty cells of the padded matrix, and a checker for routes returned by the path finder.
#include <algorithm>
#include <string>
#include <vector>

#include "Game/Core/Common/Array2D.h"
#include "Game/Core/Common/Coord.h"

namespace CoreReference {

using ZGame::Velk::Core::Array2D;

// The two vectors are scratch space that Connectable resets on entry, so one object can serve
// boards of different sizes but not two calls at once.
class PathReference {
public:
    // True when a and b (matrix coordinates) are joined by at most three segments.
    bool Connectable(const Array2D<int>& m, int ax, int ay, int bx, int by) {
        const int w = m.Width();
        const int h = m.Height();
        _segments.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kUnreached);
        _queue.clear();
        _segments[Index(ax, ay, h)] = 0;
        _queue.push_back(Index(ax, ay, h));
        static constexpr int dx[4] = {1, -1, 0, 0};
        static constexpr int dy[4] = {0, 0, 1, -1};
        for (std::size_t head = 0; head < _queue.size(); ++head) {
            const int cx = _queue[head] / h;
            const int cy = _queue[head] % h;
            const int next = _segments[_queue[head]] + 1;
            // A cell reached with three segments would need a fourth to go on, so it is not
            // expanded.
            if (next > 3) {
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                for (int x = cx + dx[d], y = cy + dy[d]; x >= 0 && y >= 0 && x < w && y < h; x += dx[d], y += dy[d]) {
                    // The target is tested before the tile check because it normally holds a tile
                    // itself and would stop the ray.
                    if (x == bx && y == by) {
                        return true;
                    }
                    if (m(x, y) > -1) {
                        break;
                    }
                    int& seen = _segments[Index(x, y, h)];
                    // An equal count must not stop the ray: that cell may have been reached along
                    // another direction, with cells beyond it still unreached.
                    if (seen < next) {
                        break; // that cell's own segments already cover what lies beyond
                    }
                    if (seen == kUnreached) {
                        seen = next;
                        _queue.push_back(Index(x, y, h));
                    }
                }
            }
        }
        return false;
    }

    // Some two tiles with the same picture are connectable.
    bool HaveAnyPath(const Array2D<int>& m) {
        std::vector<std::pair<int, int>> tiles;
        for (int x = 1; x < m.Width() - 1; ++x) {
            for (int y = 1; y < m.Height() - 1; ++y) {
                if (m(x, y) > -1) {
                    tiles.emplace_back(x, y);
                }
            }
        }
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // Starting past i keeps a tile from being paired with itself, which Connectable would
            // accept by stepping to an empty neighbour and back.
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                const auto [ax, ay] = tiles[i];
                const auto [bx, by] = tiles[j];
                if (m(ax, ay) == m(bx, by) && Connectable(m, ax, ay, bx, by)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    // Larger than any segment count, so an unreached cell never passes the seen < next test.
    static constexpr int kUnreached = 1 << 20;
    static int Index(int x, int y, int h) { return x * h + y; }

    std::vector<int> _segments;
    std::vector<int> _queue;
};

// Empty text when route is a sound route from c1 to c2 (board coordinates) over m, else why not.
inline std::string CheckRoute(const Array2D<int>& m, Coord c1, Coord c2, const std::vector<Coord>& route) {
    // Two to four points mean one to three segments; this also makes front() and back() valid
    // below.
    if (route.size() < 2 || route.size() > 4) {
        return "route has " + std::to_string(route.size()) + " points";
    }
    const bool c1First = c1.X < c2.X || (c1.X == c2.X && c1.Y < c2.Y);
    if (route.front() != (c1First ? c1 : c2) || route.back() != (c1First ? c2 : c1)) {
        return "route does not run from the smaller end to the other";
    }
    // Corners may lie in the ring, so -1 is allowed. The walk below relies on this check for its
    // matrix reads.
    for (const Coord& p : route) {
        if (!m.Contains(p.X + 1, p.Y + 1)) {
            return "point outside the padded matrix";
        }
    }
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Coord a = route[i];
        const Coord b = route[i + 1];
        // Both differing is a diagonal, neither is a repeated point. Past this check, unit steps
        // from a are sure to reach b.
        if ((a.X != b.X) == (a.Y != b.Y)) {
            return "segment " + std::to_string(i) + " is not axis-parallel or has no length";
        }
        if (i > 0 && (route[i - 1].X == a.X) == (a.X == b.X)) {
            return "segments " + std::to_string(i - 1) + " and " + std::to_string(i) + " do not turn";
        }
        const int sx = (b.X > a.X) - (b.X < a.X);
        const int sy = (b.Y > a.Y) - (b.Y < a.Y);
        for (Coord p = a;; p = Coord(p.X + sx, p.Y + sy)) {
            if (p != c1 && p != c2 && m(p.X + 1, p.Y + 1) > -1) {
                return "route runs through a tile";
            }
            if (p == b) {
                break;
            }
        }
    }
    return {};
}

} // namespace CoreReference
