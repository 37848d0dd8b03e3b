/*
 * Turns a sprite frame's pixel measures into the corner texture coordinates and centre-relative
 * extents that a particle quad is built from.
 */
#include "particles/render/ParticleQuadVertexInfo.h"

#include "engine/render/Texture.h"

namespace KPS {

KPS_PARTICLEQUAD_VERTEX_INFO KPS_PARTICLEQUAD_VERTEX_INFO::Create(const engine::Texture* texture,
                                                                  const engine::Rect& rect, bool rotated,
                                                                  const engine::Vec2& offset,
                                                                  const engine::Size& untrimmedSize) {
    const float w = rect.size.width;
    const float h = rect.size.height;
    const float textureW = texture != nullptr ? static_cast<float>(texture->getPixelsWide()) : w;
    const float textureH = texture != nullptr ? static_cast<float>(texture->getPixelsHigh()) : h;
    // The rectangle's size is that of the upright picture, so a turned one covers h by w pixels in
    // the texture.
    const float drawnW = rotated ? h : w;
    const float drawnH = rotated ? w : h;
    const float left = rect.origin.x / textureW;
    const float right = left + drawnW / textureW;
    const float top = rect.origin.y / textureH;
    const float bottom = top + drawnH / textureH;

    KPS_PARTICLEQUAD_VERTEX_INFO info;
    if (rotated) {
        // The upright picture's top edge lies along the right side of the stored area, so both top
        // corners take `right`.
        info.texCoords[0] = {left, top};
        info.texCoords[1] = {left, bottom};
        info.texCoords[2] = {right, top};
        info.texCoords[3] = {right, bottom};
    } else {
        info.texCoords[0] = {left, bottom};
        info.texCoords[1] = {right, bottom};
        info.texCoords[2] = {left, top};
        info.texCoords[3] = {right, top};
    }
    const float perWidth = 2 / untrimmedSize.width;
    const float perHeight = 2 / untrimmedSize.height;
    const float aspect = untrimmedSize.height / untrimmedSize.width;
    // A 32 pixel wide picture in a 64 pixel frame, offset by 8, gives (16 - 8) / 32 = 0.25 to the
    // left and 0.75 to the right.
    info.extents[0] = static_cast<float>((0.5 * w - offset.x) * perWidth);
    info.extents[1] = static_cast<float>((0.5 * w + offset.x) * perWidth);
    // The aspect cancels the untrimmed height, leaving units of half the width on both axes. An
    // untrimmed 64 by 128 frame gets 2 up and down.
    info.extents[2] = static_cast<float>((0.5 * h - offset.y) * double(perHeight) * aspect);
    info.extents[3] = static_cast<float>((0.5 * h + offset.y) * double(perHeight) * aspect);
    return info;
}

}  // namespace KPS
