#pragma once

#include "engine/core/EngineConfig.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

/// Makes `Emitter`, a kind of ParticleSystem, draw a textured quad for each particle. `Self` is the class that results.
template <typename Self, typename Emitter>
class QuadEmitter : public Emitter {
public:
    using NameSet = SpriteFrameCache::NameSet;

    /// Each gives null when the emitter cannot be made.
    static Self* create() { return engine::create<Self>(); }
    static Self* create(const std::string& plist) {
        return make([&](Self& self) { return self.initWithFile(plist); });
    }
    static Self* create(const ValueMap& dictionary) {
        return make([&](Self& self) { return self.initWithDictionary(dictionary); });
    }
    static Self* createWithTotalParticles(int count) {
        return make([&](Self& self) { return self.initWithTotalParticles(count); });
    }

    QuadEmitter() { QuadEmitter::setTexture(nullptr); }

    void setTexture(Texture* texture) override {
        const Size size = texture ? texture->getContentSize() : Size(1, 1);
        QuadEmitter::setTextureWithRect(texture, Rect({}, size), false, {}, size);
    }
    void setTextureWithRect(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                            const Size& originalSize) override {
        if (texture != this->getTexture()) Emitter::setTexture(texture);
        _quads.initTexCoordsWithRect(texture, rect, rotated, offset, originalSize);
    }

    /// Makes room as needed, and restarts the emitter. The quads are drawn per particle from the frame in use, so a
    /// larger cap keeps that frame, where setting the whole texture again would show the whole sheet in each particle
    /// of an emitter that draws one frame of it; a cap that cannot be allocated keeps the old cap and storage.
    void setTotalParticles(int count) override {
        if (count > this->_particles.getCapacity() && !this->_particles.init(count)) return;
        Emitter::setTotalParticles(count);
        if (!EngineConfig::isSceneParticleUseEmitrate()) this->params().emissionRate = count / this->params().life.x;
        this->resetSystem();
    }

    /// Notes which frame the picture is, if `enabled`, so that it can be found again in a merged atlas.
    void setParticlyKeyInfo(bool enabled, std::string key, NameSet atlases) {
        _key = {enabled, std::move(key), std::move(atlases)};
    }
    void resetTextureByKeyInfo(const NameSet& atlases) {
        if (_key.enabled) this->setDisplayFrame(findKeyFrame(atlases));
    }
    bool useMergedAtlases(const std::set<std::string>& atlases) override {
        const BlendFunc blendFunc = this->getBlendFunc();
        resetTextureByKeyInfo({atlases.begin(), atlases.end()});
        this->setBlendFunc(blendFunc);
        return true;
    }

    std::span<const Quad> getQuads() const { return _quads.get(); }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t) override {
        _quads.draw(*this, *renderer, transform);
    }

protected:
    struct KeyInfo {
        bool enabled = false;
        std::string name;
        NameSet atlases;
    };

    /// Multiplies the colours of all particles.
    virtual Color4B getTint() const { return Color4B(Color3B::kWhite); }
    virtual SpriteFrame* findKeyFrame(const NameSet& atlases) const {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(_key.name, atlases);
    }
    void updateParticleQuads() override { _quads.update(*this, this->getOrigin(), getTint()); }

    KeyInfo _key;

private:
    template <typename Init>
    static Self* make(Init init) {
        Self* self = autoreleased(new Self);
        return init(*self) ? self : nullptr;
    }

    ParticleQuads _quads;
};

}  // namespace engine
