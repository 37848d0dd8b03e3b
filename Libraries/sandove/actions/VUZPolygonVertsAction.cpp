/*
 * Slides each point of a clip polygon in a straight line from one outline to another and gives the
 * node a whole new outline at every update.
 */
#include "sandove/actions/VUZPolygonVertsAction.h"

#include "engine_ext/nodes/PolygonClippingNode.h"

namespace sandove {

VUZPolygonVertsAction* VUZPolygonVertsAction::create(float duration, Points from, Points to) {
    // update() reads `_to` at every index of `_from`, so a shorter `to` would be read past its
    // end. Extra points in `to` are never used.
    if (to.size() < from.size()) return nullptr;
    return engine::autoreleased(new VUZPolygonVertsAction(duration, std::move(from), std::move(to)));
}

void VUZPolygonVertsAction::update(float t) {
    // Only the exact class passes, not one derived from it, which also makes the static_cast below
    // valid.
    if (!_target || typeid(*_target) != typeid(PolygonClippingNode)) return;
    Points points = _from;
    for (size_t i = 0; i < points.size(); ++i) points[i] += (_to[i] - _from[i]) * t;
    static_cast<PolygonClippingNode*>(_target)->setPolygonVerts(points, false, false);
}

}  // namespace sandove
