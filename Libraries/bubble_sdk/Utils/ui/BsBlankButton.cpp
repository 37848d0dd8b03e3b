/*
 * Turns touches within the node's box into two callbacks, one when the touch begins and one when
 * it ends.
 */
#include "bubble_sdk/Utils/ui/BsBlankButton.h"

#include "engine/render/LayerColor.h"
#include "engine/scene/Touch.h"

using namespace engine;

bool BsBlankButton::init(const Size& size) {
    setContentSize(size);
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return _onBgTouchBegan(touch); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) { _onBgTouchEnded(touch); };
    addInputListener(_listener);
    return true;
}

void BsBlankButton::showDebug() {
    addChild(LayerColor::create(Color4B(Color3B::kRed), getContentSize().width, getContentSize().height));
}

bool BsBlankButton::_onBgTouchBegan(Touch* touch) {
    // A refused touch is not claimed, so its end is not reported here.
    if (!_enabled || !_isTouchInside(touch)) return false;
    // Called through a copy, so that the callback may replace itself while it runs.
    if (const auto callback = touchBeganCallback) callback(this);
    return true;
}

void BsBlankButton::_onBgTouchEnded(Touch* touch) {
    // A finger lifted outside the box is still reported, with false.
    if (const auto callback = touchEndedCallback) callback(this, _isTouchInside(touch));
}

bool BsBlankButton::_isTouchInside(const Touch* touch) const {
    return getBoundingBox().contains(touch->getLocation());
}
