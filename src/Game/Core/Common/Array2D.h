#pragma once
// A two-dimensional value array indexed (x, y), x first, like the board's padded matrix.
#include <cstddef>
#include <type_traits>
#include <vector>

namespace ZGame::Velk::Core {

template <class T> class Array2D {
    // std::vector<bool> hands out proxies, not references.
    static_assert(!std::is_same_v<T, bool>, "Array2D<bool> is not supported; use a small integer type");

public:
    Array2D() = default;
    Array2D(int width, int height, const T& value = T())
        : _width(width > 0 && height > 0 ? width : 0), _height(width > 0 && height > 0 ? height : 0),
          _cells(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), value) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::size_t Size() const { return _cells.size(); }
    bool Empty() const { return _cells.empty(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    T& operator()(int x, int y) { return _cells[Index(x, y)]; }
    const T& operator()(int x, int y) const { return _cells[Index(x, y)]; }

    void Fill(const T& value) { _cells.assign(_cells.size(), value); }

    // The cells in storage order: column after column, cell (x, y) at x * Height() + y.
    const T* Storage() const { return _cells.data(); }

    friend bool operator==(const Array2D& a, const Array2D& b) {
        return a._width == b._width && a._height == b._height && a._cells == b._cells;
    }
    friend bool operator!=(const Array2D& a, const Array2D& b) { return !(a == b); }

private:
    // Cells of one column are adjacent, so column scans walk memory in order.
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) + static_cast<std::size_t>(y);
    }

    int _width = 0;
    int _height = 0;
    std::vector<T> _cells;
};

} // namespace ZGame::Velk::Core
