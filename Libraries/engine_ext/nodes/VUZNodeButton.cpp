/*
 * Decides when a finger has moved too far for a press to count, and plays the stored sounds for
 * touch down and touch up inside. Other events pass silently.
 */
#include "engine_ext/nodes/VUZNodeButton.h"

#include "engine/scene/Touch.h"

namespace sandove {

void VUZNodeButton::setTouchDownAudioData(const std::string& bank, const std::string& event, const AudioParams& params,
                                          bool flag) {
    _touchDownSound = {bank, event, params, flag};
}

void VUZNodeButton::setTouchUpInsideAudioData(const std::string& bank, const std::string& event,
                                              const AudioParams& params, bool flag) {
    _touchUpInsideSound = {bank, event, params, flag};
}

void VUZNodeButton::setTouchMovedCanceled(bool enabled, float distance) {
    _cancelOnMove = enabled;
    _cancelDistance = distance;
}

bool VUZNodeButton::hasStrayed(const engine::Touch* touch) const {
    // This is the straight line from the start point, not the length of the path. The comparison
    // is strict: with a distance of 20, a finger 12 across and 16 up is exactly 20 away and has
    // not strayed.
    return _cancelOnMove && glm::distance(touch->getLocation(), touch->getStartLocation()) > _cancelDistance;
}

void VUZNodeButton::willSend(EventType event) {
    if (event == EventType::TouchDown) _touchDownSound.play();
    if (event == EventType::TouchUpInside) _touchUpInsideSound.play();
}

void VUZNodeButton::Sound::play() const {
    // A button that was given no sound has empty strings here and stays silent.
    if (!bank.empty() && !event.empty()) vuzprotocol::VuzAudio::getInstance()->playAudio(bank, event, flag, params);
}

}  // namespace sandove
