/*
 * Keeps a menu item's one picture in step with the item's state. Each change of frame, enabling or
 * selection ends in onStateChanged(), which picks the look and shows it in the middle of the item.
 */
#include "engine/widgets/MenuItemImage.h"

#include "engine/render/SpriteFrame.h"
#include "engine/widgets/StatePicture.h"

namespace engine {

bool MenuItemImage::init() {
    _picture = StatePicture::addTo(*this);
    return MenuItem::init();
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // The size comes first, because setFrame() centres the picture by it.
    if (frame) setContentSize(frame->getContentSize());
    setFrame(Control::State::Normal, frame);
}

void MenuItemImage::setFrame(Control::State state, SpriteFrame* frame) {
    _picture->setFrame(state, frame);
    onStateChanged();
}

SpriteFrame* MenuItemImage::getSpriteFrame() const {
    return _picture->getFrame(getLook());
}

Control::State MenuItemImage::getLook() const {
    // Disabled outranks selected.
    if (!isEnabled()) return Control::State::Disabled;
    return isSelected() ? Control::State::Highlighted : Control::State::Normal;
}

void MenuItemImage::onStateChanged() {
    _picture->show(getLook(), getContentSize().toVec2() / 2.0f);
}

}  // namespace engine
