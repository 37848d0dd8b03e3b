/*
 * Lays a button over the loaded scene and forwards to it what the scene is asked for.
 */
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"

void QCoreBtnScale::onNodeLoaded(engine::Node*, sandove::NodeLoader*) {
    constexpr float kPressedScale = 0.95f;
    _button = engine::create<QCoreButton>();
    addChild(_button);
    _button->setScaleRatio(kPressedScale);
    // The zoom goes to the whole scene, since the button itself shows nothing.
    _button->setScaleTarget(this);
    _button->setContentSize(getContentSize());
    // A 100 x 40 scene gives (50, 20), its middle.
    _button->setPosition(getContentSize().toVec2() / 2.0f);
}

void QCoreBtnScale::resetButton() {
    if (_button) _button->resetButton();
}

void QCoreBtnScale::setClickCallBack(const ClickCallback& callback) {
    if (_button) _button->setClickCallBack(callback);
}

void QCoreBtnScale::setEnabled(bool enabled) {
    if (_button) _button->setEnabled(enabled);
}
