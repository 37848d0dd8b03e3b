#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// The control points of a path.
class PointArray final : public Ref {
public:
    static PointArray* create(size_t capacity) {
        auto* array = autoreleased(new PointArray());
        array->_points.reserve(capacity);
        return array;
    }

    void addControlPoint(const Vec2& point) { _points.push_back(point); }
    size_t count() const { return _points.size(); }
    /// An index past the end gives the last point; an empty array gives the origin.
    Vec2 getControlPointAtIndex(size_t index) const {
        return _points.empty() ? Vec2(0) : _points[std::min(index, _points.size() - 1)];
    }
    const std::vector<Vec2>& getControlPoints() const { return _points; }

private:
    std::vector<Vec2> _points;
};

}  // namespace engine
