/*
 * Listens to its own touch-up event while on stage, passes one click per reset to the callback,
 * and sends the press zoom to another node.
 */
#include "bubble_sdk/Utils/ui/QCoreButton.h"

#include <utility>

namespace {

constexpr auto kOnClick = static_cast<engine::Control::Handler>(&QCoreButton::onButtonClick);

}  // namespace

void QCoreButton::onButtonClick(engine::Ref* sender, EventType event) {
    if (!std::exchange(_clickable, false)) return;
    if (const ClickCallback callback = _clickCallback) callback(sender, event);
}

void QCoreButton::onEnter() {
    ControlButton::onEnter();
    // Starts at full size, even if a press was cut short; another scale set before is lost.
    if (_scaleTarget) _scaleTarget->setScale(1);
    addTargetWithActionForControlEvents(this, kOnClick, EventType::TouchUpInside);
}

void QCoreButton::onExit() {
    ControlButton::onExit();
    removeTargetWithActionForControlEvents(this, kOnClick, EventType::TouchUpInside);
}

void QCoreButton::setHighlighted(bool highlighted) {
    // Past the push button's own version, which would zoom this node instead.
    Control::setHighlighted(highlighted);
    if (_scaleTarget) zoom(_scaleTarget.get());
}
