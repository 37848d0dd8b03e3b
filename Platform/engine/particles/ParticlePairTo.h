/*
 * Animates one Vec2 of an emitter's parameters through a pointer to member, which read and apply
 * follow on the node they are given. The pair travels in the x and y of PropertyAction's Vec3,
 * with z left at 0.
 */
#pragma once

#include "engine/actions/PropertyActions.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

/// Takes one pair of an emitter's parameters to a value. It leaves a node that is no `Emitter` alone.
template <typename Emitter>
class ParticlePairTo final : public PropertyAction {
public:
    ParticlePairTo(float duration, ParticleParams::Pair pair, Vec2 value)
        : PropertyAction(duration, Vec3(value, 0)), _pair(pair) {}
    static ParticlePairTo* create(float duration, ParticleParams::Pair pair, Vec2 value) {
        return autoreleased(new ParticlePairTo(duration, pair, value));
    }
    // `pair` must not be null, which is what findPair returns for an unknown name.
    static void apply(Node* node, ParticleParams::Pair pair, Vec2 value) {
        if (auto* emitter = dynamic_cast<Emitter*>(node)) emitter->params().*pair = value;
    }

    ParticlePairTo* clone() const override { return create(_duration, _pair, _argument); }

private:
    Vec3 read() const override {
        const auto* emitter = dynamic_cast<const Emitter*>(_target);
        return emitter ? Vec3(emitter->params().*_pair, 0) : Vec3(0);
    }
    void write(const Vec3& value) override { apply(_target, _pair, value); }

    ParticleParams::Pair _pair;
};

}  // namespace engine
