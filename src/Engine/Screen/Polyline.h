#pragma once
// Triangles of a thick polyline whose corners are joined (mitred, bevelled when very sharp), so
// that a path of straight segments reads as one clean stroke without gaps or double-blended overlaps.
#include <vector>

#include "Engine/Screen/Renderer.h"

namespace Engine {

// A triangle list (three vertices each). Repeated points are skipped; fewer than two distinct
// points or a width <= 0 give nothing. Ends are square (butt) at the first and last points.
std::vector<Vertex> BuildPolyline(const std::vector<Vector2>& points, float width, Color color,
                                  float miterLimit = 4.0f);

// The points with every inner corner replaced by a curve of `segments` steps that leaves the
// corner `radius` before it and rejoins `radius` after it (less where a segment is short: at most
// half of either segment). The first and last points stay.
std::vector<Vector2> RoundCorners(const std::vector<Vector2>& points, float radius, int segments = 6);

} // namespace Engine
