#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "sandove/reader/VUZNodeProperty.h"

namespace SandoveInfo {
class Value;
}

namespace engine {
class ActionInterval;
class Node;
class Ref;
}  // namespace engine

namespace skeleton {
class SkeletonNode;
}

namespace sandove {

/// Poses a skeleton node of either version at the first moment of an animation, with nothing left playing; an empty
/// name or "Null" empties track 0 instead.
void handleSkeletonAnimation(skeleton::SkeletonNode* node, const std::string& animation);

class VUZAnimationManager;
class VUZKeyframe;
class VUZReader;

/// Knows what the value of each animated property looks like, and how it reaches a node.
class VUZNodePropertyHelper {
public:
    /// Null for a type that cannot be animated. A position is [x, y] in a keyframe; as a base value it is followed by
    /// its corner and two units, which hold for all the node's keyframes.
    static engine::Value assignProtobufToValue(const VUZReader& reader, VUZNodeProperty::PropertyType type,
                                               const SandoveInfo::Value& stored, bool isBaseValue);

    /// The numbers of a keyframe's value that reach the node, read as the property of that name reads them, whichever
    /// type the value was stored as: the pair of a position, scale, skew or particle quantity, an angle, each vertex of
    /// a polygon. `boundedAs` is the type whose bounds hold for them where they are used: a position's, a scale's, a
    /// polygon's or a point's, and any other number's. Integers, bytes, and the numbers that no keyframe plays (a
    /// skeleton's progress, a baked animation's time), are not among them.
    struct UsedNumbers {
        VUZNodeProperty::PropertyType boundedAs;
        std::vector<float> numbers;
    };
    static UsedNumbers numbersOf(std::string_view property, const engine::Value& value);

    /// The autoreleased action that leads from one keyframe, or from time 0, to the next; null when there is none.
    /// The node may be null.
    static engine::ActionInterval* getAction(const VUZAnimationManager& player, const VUZKeyframe* from,
                                             const VUZKeyframe& to, const std::string& property, engine::Node* node);

    /// Whether a timeline can drive a property of that name, on a node of some kind.
    static bool canAnimate(std::string_view property);

    /// Applies the value at once. `object` is the frame that a "displayFrame" value names.
    static void setAnimatedProperty(const VUZAnimationManager& player, const std::string& property, engine::Node* node,
                                    const engine::Value& value, engine::Ref* object);
};

}  // namespace sandove
