#include "engine/widgets/Widget.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Touch.h"
#include "engine/widgets/StatePicture.h"

namespace engine {

bool Widget::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return Control::init();
}

void Widget::setContentSize(const Size& size) {
    Control::setContentSize(_usesPictureSize && _pictureSize ? *_pictureSize : size);
    needsLayout();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    needsLayout();
}

void Widget::onEnter() {
    Control::onEnter();
    // A widget that left the stage under the finger never heard it lift.
    if (isHighlighted() && !InputDispatcher::getInstance()->isTouchDown(_touchId)) setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!acceptsTouch(touch)) return false;
    _touchId = touch->getID();
    setHighlighted(true);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    setHighlighted(isTouchInside(touch));
}

void Widget::onTouchEnded(Touch*, Event*) {
    setHighlighted(false);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    setHighlighted(false);
}

SpriteFrame* Widget::findFrame(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::SpriteFrame) return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(name));
}

void Widget::loadPicture(StatePicture& picture, State state, const std::string& name, TextureResType type) {
    picture.setFrame(state, findFrame(name, type));
    needsLayout();
}

Control::State Widget::getLook() const {
    return _bright ? getState() : State::Disabled;
}

void Widget::adoptPictureSize(const SpriteFrame* frame) {
    _pictureSize = frame ? std::optional(frame->getContentSize()) : std::nullopt;
    setContentSize(getContentSize());
}

}  // namespace engine
