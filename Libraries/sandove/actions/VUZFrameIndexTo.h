#pragma once

#include "base/Numbers.h"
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
    /// Counted in double, as the two indices come from the scene and an easing may carry the progress far past 0 to 1:
    /// an index beyond an int stops at its end.
    void update(float t) override { apply(_target, base::truncate(_from + (double(_to) - _from) * t)); }

private:
    int _from;
    int _to;
};

}  // namespace sandove
