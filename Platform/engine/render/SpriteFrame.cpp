/*
 * Builds frames, which describe one picture within a texture, and derives their size in design
 * units and their rectangle in fractions of the texture.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    return texture ? createWithTexture(texture, Rect({}, texture->getContentSize())) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize, float scaleFactor) {
    SpriteFrame* frame = autoreleased(new SpriteFrame);
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    // Keeps the factor above zero, because getContentSize and Sprite::setRegion divide by it.
    frame->_scaleFactor = scaleFactor > 0 ? scaleFactor : 1;
    return frame;
}

Size SpriteFrame::getContentSize() const {
    return _originalSize / _scaleFactor;
}

// In a texture of 256 by 128, a rectangle at (64, 32) of 64 by 64 gives (0.25, 0.25) and a size of
// 0.25 by 0.5.
Rect SpriteFrame::getNormalizedRect() const {
    if (!_texture) return {0, 0, 1, 1};
    const Vec2 textureSize = _texture->getContentSize().toVec2();
    return {_rect.origin / textureSize, Size(_rect.size.toVec2() / textureSize)};
}

}  // namespace engine
