#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace sandove {

/// Moves each point of a polygon clip to its counterpart. The points must run anticlockwise and not repeat the first.
class VUZPolygonVertsAction final : public engine::ActionInterval {
public:
    using Points = std::vector<engine::Vec2>;

    /// Null when `to` has fewer points than `from`.
    static VUZPolygonVertsAction* create(float duration, Points from, Points to);

    VUZPolygonVertsAction* clone() const override { return create(_duration, _from, _to); }
    void update(float t) override;

private:
    VUZPolygonVertsAction(float duration, Points from, Points to)
        : ActionInterval(duration), _from(std::move(from)), _to(std::move(to)) {}

    Points _from;
    Points _to;
};

}  // namespace sandove
