/*
 * Holds plain values that are copied freely and own nothing, with arithmetic that works on each
 * component by itself. Nearly everything is constexpr, so constants can be built at compile time;
 * lengths are the exception, as they need std::sqrt. No operation checks or clamps its input:
 * out-of-range channels, negative sizes and division by zero pass through to the result. Equality
 * is member by member.
 */
#pragma once
// Small value types shared by every engine layer: screen positions, colours and rectangles.
// Positions are screen pixels with the origin at the bottom-left.
#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Has to be spelled out, because declaring the constructor below removes the implicit default
    // one.
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // The ready-made values are functions because a class cannot hold a constexpr static member of
    // its own type, which is still incomplete at this point.
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 half() { return {0.5f, 0.5f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Dividing by 0 gives infinities or NaN, so check the length before normalising a vector that
    // may be zero.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison with no tolerance: results that differ by rounding are unequal, and a
    // vector holding NaN does not equal itself.
    constexpr bool operator==(const Vector2&) const = default;

    // Component-wise product (Unity's Vector2.Scale).
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped: between 0 and 10, t = 0.5 gives 5 and t = 1.5 overshoots to 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Channels are 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque unless told otherwise, so a default Color is black and not clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    // Multiplies alpha as well, so tinting with white changes nothing and two half-transparent
    // colours give an alpha of 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(const Color& p, const Color& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

// x, y is the bottom-left corner; w, h the size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // Computed from the size and not stored: x = 10 and w = 5 give 15, and Contains counts a point
    // at 15 as outside. A rectangle with zero or negative width or height contains no point.
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {w, h}; }
    constexpr Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Edges included at the bottom-left, excluded at the top-right, so neighbours never share a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

// Whole pixels: picture regions (x, y from the picture's top-left, as pictures are stored).
struct RectInt {
    // An aggregate without constructors: members left out of the braces are 0, so {4, 8} is a
    // region of no size at (4, 8).
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

} // namespace Engine
