/*
 * Two stacked pictures, a background and a cross, follow the control's look, and the cross is
 * hidden while the box is not selected. A touch that ends inside flips the selection and then
 * tells the listener. The loaders only fill the pictures for single states; which one shows is
 * decided in needsLayout().
 */
#include "engine/widgets/CheckBox.h"

#include "engine/widgets/StatePicture.h"

namespace engine {

CheckBox* CheckBox::create() {
    return engine::create<CheckBox>();
}

bool CheckBox::init() {
    // needsLayout() dereferences both pictures, so they are made before the base class is
    // initialised.
    _background = StatePicture::addTo(*this);
    _cross = StatePicture::addTo(*this);
    return Widget::init();
}

void CheckBox::needsLayout() {
    const Vec2 centre = getContentSize().toVec2() / 2.0f;
    _background->show(getLook(), centre);
    _cross->show(getLook(), centre);
    // Hiding comes after show(), so that it has the last word on visibility.
    if (!isSelected()) _cross->setVisible(false);
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    if (!isEnabled() || !isTouchInside(touch)) return;
    setSelected(!isSelected());
    // The listener is called through a copy, because it may replace itself with addEventListener()
    // while it runs. It already sees the new selection.
    if (const Listener listener = _listener) listener(this, isSelected() ? EventType::Selected : EventType::Unselected);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    loadPicture(*_background, State::Normal, name, type);
    // Only the normal background can set the size of the box; the other pictures leave it alone.
    adoptPictureSize(_background->getFrame(State::Normal));
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
    loadPicture(*_background, State::Highlighted, name, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type) {
    loadPicture(*_background, State::Disabled, name, type);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    loadPicture(*_cross, State::Normal, name, type);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type) {
    loadPicture(*_cross, State::Disabled, name, type);
}

}  // namespace engine
