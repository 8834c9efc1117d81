/*
 * Turns a list of points into coloured triangles for a line of even width, and can round the
 * corners of such a list beforehand. RoundCorners returns points again, so its result can go
 * straight into BuildPolyline. That one drops repeated points, works out the outline at each
 * point, then emits two triangles per segment and one more per bevelled corner. Nothing is kept
 * between calls.
 */
#include "Engine/Screen/Polyline.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Vector2 Sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 Add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Mul(Vector2 a, float k) { return {a.x * k, a.y * k}; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b points to the left of a (y up), zero when the two are parallel.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// A zero vector stays zero instead of dividing by zero; BuildPolyline relies on this where the
// line turns straight back.
Vector2 Normalize(Vector2 a) {
    float l = std::sqrt(Dot(a, a));
    return l > 0 ? Vector2{a.x / l, a.y / l} : Vector2{0, 0};
}
Vector2 Left(Vector2 d) { return {-d.y, d.x}; }
} // namespace

// The end points stay as they are; each rounded corner is replaced by segments + 1 points.
std::vector<Vector2> RoundCorners(const std::vector<Vector2>& points, float radius, int segments) {
    if (radius <= 0 || segments < 1 || points.size() < 3) return points;
    std::vector<Vector2> out;
    out.push_back(points.front());
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const Vector2 a = points[i - 1], p = points[i], b = points[i + 1];
        const Vector2 toA = Sub(a, p), toB = Sub(b, p);
        const float la = std::sqrt(Dot(toA, toA)), lb = std::sqrt(Dot(toB, toB));
        // At most half of each neighbouring segment is used, so the curves at its two ends cannot
        // overlap. Radius 20 between segments of 30 and 50 gives 15.
        const float r = std::min({radius, la / 2, lb / 2});
        if (r <= 1e-4f || std::fabs(Cross(Normalize(toA), Normalize(toB))) < 1e-4f) {
            out.push_back(p); // a repeated or straight-through point: nothing to round
            continue;
        }
        const Vector2 t1 = Add(p, Mul(Normalize(toA), r)), t2 = Add(p, Mul(Normalize(toB), r));
        // A quadratic curve with the corner as its control point: tangent to both segments.
        for (int k = 0; k <= segments; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segments), u = 1 - t;
            // For a corner at (0, 0) with t1 (-10, 0) and t2 (0, 10), the middle point is (-2.5,
            // 2.5).
            out.push_back(Add(Add(Mul(t1, u * u), Mul(p, 2 * u * t)), Mul(t2, t * t)));
        }
    }
    out.push_back(points.back());
    return out;
}

std::vector<Vertex> BuildPolyline(const std::vector<Vector2>& input, float width, Color color, float miterLimit) {
    std::vector<Vertex> out;
    if (width <= 0) return out;
    std::vector<Vector2> pts;
    // A repeated point would make a segment without a direction.
    for (const Vector2& p : input)
        if (pts.empty() || std::fabs(p.x - pts.back().x) > 1e-4f || std::fabs(p.y - pts.back().y) > 1e-4f)
            pts.push_back(p);
    if (pts.size() < 2) return out;

    const float h = width / 2;
    // For each point, the left and right outline points where the incoming segment ends and
    // where the outgoing one starts (equal at a mitre; different at a bevel).
    struct Joint {
        Vector2 inL, inR, outL, outR;
        bool bevel = false;
        bool leftOuter = false;
    };
    std::vector<Joint> joints(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 dirIn = i > 0 ? Normalize(Sub(pts[i], pts[i - 1])) : Vector2{};
        Vector2 dirOut = i + 1 < pts.size() ? Normalize(Sub(pts[i + 1], pts[i])) : Vector2{};
        Joint& j = joints[i];
        // An end has one segment only, so the line is cut square at the point and does not reach
        // past it.
        if (i == 0 || i + 1 == pts.size()) {
            Vector2 n = Left(i == 0 ? dirOut : dirIn);
            j.inL = j.outL = Add(pts[i], Mul(n, h));
            j.inR = j.outR = Sub(pts[i], Mul(n, h));
            continue;
        }
        Vector2 nIn = Left(dirIn), nOut = Left(dirOut);
        Vector2 m = Normalize(Add(nIn, nOut));
        // Cosine of half the turn. The mitre reaches h / cosHalf from the point: about 1.41 h for
        // a right angle. miterLimit caps that factor, so with 2, turns of 120 degrees or more are
        // bevelled.
        float cosHalf = Dot(m, nIn);
        float turn = Cross(dirIn, dirOut); // > 0: turning left, the right side is outside
        if (cosHalf > 1.0f / miterLimit) {
            Vector2 off = Mul(m, h / cosHalf);
            j.inL = j.outL = Add(pts[i], off);
            j.inR = j.outR = Sub(pts[i], off);
            continue;
        }
        // Too sharp for a mitre (or a full turn back): bevel on the outside, clamp the inside.
        j.bevel = true;
        j.leftOuter = turn < 0;
        // A full turn back has no usable bisector, so the inside corner falls on the point itself.
        Vector2 inner = std::fabs(cosHalf) > 1e-3f ? Mul(m, h / std::max(cosHalf, 1.0f / miterLimit)) : Vector2{};
        if (j.leftOuter) {
            j.inL = Add(pts[i], Mul(nIn, h));
            j.outL = Add(pts[i], Mul(nOut, h));
            j.inR = j.outR = Sub(pts[i], inner);
        } else {
            j.inR = Sub(pts[i], Mul(nIn, h));
            j.outR = Sub(pts[i], Mul(nOut, h));
            j.inL = j.outL = Add(pts[i], inner);
        }
    }
    auto tri = [&](Vector2 a, Vector2 b, Vector2 c) {
        out.push_back(Vertex{a.x, a.y, color});
        out.push_back(Vertex{b.x, b.y, color});
        out.push_back(Vertex{c.x, c.y, color});
    };
    // Each segment runs from the outgoing side of its first joint to the incoming side of the
    // next.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Joint& a = joints[i];
        const Joint& b = joints[i + 1];
        tri(a.outL, a.outR, b.inR);
        tri(a.outL, b.inR, b.inL);
    }
    // Fills the wedge a bevel leaves open between the two outer corners and the point.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const Joint& j = joints[i];
        if (!j.bevel) continue;
        if (j.leftOuter)
            tri(pts[i], j.inL, j.outL);
        else
            tri(pts[i], j.inR, j.outR);
    }
    return out;
}

} // namespace Engine
