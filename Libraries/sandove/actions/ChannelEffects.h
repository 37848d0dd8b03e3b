#pragma once

#include <string>

#include "engine/core/Value.h"
#include "sandove/actions/CopiedInstant.h"

/// What the keyframes of a timeline's sound and vibration channels do.
namespace sandove {

/// Plays the sound that is named like a file without its extension, while scene audio is on. The keyframe's pitch,
/// pan and gain are kept with it, but playing does not use them.
class VUZSoundEffect final : public CopiedInstant<VUZSoundEffect> {
public:
    VUZSoundEffect(std::string file, float pitch, float pan, float gain)
        : _file(std::move(file)), _pitch(pitch), _pan(pan), _gain(gain) {}
    static VUZSoundEffect* actionWithSoundFile(std::string file, float pitch = 1, float pan = 0, float gain = 1) {
        return make(std::move(file), pitch, pan, gain);
    }
    void update(float t) override;

    float getPitch() const { return _pitch; }
    float getPan() const { return _pan; }
    float getGain() const { return _gain; }

private:
    std::string _file;
    float _pitch;
    float _pan;
    float _gain;
};

/// Sets the volume of a sound-engine event and posts it, while scene audio is on.
class VUZWiseEffect final : public CopiedInstant<VUZWiseEffect> {
public:
    VUZWiseEffect(std::string bank, std::string event, bool force, engine::ValueVector parameters, int volume)
        : _bank(std::move(bank)),
          _event(std::move(event)),
          _force(force),
          _parameters(std::move(parameters)),
          _volume(volume) {}
    /// Each parameter is a list of its name and its value.
    static VUZWiseEffect* actionWithConfig(const std::string& bank, const std::string& event, bool force,
                                           const engine::ValueVector& parameters, int volume) {
        return make(bank, event, force, parameters, volume);
    }
    void update(float t) override;

private:
    std::string _bank;
    std::string _event;
    bool _force;
    engine::ValueVector _parameters;
    int _volume;
};

/// Vibrates once.
class VUZShakeEffect final : public CopiedInstant<VUZShakeEffect> {
public:
    VUZShakeEffect(int first, int second) : _first(first), _second(second) {}
    static VUZShakeEffect* create(int first, int second) { return make(first, second); }
    void update(float t) override;

private:
    int _first;
    int _second;
};

/// Plays a vibration pattern.
class VUZShake2Effect final : public CopiedInstant<VUZShake2Effect> {
public:
    explicit VUZShake2Effect(std::string pattern) : _pattern(std::move(pattern)) {}
    static VUZShake2Effect* create(std::string pattern) { return make(std::move(pattern)); }
    void update(float t) override;

private:
    std::string _pattern;
};

}  // namespace sandove
