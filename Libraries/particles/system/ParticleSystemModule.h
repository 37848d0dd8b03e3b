#pragma once

namespace KPS {

/// The base of every particle module: a switch that callers test, and the module's own plain settings in the
/// derived class. Each module's stored form begins with "enabled".
class ParticleSystemModule {
public:
    explicit ParticleSystemModule(bool on = false) : enabled(on) {}
    virtual ~ParticleSystemModule() = default;

    bool enabled = false;
};

/// A ratio of a time to a duration that stays finite when a setter stored a duration of 0 or less: such a system is
/// taken to be at its end.
inline float NormalizedTime(float time, float duration) {
    return duration > 0 ? time / duration : 1.0f;
}

/// A particle's normalised age, (start lifetime - remaining) / start lifetime; a particle born with no lifetime is at
/// the end of its life.
inline float NormalizedAge(float startLifetime, float lifetime) {
    return startLifetime > 0 ? (startLifetime - lifetime) / startLifetime : 1.0f;
}

}  // namespace KPS
