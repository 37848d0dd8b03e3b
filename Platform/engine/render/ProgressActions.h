#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Takes a ProgressTimer from one percentage to another. On any other node it does nothing.
class ProgressFromTo : public ActionInterval {
public:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), _from(from), _to(to) {}
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo* clone() const override { return create(getDuration(), _from, _to); }
    ProgressFromTo* reverse() const override { return create(getDuration(), _to, _from); }
    void update(float t) override;

protected:
    float _from;
    const float _to;
};

/// The same from the percentage that the timer has when the action starts.
class ProgressTo final : public ProgressFromTo {
public:
    ProgressTo(float duration, float to) : ProgressFromTo(duration, 0, to) {}
    static ProgressTo* create(float duration, float to);
    ProgressTo* clone() const override { return create(getDuration(), _to); }
    ProgressFromTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

}  // namespace engine
