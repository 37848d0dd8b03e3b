/*
 * Turns an emitter's particles into textured quads for the renderer. initTexCoordsWithRect builds
 * the quad of a particle of size 1; update copies it for each living particle, then scales, turns,
 * places and colours the copy; draw hands over what the last update left. New texture coordinates
 * therefore show only after the next update.
 */
#include "engine/particles/ParticleQuads.h"

#include "engine/render/Renderer.h"

namespace engine {

namespace {

using Data = ParticleData;

// Premultiplying scales the colours by the particle's alpha; the tint's opacity scales all four
// channels. Red 1 with alpha 0.5 and an opaque white tint gives 127.
Color4B colorOf(const Data& data, int i, Color4B tint, bool premultiply) {
    const float alpha = data[Data::kAlpha][i];
    const auto byte = [&](float value) {
        return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, tint.a * value)));
    };
    const auto channel = [&](int column, uint8_t component) {
        return byte(data[column][i] * (premultiply ? alpha : 1) * component / 255);
    };
    return {channel(Data::kRed, tint.r), channel(Data::kGreen, tint.g), channel(Data::kBlue, tint.b), byte(alpha)};
}

}  // namespace

void ParticleQuads::initTexCoordsWithRect(const Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize) {
    const Vec2 size = rect.size.toVec2();
    const Vec2 textureSize = texture ? texture->getContentSize().toVec2() : size;
    const auto corner = [&](float x, float y) {
        // A rotated frame lies a quarter turn clockwise in the texture, so its width runs down the
        // rows. Otherwise only y is flipped, as rows run downwards.
        const Vec2 texel = rect.origin + (rotated ? Vec2(y * size.y, x * size.x) : Vec2(x, 1 - y) * size);
        // A 40 by 20 part of an 80 by 40 picture, with no offset, spans -0.25 to 0.25 both ways.
        const Vec2 position = (offset + (Vec2(x, y) - 0.5f) * size) / originalSize.toVec2();
        return Vertex{Vec3(position, 0), {}, texel / textureSize};
    };
    _unit = {corner(0, 1), corner(0, 0), corner(1, 1), corner(1, 0)};
}

void ParticleQuads::update(const ParticleSystem& emitter, Vec2 origin, Color4B tint) {
    const Data& data = emitter.getParticles();
    _quads.reserve(data.getCapacity());
    // Starts again from the unit quad, because the loop below changes positions in place.
    _quads.assign(data.getCount(), _unit);
    if (_quads.empty()) return;

    // Turns how far the emitter has moved since a particle's birth into the emitter's own space.
    glm::mat2 toNode(1);
    const auto type = emitter.params().positionType;
    if (type == ParticleParams::PositionType::Free) toNode = glm::mat2(emitter.getWorldToNodeTransform());
    if (type == ParticleParams::PositionType::Grouped) toNode = glm::mat2(0);

    for (int i = 0; i < data.getCount(); ++i) {
        const Vec2 moved = origin - Vec2(data[Data::kStartPosX][i], data[Data::kStartPosY][i]);
        // When a Relative emitter has moved 10 to the right, the particle is drawn 10 further left
        // in the emitter's space, and so stays where it was.
        const Vec2 centre = Vec2(data[Data::kPosX][i], data[Data::kPosY][i]) - toNode * moved;
        const Vec2 right = rotated(Vec2(data[Data::kSize][i], 0), -glm::radians(data[Data::kRotation][i]));
        const glm::mat2 shape(right, Vec2(-right.y, right.x));
        Quad& quad = _quads[i];
        for (Vertex* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            vertex->position = Vec3(centre + shape * Vec2(vertex->position), 0);
        }
        quad.setColor(colorOf(data, i, tint, emitter.isOpacityModifyRGB()));
    }
}

void ParticleQuads::draw(const ParticleSystem& emitter, Renderer& renderer, const Mat4& transform) {
    if (emitter.getParticleCount() == 0 || _quads.empty()) return;
    _command.init(emitter.getGlobalZOrder(), emitter.getTexture(), emitter.getProgramState(), emitter.getBlendFunc(),
                  _quads, transform);
    renderer.addCommand(&_command);
}

}  // namespace engine
