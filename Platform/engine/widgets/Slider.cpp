/*
 * Maps a finger's position along a bar to a whole percentage and reports the touch to one
 * listener. A touch that the base class accepts sends BallDown before the ball jumps to the
 * finger, and moves go on through follow(). Every change of value passes through setPercent(),
 * which lays out the strips and the ball again.
 */
#include "engine/widgets/Slider.h"

#include <algorithm>

#include "engine/scene/Touch.h"
#include "engine/widgets/StatePicture.h"

namespace engine {
namespace {

constexpr int kFull = 100;

}  // namespace

Slider* Slider::create() {
    return engine::create<Slider>();
}

bool Slider::init() {
    // The three pictures are made before the base init, because needsLayout() uses them all.
    _bar = StatePicture::addTo(*this);
    _progress = StatePicture::addTo(*this);
    _ball = StatePicture::addTo(*this);
    return Widget::init();
}

void Slider::needsLayout() {
    const Size& size = getContentSize();
    const float fraction = static_cast<float>(_percent) / kFull;
    for (StatePicture* strip : {_bar, _progress}) {
        strip->show(State::Normal, size.toVec2() / 2.0f);
        strip->setContentSize(size);
    }
    _progress->setShownFraction(fraction);
    // At 30 percent and a width of 200, the ball's centre is at 60, where the progress strip is
    // cut off too.
    _ball->show(getLook(), {size.width * fraction, size.height / 2});
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    loadPicture(*_bar, State::Normal, name, type);
    adoptPictureSize(_bar->getFrame(State::Normal));
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    loadPicture(*_progress, State::Normal, name, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    loadPicture(*_ball, State::Normal, name, type);
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType type) {
    loadPicture(*_ball, State::Highlighted, name, type);
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType type) {
    loadPicture(*_ball, State::Disabled, name, type);
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, kFull);
    needsLayout();
}

bool Slider::isTouchInside(const Touch* touch) const {
    // At either end the ball may hang over the edge of the bar, so its own box counts as well.
    return Widget::isTouchInside(touch) || _ball->getBoundingBox().contains(convertToNodeSpace(touch->getLocation()));
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    notify(EventType::BallDown);
    follow(touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    follow(touch);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    notify(EventType::BallUp);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    notify(EventType::BallCancel);
}

void Slider::follow(const Touch* touch) {
    const float width = getContentSize().width;
    // Without a width there is no fraction to work out.
    if (width <= 0) return;
    const float fraction = std::clamp(convertToNodeSpace(touch->getLocation()).x / width, 0.0f, 1.0f);
    const int before = _percent;
    // Rounded to the nearest percent: x = 75 on a width of 200 gives 37.5, which becomes 38.
    setPercent(static_cast<int>(std::lround(fraction * kFull)));
    // Moves too small to change the whole number stay silent.
    if (_percent != before) notify(EventType::PercentageChanged);
}

void Slider::notify(EventType event) {
    // Copied, since the listener may replace itself while it runs.
    if (const Listener listener = _listener) listener(this, event);
}

}  // namespace engine
