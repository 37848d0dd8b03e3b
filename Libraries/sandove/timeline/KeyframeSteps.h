#pragma once

#include "engine/actions/ActionGroup.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

/// An element of a list value; null when there is none.
inline const engine::Value& elementOf(const engine::Value& list, size_t index) {
    static const engine::Value kNull;
    const engine::ValueVector& elements = list.asVector();
    return index < elements.size() ? elements[index] : kNull;
}

/// The first two elements of a list value.
inline engine::Vec2 pairOf(const engine::Value& list) {
    return {elementOf(list, 0).asFloat(), elementOf(list, 1).asFloat()};
}

/// Places a stored point by the corner and units of the node's own position; without one, as plain points.
inline engine::Vec2 placePoint(const VUZAnimationManager& player, const engine::Node* node, engine::Vec2 point) {
    const engine::Value& base = player.getBaseValue(node, "position");
    return getAbsolutePosition(1, point, static_cast<PositionReferenceCorner>(elementOf(base, 2).asInt()),
                               static_cast<PositionUnit>(elementOf(base, 3).asInt()),
                               static_cast<PositionUnit>(elementOf(base, 4).asInt()),
                               player.getContainerSize(node ? node->getParent() : nullptr));
}

/// Appends `makeStep(from, to)` for each two neighbouring keyframes, in the easing of the earlier one.
template <typename MakeStep>
void appendEasedSteps(engine::ActionList& steps, const Keyframes& keys, MakeStep makeStep) {
    for (size_t i = 1; i < keys.size(); ++i) {
        const VUZKeyframe& from = *keys[i - 1];
        if (engine::ActionInterval* step = makeStep(from, *keys[i])) {
            steps.push_back(VUZAnimationManager::getEaseAction(step, from.getEasingType(), from.getEasingOpt()));
        }
    }
}

}  // namespace sandove
