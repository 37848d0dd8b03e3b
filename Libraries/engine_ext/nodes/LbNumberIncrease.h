#pragma once

#include "engine/actions/ActionInterval.h"

namespace vuzaction {

/// Counts the number on a Label or a VuzLabel from one integer to another. It moves by a fixed amount each frame, so
/// at a low frame rate it lags and jumps to the end.
class LbNumberIncrease : public engine::ActionInterval {
public:
    static LbNumberIncrease* create(float duration, int from, int to);
    bool init(float duration, int from, int to);

    LbNumberIncrease* clone() const override { return create(_duration, _from, _to); }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    void show(int number);

    int _from = 0;
    int _to = 0;
    float _step = 0;  ///< Per frame.
    int _frames = 0;
};

}  // namespace vuzaction
