#pragma once

#include <functional>

#include "engine/particles/ParticleSystem.h"

/// The emitter of scene files. Beyond the engine's: hiding it always stops it and showing it restarts it, one factor
/// scales the caps of all of them, and it can tell when it leaves the stage.
class QVNParticleSystem : public engine::ParticleSystem {
public:
    using ExitCallback = std::function<void(const std::string& plist, QVNParticleSystem* emitter)>;
    using List = std::vector<engine::RefPtr<QVNParticleSystem>>;

    /// These make emitters that are not drawn; see QVNParticleSystemQuad.
    static QVNParticleSystem* create(const std::string& plist);
    static QVNParticleSystem* createWithTotalParticles(int count);

    /// Those that are on stage.
    static const List& getAllQVNParticleSystems() { return onStage(); }
    static void setTotalParticleCountFactor(float factor) { _totalParticleCountFactor = factor; }

    /// Only an emitter that was made from a property list calls it.
    void setCbOnExit(ExitCallback callback) { _exitCallback = std::move(callback); }
    /// Neither stops nor restarts it.
    void setVisibleOnly(bool visible) { Node::setVisible(visible); }

    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;

protected:
    float getCountFactor() const override { return _totalParticleCountFactor; }

private:
    static List& onStage();

    static inline float _totalParticleCountFactor = 1;
    ExitCallback _exitCallback;
};
