#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

/// Something that a node does over time. `Node::runAction` starts it, and the action manager steps it every frame until
/// it is done. An action runs on one node at a time; use `clone` for a second one.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// An autoreleased copy that has not started and has no tag.
    virtual Action* clone() const = 0;
    /// An autoreleased action that undoes this one, or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    /// Overrides call this first and then read their start values from the target.
    virtual void startWithTarget(Node* target) { _target = target; }
    /// Called when the action has run to its end; not when it is cancelled.
    virtual void stop() { _target = nullptr; }
    virtual void step(float dt) = 0;
    /// Shows the state at progress `t`: 0 at the start and 1 at the end, though an easing may leave that range.
    virtual void update(float /*t*/) {}
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Node* _target = nullptr;

private:
    int _tag = kInvalidTag;
};

/// An action whose length is known before it runs, so that it can be part of a sequence.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

    float getDuration() const { return _duration; }
    /// A negative duration counts as 0.
    void setDuration(float seconds) { _duration = seconds > 0 ? seconds : 0; }

protected:
    float _duration = 0;
};

}  // namespace engine
