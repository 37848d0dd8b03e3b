/*
 * Maps parameter names to pointers to members, so that a caller can pick a field by text and use
 * it on any ParticleParams.
 */
#include "engine/particles/ParticleParams.h"

namespace engine {

// Names must match exactly, case included. sourcePosition is not in the table, so it gives null
// like an unknown name.
ParticleParams::Pair ParticleParams::findPair(std::string_view name) {
    static constexpr std::pair<std::string_view, Pair> kPairs[] = {
        {"posVar", &ParticleParams::posVar},
        {"gravity", &ParticleParams::gravity},
        {"speed", &ParticleParams::speed},
        {"life", &ParticleParams::life},
        {"startSize", &ParticleParams::startSize},
        {"endSize", &ParticleParams::endSize},
        {"startSpin", &ParticleParams::startSpin},
        {"endSpin", &ParticleParams::endSpin},
        {"angle", &ParticleParams::angle},
        {"tangentialAccel", &ParticleParams::tangentialAccel},
        {"radialAccel", &ParticleParams::radialAccel},
        {"startRadius", &ParticleParams::startRadius},
        {"endRadius", &ParticleParams::endRadius},
        {"rotatePerSecond", &ParticleParams::rotatePerSecond},
    };
    for (const auto& [known, pair] : kPairs) {
        if (known == name) return pair;
    }
    return nullptr;
}

}  // namespace engine
