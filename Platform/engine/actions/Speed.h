#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs an action faster or slower, by a factor that may change on the way. It cannot be part of a sequence.
class Speed final : public Action {
public:
    Speed(ActionInterval* inner, float speed) : _inner(inner), _speed(speed) {}
    /// Null for no action.
    static Speed* create(ActionInterval* inner, float speed) {
        return inner ? autoreleased(new Speed(inner, speed)) : nullptr;
    }

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

    Speed* clone() const override { return create(_inner->clone(), _speed); }
    Speed* reverse() const override { return create(_inner->reverse(), _speed); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        _inner->startWithTarget(target);
    }
    void stop() override {
        _inner->stop();
        Action::stop();
    }
    void step(float dt) override { _inner->step(dt * _speed); }
    bool isDone() const override { return _inner->isDone(); }

private:
    RefPtr<ActionInterval> _inner;
    float _speed;
};

}  // namespace engine
