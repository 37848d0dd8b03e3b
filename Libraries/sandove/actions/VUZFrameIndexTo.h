#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine_ext/nodes/QWFrameActionSprite.h"

namespace sandove {

/// Leafs through the frames of a flip-book sprite. It leaves a node of another kind alone.
class VUZFrameIndexTo final : public engine::ActionInterval {
public:
    VUZFrameIndexTo(float duration, int from, int to) : ActionInterval(duration), _from(from), _to(to) {}
    static VUZFrameIndexTo* create(float duration, int from, int to) {
        return engine::autoreleased(new VUZFrameIndexTo(duration, from, to));
    }
    static void apply(engine::Node* node, int index) {
        if (auto* sprite = dynamic_cast<QWFrameActionSprite*>(node)) sprite->setFrameIndex(index);
    }

    VUZFrameIndexTo* clone() const override { return create(_duration, _from, _to); }
    void update(float t) override { apply(_target, static_cast<int>(_from + (_to - _from) * t)); }

private:
    int _from;
    int _to;
};

}  // namespace sandove
