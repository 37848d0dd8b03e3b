#pragma once

#include <string>

#include "sandove/actions/CopiedInstant.h"

namespace bake {
struct VuzBakeNodeFrame;
}

namespace sandove {

/// What a timeline's baked-animation keyframe does when its time comes: a baked-animation node plays the named
/// animation from its start at speed 1. Other nodes, and an empty name, are left alone.
class VuzBakeAnimationInstantAction final : public CopiedInstant<VuzBakeAnimationInstantAction> {
public:
    static VuzBakeAnimationInstantAction* create(const bake::VuzBakeNodeFrame& frame);
    bool init(const bake::VuzBakeNodeFrame& frame);
    void update(float t) override;

    bool isLoop() const { return _loop; }

private:
    std::string _animationName;
    int _frame = 0;  // Kept as the keyframe gives it; playing always starts at the beginning.
    bool _loop = false;
};

}  // namespace sandove
