#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace sandove {

/// Moves a node along points that are evenly spaced on a curve, and can turn it to face the way it goes.
class BezierEqualPointsAction final : public engine::ActionInterval {
public:
    /// The points are positions in the node's parent.
    static BezierEqualPointsAction* create(float duration, std::vector<engine::Vec2> points, bool rotate) {
        return engine::autoreleased(new BezierEqualPointsAction(duration, std::move(points), rotate));
    }
    BezierEqualPointsAction* clone() const override { return create(_duration, _points, _rotate); }
    void update(float t) override;

private:
    BezierEqualPointsAction(float duration, std::vector<engine::Vec2> points, bool rotate)
        : ActionInterval(duration), _points(std::move(points)), _rotate(rotate) {}

    void face(engine::Vec2 from, engine::Vec2 to);

    std::vector<engine::Vec2> _points;
    bool _rotate;
};

}  // namespace sandove
