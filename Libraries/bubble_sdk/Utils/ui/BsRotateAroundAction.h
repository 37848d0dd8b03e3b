#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

/// Carries a node round a fixed centre, at the distance that it has when the action starts.
class BsRotateAroundAction final : public engine::ActionInterval {
public:
    /// Clockwise, in degrees, like a node's rotation.
    static BsRotateAroundAction* create(float duration, const engine::Vec2& center, float angle) {
        auto* action = engine::autoreleased(new BsRotateAroundAction);
        return action->initWithDuration(duration, center, -angle) ? action : nullptr;
    }

    /// Here the angle is anticlockwise.
    bool initWithDuration(float duration, const engine::Vec2& center, float angle) {
        _center = center;
        _deltaAngle = angle;
        return ActionInterval::initWithDuration(duration);
    }

    BsRotateAroundAction* clone() const override { return create(_duration, _center, -_deltaAngle); }

    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        _startOffset = target->getPosition() - _center;
    }

    void update(float t) override {
        if (_target) _target->setPosition(_center + engine::rotated(_startOffset, glm::radians(_deltaAngle * t)));
    }

private:
    engine::Vec2 _center;
    engine::Vec2 _startOffset;
    float _deltaAngle = 0;
};
