#pragma once
// Per-cell slide flags of a level; shared with the game layer (global namespace).

enum class MovingDirection : int {
    None = 0,
    Top = 1,
    Right = 2,
    Bottom = 4,
    Left = 8,
};

constexpr MovingDirection operator|(MovingDirection a, MovingDirection b) {
    return static_cast<MovingDirection>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr MovingDirection operator&(MovingDirection a, MovingDirection b) {
    return static_cast<MovingDirection>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr MovingDirection operator~(MovingDirection a) {
    return static_cast<MovingDirection>(~static_cast<int>(a) & 15);
}
constexpr MovingDirection& operator|=(MovingDirection& a, MovingDirection b) { return a = a | b; }
constexpr MovingDirection& operator&=(MovingDirection& a, MovingDirection b) { return a = a & b; }

// True when every flag of `flag` is set in `value` (None is in every value).
constexpr bool HasFlag(MovingDirection value, MovingDirection flag) { return (value & flag) == flag; }
