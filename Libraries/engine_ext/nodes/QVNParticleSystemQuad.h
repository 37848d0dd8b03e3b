#pragma once

#include "engine/particles/QuadEmitter.h"
#include "engine_ext/nodes/QVNParticleSystem.h"

/// The drawn form of QVNParticleSystem. The node's displayed colour and opacity tint its particles.
class QVNParticleSystemQuad : public engine::QuadEmitter<QVNParticleSystemQuad, QVNParticleSystem> {
public:
    std::string getDescription() const {
        return "<QVNParticleSystemQuad | Tag = " + std::to_string(getTag()) +
               ", Total Particles = " + std::to_string(getTotalParticles()) + ">";
    }

protected:
    engine::Color4B getTint() const override { return engine::Color4B(getDisplayedColor(), getDisplayedOpacity()); }
};
