#pragma once

#include "engine/core/Value.h"
#include "engine/particles/ParticleData.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

/// An emitter of point particles, which fly under gravity or circle it. It runs while on stage, and draws nothing;
/// ParticleSystemQuad does.
class ParticleSystem : public Node, public TextureProtocol {
public:
    static constexpr int kDefaultTotalParticles = 150;

    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int count);
    /// From a particle property list.
    bool initWithFile(const std::string& plist);
    /// The picture is looked for in `dirname`, which is empty or ends in "/".
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = {});
    /// As it was given to initWithFile.
    const std::string& getPlistName() const { return _plistName; }
    /// Whether a property list's source position places the node, as it does at first, or the source within it.
    void setSourcePositionCompatible(bool compatible) { _sourcePositionCompatible = compatible; }

    /// May be changed at any time.
    ParticleParams& params() { return _params; }
    const ParticleParams& params() const { return _params; }
    const Vec2& getGravity() const { return _params.gravity; }
    void setGravity(const Vec2& gravity) { _params.gravity = gravity; }
    float getSpeed() const { return _params.speed.x; }
    void setSpeed(float value) { _params.speed.x = value; }
    float getSpeedVar() const { return _params.speed.y; }
    void setSpeedVar(float value) { _params.speed.y = value; }
    float getTangentialAccel() const { return _params.tangentialAccel.x; }
    void setTangentialAccel(float value) { _params.tangentialAccel.x = value; }
    float getTangentialAccelVar() const { return _params.tangentialAccel.y; }
    void setTangentialAccelVar(float value) { _params.tangentialAccel.y = value; }
    float getRadialAccel() const { return _params.radialAccel.x; }
    void setRadialAccel(float value) { _params.radialAccel.x = value; }
    float getRadialAccelVar() const { return _params.radialAccel.y; }
    void setRadialAccelVar(float value) { _params.radialAccel.y = value; }
    float getStartRadius() const { return _params.startRadius.x; }
    void setStartRadius(float value) { _params.startRadius.x = value; }
    float getStartRadiusVar() const { return _params.startRadius.y; }
    void setStartRadiusVar(float value) { _params.startRadius.y = value; }
    float getEndRadius() const { return _params.endRadius.x; }
    void setEndRadius(float value) { _params.endRadius.x = value; }
    float getEndRadiusVar() const { return _params.endRadius.y; }
    void setEndRadiusVar(float value) { _params.endRadius.y = value; }
    float getRotatePerSecond() const { return _params.rotatePerSecond.x; }
    void setRotatePerSecond(float value) { _params.rotatePerSecond.x = value; }
    float getRotatePerSecondVar() const { return _params.rotatePerSecond.y; }
    void setRotatePerSecondVar(float value) { _params.rotatePerSecond.y = value; }
    bool getRotationIsDir() const { return _params.rotationIsDir; }
    void setRotationIsDir(bool follows) { _params.rotationIsDir = follows; }

    int getTotalParticles() const { return _totalParticles; }
    /// Here it only sets the cap; no more are ever emitted than there is room for.
    virtual void setTotalParticles(int count) { _totalParticles = count; }
    int getParticleCount() const { return _particles.getCount(); }
    bool isFull() const { return getParticleCount() == _totalParticles; }
    const ParticleData& getParticles() const { return _particles; }
    void addParticles(int count);

    /// Emits from the beginning; the living particles go in the next update.
    void resetSystem();
    /// The living particles live on.
    void stopSystem();
    void start() { resetSystem(); }
    void stop() { stopSystem(); }
    bool isActive() const { return _active; }
    void pauseEmissions() { _emissionsPaused = true; }
    void resumeEmissions() { _emissionsPaused = false; }
    bool isPaused() const { return _emissionsPaused; }
    /// Makes the next update emit the square of the emission rate, as far as there is room.
    void setEmitFirstFrameEnabled(bool enabled);
    /// Whether it leaves its parent when its last particle dies.
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

    void setTexture(Texture* texture) override;
    Texture* getTexture() const override { return _texture; }
    /// The measures are those of a SpriteFrame.
    virtual void setTextureWithRect(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize);
    /// A null frame changes nothing.
    void setDisplayFrame(const SpriteFrame* frame);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return _blendFunc == BlendFunc::kAdditive; }
    void setOpacityModifyRGB(bool premultiply) override { _opacityModifyRGB = premultiply; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void updateWithNoTime() { update(0); }
    void setVisible(bool visible) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    /// Scales the cap.
    virtual float getCountFactor() const { return 1; }
    /// Follows each step of the particles.
    virtual void updateParticleQuads() {}
    /// Where the emitter is, in the space in which its particles stay behind.
    Vec2 getOrigin() const;

    ParticleData _particles;

private:
    struct Look {
        ParticleParams::Colors colors;
        BlendFunc blendFunc;
    };

    bool loadTexture(const ValueMap& dictionary, const std::string& dirname);
    void updateBlendFunc();
    void emitFor(float dt);

    ParticleParams _params;
    std::string _plistName;
    int _totalParticles = 0;
    /// Seconds of emission that are owed.
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _emissionsPaused = false;
    bool _autoRemove = false;
    /// The file's source position moves the node instead of the emitter origin.
    bool _sourcePositionCompatible = true;

    RefPtr<Texture> _texture;
    BlendFunc _blendFunc;
    bool _opacityModifyRGB = false;
    /// As it was before the parent's opacity first dimmed it.
    std::optional<Look> _ownLook;
};

}  // namespace engine
