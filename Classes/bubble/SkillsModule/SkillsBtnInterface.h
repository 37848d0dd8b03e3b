#pragma once

#include <unordered_map>

#include "bubble/SkillsModule/SkillsModule.h"
#include "engine/core/Math.h"

/// What the booster bar asks of each of its bottom buttons.
class SkillsBtnInterface {
public:
    virtual ~SkillsBtnInterface() = default;

    /// World position of the icon's middle.
    virtual engine::Vec2 getAnchorCenterWorldPos() = 0;
    virtual engine::Vec2 getColorTagWorldPos() { return {}; }
    /// A round's combo result.
    virtual void onComboEvent(float /*comboValue*/, const std::unordered_map<int, float>& /*values*/) {}
    virtual void onBubbleDrop(int /*count*/) {}
    /// The bar settled this button's use.
    virtual void onSkillsEnd() = 0;
    virtual void onSkillsCancel() {}
    /// Starts the booster without a tap, paid as `tag` says.
    virtual void useSkillsForce(SkillsTag tag) = 0;
    /// Whether the button takes dropped bubbles now.
    virtual bool isValidCollectDropBubble() { return false; }
};
