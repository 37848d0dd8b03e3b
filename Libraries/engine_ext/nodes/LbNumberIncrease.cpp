#include "engine_ext/nodes/LbNumberIncrease.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine_ext/nodes/VuzLabel.h"

namespace vuzaction {

LbNumberIncrease* LbNumberIncrease::create(float duration, int from, int to) {
    return engine::create<LbNumberIncrease>(duration, from, to);
}

// Three guards that the plain count lacks: a duration of 0 shows `to` at once, where the step would be a division by
// zero frames; `to - from` is taken in 64 bits, as the two ends may lie an int's whole range apart; and the count is
// held between the two ends, so that at a frame rate above the configured one, where there are more frames than the
// step was made for, it never shows a number past `to`.
bool LbNumberIncrease::init(float duration, int from, int to) {
    _from = from;
    _to = to;
    _frames = 0;
    const float frameCount = duration / engine::Director::getInstance()->getAnimationInterval();
    _step = frameCount > 0 ? static_cast<float>(int64_t{to} - from) / frameCount : 0;
    return initWithDuration(duration);
}

void LbNumberIncrease::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    _frames = 0;
    show(_duration > 0 ? _from : _to);
}

void LbNumberIncrease::update(float) {
    if (_duration <= 0) return show(_to);
    const float counted = _step * static_cast<float>(++_frames) + static_cast<float>(_from);
    show(static_cast<int>(std::clamp<double>(counted, std::min(_from, _to), std::max(_from, _to))));
}

void LbNumberIncrease::stop() {
    show(_to);
    ActionInterval::stop();
    _frames = 0;
}

void LbNumberIncrease::show(int number) {
    if (auto* label = dynamic_cast<engine::Label*>(_target)) {
        label->setString(std::to_string(number));
    } else if (auto* layered = dynamic_cast<VuzLabel*>(_target)) {
        layered->setString(std::to_string(number));
    }
}

}  // namespace vuzaction
