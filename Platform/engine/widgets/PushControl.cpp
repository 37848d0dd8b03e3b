/*
 * Follows one press from touch-down to lift or cancel and reports it as control events. The
 * highlight doubles as the memory of whether the finger was inside at the last move, so entering
 * and leaving are told apart by comparing it with the present position. Every change of highlight
 * passes through setHighlighted(), which also starts the zoom.
 */
#include "engine/widgets/PushControl.h"

#include "engine/actions/PropertyActions.h"
#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Touch.h"

namespace engine {
namespace {

constexpr float kZoomSeconds = 0.05f;

}  // namespace

bool PushControl::init() {
    if (!Control::init()) return false;
    setOpacityModifyRGB(true);
    return true;
}

void PushControl::onEnter() {
    Control::onEnter();
    // A button that left the stage under the finger never heard it lift.
    if (!_pushed || InputDispatcher::getInstance()->isTouchDown(_touchId)) return;
    _pushed = false;
    setHighlighted(false);
}

bool PushControl::onTouchBegan(Touch* touch, Event*) {
    if (!acceptsTouch(touch)) return false;
    _pushed = true;
    // Kept so that onEnter() can ask whether this same finger is still down.
    _touchId = touch->getID();
    setHighlighted(true);
    send(EventType::TouchDown);
    return true;
}

void PushControl::onTouchMoved(Touch* touch, Event*) {
    // The control may be disabled or selected in the middle of a press; the highlight then goes
    // and no drag events are sent.
    if (!isEnabled() || !_pushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool strayed = hasStrayed(touch);
    const bool inside = !strayed && isTouchInside(touch);
    const bool wasInside = isHighlighted();
    if (inside != wasInside) setHighlighted(inside);

    if (inside) {
        send(wasInside ? EventType::DragInside : EventType::DragEnter);
    } else {
        // A strayed finger sends DragExit on every move, even when it was already outside.
        send(wasInside || strayed ? EventType::DragExit : EventType::DragOutside);
    }
}

void PushControl::onTouchEnded(Touch* touch, Event*) {
    // Cleared before the event goes out, so that handlers already find the control released.
    _pushed = false;
    setHighlighted(false);
    send(!hasStrayed(touch) && isTouchInside(touch) ? EventType::TouchUpInside : EventType::TouchUpOutside);
}

void PushControl::onTouchCancelled(Touch*, Event*) {
    _pushed = false;
    setHighlighted(false);
    send(EventType::TouchCancel);
}

void PushControl::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    zoom(this);
}

void PushControl::setPreferredSize(const Size& size) {
    _preferredSize = size;
    setContentSize(size);
    needsLayout();
}

void PushControl::zoom(Node* target) const {
    // Stopped even when zooming is switched off, so that a zoom already running does not go on.
    target->stopActionByTag(kZoomActionTag);
    if (!_zoomOnTouchDown) return;
    const bool pressed = isHighlighted() && isEnabled() && !isSelected();
    Action* action = ScaleTo::create(kZoomSeconds, pressed ? _scaleRatio : 1.0f);
    action->setTag(kZoomActionTag);
    target->runAction(action);
}

void PushControl::send(EventType event) {
    willSend(event);
    sendActionsForControlEvents(event);
}

}  // namespace engine
