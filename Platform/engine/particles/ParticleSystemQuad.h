#pragma once

#include "engine/particles/QuadEmitter.h"

namespace engine {

/// The engine's drawn emitter. Its particles ignore the node's colour and opacity.
class ParticleSystemQuad : public QuadEmitter<ParticleSystemQuad, ParticleSystem> {
protected:
    /// Falls back to the atlases that were noted with the key.
    SpriteFrame* findKeyFrame(const NameSet& atlases) const override {
        SpriteFrame* frame = QuadEmitter::findKeyFrame(atlases);
        return frame ? frame : QuadEmitter::findKeyFrame(_key.atlases);
    }
};

}  // namespace engine
