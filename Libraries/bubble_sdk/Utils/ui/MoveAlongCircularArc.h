#pragma once

#include "bubble_sdk/Utils/CircularArcConfig.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

/// Moves a node along an arc, wherever it was before, and can make it face the way it goes.
class MoveAlongCircularArc final : public engine::ActionInterval {
public:
    MoveAlongCircularArc(float duration, bool turnAlongPath, const CircularArcConfig& arc)
        : ActionInterval(duration), _turnAlongPath(turnAlongPath), _arc(arc) {}

    static MoveAlongCircularArc* create(float duration, bool turnAlongPath, const CircularArcConfig& arc) {
        return engine::autoreleased(new MoveAlongCircularArc(duration, turnAlongPath, arc));
    }

    /// Turns this node instead of the one that moves. A clone does not.
    void setRotationTarget(engine::Node* node) { _rotationTarget = node; }

    MoveAlongCircularArc* clone() const override { return create(_duration, _turnAlongPath, _arc); }
    void update(float t) override;

private:
    bool _turnAlongPath;
    CircularArcConfig _arc;
    engine::WeakRef<engine::Node> _rotationTarget;
};
