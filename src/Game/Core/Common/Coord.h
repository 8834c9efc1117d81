/*
 * Defines two integer cell positions that differ by one on each axis, so board (0, 0) is matrix
 * (1, 1) and matrix (0, 0) converts back to board (-1, -1). The first can key hashed containers;
 * the second is used to index the padded matrix.
 */
#pragma once
// Board positions. Coord is shared with the game layer (global namespace); MatrixCoord addresses
// the padded matrix, whose border ring sits one cell outside the board on every side.
#include <cstddef>
#include <functional>

struct Coord {
    int X = 0;
    int Y = 0;

    constexpr Coord() = default;
    constexpr Coord(int x, int y) : X(x), Y(y) {}

    static const Coord Negative;

    // Only (-1, -1) fails. (-1, 3) passes, so this is no bounds check.
    constexpr bool IsValid() const;

    friend constexpr bool operator==(const Coord& a, const Coord& b) { return a.X == b.X && a.Y == b.Y; }
    friend constexpr bool operator!=(const Coord& a, const Coord& b) { return !(a == b); }
};

inline constexpr Coord Coord::Negative{-1, -1};

constexpr bool Coord::IsValid() const { return *this != Negative; }

template <> struct std::hash<Coord> {
    std::size_t operator()(const Coord& c) const noexcept {
        // X takes the high 32 bits and Y the low ones. Without the unsigned cast a negative Y
        // would sign-extend and flip the bits of X.
        return std::hash<long long>()((static_cast<long long>(c.X) << 32) ^ static_cast<unsigned int>(c.Y));
    }
};

namespace ZGame::Velk::Core {

class MatrixCoord {
public:
    constexpr MatrixCoord() = default;
    constexpr MatrixCoord(int x, int y) : _x(x), _y(y) {}
    // Explicit, so a board position cannot slip in unshifted where a matrix position is expected.
    constexpr explicit MatrixCoord(const Coord& boardCoord) : _x(boardCoord.X + 1), _y(boardCoord.Y + 1) {}

    constexpr int X() const { return _x; }
    constexpr int Y() const { return _y; }
    constexpr void SetX(int x) { _x = x; }
    constexpr void SetY(int y) { _y = y; }

    constexpr Coord GetBoardCoord() const { return Coord(_x - 1, _y - 1); }

    friend constexpr bool operator==(const MatrixCoord& a, const MatrixCoord& b) {
        return a._x == b._x && a._y == b._y;
    }
    friend constexpr bool operator!=(const MatrixCoord& a, const MatrixCoord& b) { return !(a == b); }

private:
    int _x = 0;
    int _y = 0;
};

} // namespace ZGame::Velk::Core
