/*
 * Passes vibration requests on to the platform's motor while the setting is on and the matching
 * function is filled.
 */
#include "engine/scene/Vibrator.h"

namespace engine {

Vibrator* Vibrator::getInstance() {
    // Never deleted, so it stays usable during static destruction.
    static auto* instance = new Vibrator;
    return instance;
}

void Vibrator::vibrate(int first, int second) const {
    if (_enabled && _motor.vibrate) _motor.vibrate(first, second);
}

void Vibrator::playVibrationSequence(const std::string& pattern) const {
    if (_enabled && _motor.playVibrationSequence) _motor.playVibrationSequence(pattern);
}

}  // namespace engine
