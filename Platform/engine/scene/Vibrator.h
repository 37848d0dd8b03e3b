#pragma once

#include <functional>
#include <string>

namespace engine {

/// The device's vibration motor, behind the player's on/off setting. It starts off.
class Vibrator {
public:
    /// Filled by the platform. An empty one does nothing.
    struct Motor {
        std::function<void(int, int)> vibrate;
        std::function<void(const std::string&)> playVibrationSequence;
    };

    static Vibrator* getInstance();

    void setMotor(Motor motor) { _motor = std::move(motor); }
    void setEnable(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    /// The arguments of both reach the platform unchanged.
    void vibrate(int first, int second) const;
    void playVibrationSequence(const std::string& pattern) const;

private:
    Vibrator() = default;

    Motor _motor;
    bool _enabled = false;
};

}  // namespace engine
