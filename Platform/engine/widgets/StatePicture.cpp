/*
 * Draws one part of a widget with the frame that suits the control's state. The owner stores
 * frames and then calls show(), since storing one does not change what is on screen.
 */
#include "engine/widgets/StatePicture.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

StatePicture* StatePicture::addTo(Node& widget) {
    auto* picture = engine::create<StatePicture>();
    // Hidden until show() finds a frame.
    picture->setVisible(false);
    widget.addProtectedChild(picture);
    return picture;
}

void StatePicture::setFrame(Control::State state, SpriteFrame* frame) {
    // A null stays in the map, and getFrame() passes over it as if it were absent.
    _frames[state] = frame;
}

SpriteFrame* StatePicture::getFrame(Control::State state) const {
    for (const auto candidate : {state, Control::State::Normal}) {
        if (const auto found = _frames.find(candidate); found != _frames.end() && found->second) return found->second;
    }
    return nullptr;
}

void StatePicture::show(Control::State state, Vec2 centre) {
    SpriteFrame* frame = getFrame(state);
    if (frame) setSpriteFrame(frame);
    setVisible(frame != nullptr);
    setPosition(centre);
}

void StatePicture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_shownFraction >= 1) return Sprite::draw(renderer, transform, flags);
    const Size& size = getContentSize();
    // A fraction of 0.25 on a width of 200 leaves the left 50 units visible, without squeezing the
    // picture.
    renderer->pushScissorGroup(getGlobalZOrder(), Rect(0, 0, size.width * _shownFraction, size.height), transform);
    Sprite::draw(renderer, transform, flags);
    renderer->popGroup();
}

}  // namespace engine
