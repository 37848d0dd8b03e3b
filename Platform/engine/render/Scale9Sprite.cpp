/*
 * Cuts a picture into three slices along each axis, so that the outer ones keep their size and the
 * middle one takes up the rest. The inset setters store distances and mark the quads dirty;
 * sliceAxis, an override of a Sprite hook, turns them into slices. A size that was set from
 * outside survives a change of frame.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    return engine::create<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    if (file.empty()) return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(file)));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Scale9Sprite* sprite = create();
    return sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The base call ends in the virtual setContentSize, which would record the frame's own size as
    // a chosen one, so the flag is put back as well as the size.
    const bool sizeChosen = _sizeChosen;
    const Size size = getContentSize();
    Sprite::setSpriteFrame(frame);
    if (sizeChosen) setContentSize(size);
    _sizeChosen = sizeChosen;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Sprite::setContentSize(size);
    _sizeChosen = size != Size();
}

void Scale9Sprite::setCapInsets(const Rect& middle) {
    const Size original = getOriginalSize();
    const bool thirds = middle == Rect();
    // `middle` counts y down from the top: with a height of 30, a middle from 5 to 20 gives a
    // bottom inset of 10 and a top inset of 5.
    _lowInsets = thirds ? Vec2() : Vec2(middle.minX(), original.height - middle.maxY());
    _highInsets = thirds ? Vec2() : Vec2(original.width - middle.maxX(), middle.minY());
    invalidateQuads();
}

void Scale9Sprite::setInset(float& inset, float value) {
    inset = value;
    invalidateQuads();
}

void Scale9Sprite::sliceAxis(int axis, float length, Slices& slices) const {
    const float source = getUntrimmedSize()[axis];
    const float scale = getScaleFactor();
    const bool thirds = _lowInsets == Vec2() && _highInsets == Vec2();
    const float low = thirds ? source / 3 : glm::clamp(_lowInsets[axis] * scale, 0.0f, source);
    const float high = thirds ? source / 3 : glm::clamp(_highInsets[axis] * scale, 0.0f, source - low);

    // Caps that do not fit shrink together.
    const float unitsPerPixel = low + high > length * scale && low + high > 0 ? length / (low + high) : 1 / scale;
    // With caps of 20 pixels each at 2 pixels per unit, a length of 100 leaves 10 to 90 for the
    // middle. A length of 10 gives 0.25 units per pixel, and the caps meet at 5.
    const float middleFrom = low * unitsPerPixel;
    const float middleTo = std::max(middleFrom, length - high * unitsPerPixel);
    slices.push_back({0, low, 0, middleFrom});
    slices.push_back({low, std::max(low, source - high), middleFrom, middleTo});
    slices.push_back({source - high, source, middleTo, length});
}

}  // namespace engine
