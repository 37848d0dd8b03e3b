/*
 * Offsets each point to both sides, across the mean of the directions before and after it, so that
 * neighbouring segments share a pair of vertices.
 */
#include "engine/render/LineStrip.h"

#include <algorithm>

namespace engine {

void lineToStrip(std::span<const Vec2> points, float stroke, std::span<Vec2> strip, size_t first) {
    if (points.size() < 2) return;
    for (size_t i = first; i < points.size(); ++i) {
        // The first point has no incoming direction and the last no outgoing one. When a line
        // grows, its former last point must be written again, since it gains an outgoing
        // direction.
        const Vec2 incoming = normalized(points[i] - points[i == 0 ? 0 : i - 1]);
        const Vec2 outgoing = normalized(points[std::min(i + 1, points.size() - 1)] - points[i]);
        Vec2 along = normalized(incoming + outgoing);
        if (along == Vec2()) along = incoming;  // The line turns straight back.
        const Vec2 left = Vec2(-along.y, along.x) * (stroke / 2);
        strip[2 * i] = points[i] + left;
        strip[2 * i + 1] = points[i] - left;
    }
}

}  // namespace engine
