#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderCommand.h"

namespace engine {

/// The quads of an emitter's particles. A particle's size is that of the untrimmed picture.
class ParticleQuads {
public:
    /// The measures are those of a SpriteFrame.
    void initTexCoordsWithRect(const Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    /// `origin` is where the emitter is now, as particles note it at their birth.
    void update(const ParticleSystem& emitter, Vec2 origin, Color4B tint);
    void draw(const ParticleSystem& emitter, Renderer& renderer, const Mat4& transform);

    std::span<const Quad> get() const { return _quads; }

private:
    /// The quad of a particle of size 1 at the origin.
    Quad _unit{};
    std::vector<Quad> _quads;
    QuadCommand _command;
};

}  // namespace engine
