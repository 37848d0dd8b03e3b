/*
 * Turns a pointer node towards one of six grid steps, either while the player aims or when a shot
 * strikes. Both ways go through handleAim and _turnTo, which stores the step and starts the swing;
 * resetDirection goes back to the step read when the pointer was bound. Derived classes call
 * bindPointer first and supply the aimed and resting looks.
 */
#include "bubble/elements/cannons/BsElmAimed_Anim.h"

#include <algorithm>
#include <utility>

#include "bubble/board/BsUtils.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr std::pair<Vec2, float> kAngles[] = {{Grid_LeftTop, -30},     {Grid_Left, -90}, {Grid_LeftBottom, -150},
                                              {Grid_RightBottom, 150}, {Grid_Right, 90}, {Grid_RightTop, 30}};
constexpr float kSwingSeconds = 1.0f / 3;
constexpr double kOvershoot = 1.1;
constexpr double kSwingBack = 0.93;
constexpr float kEaseRate = 2;

}  // namespace

void BsElmAimed_Anim::handleAim(const Vec2& landingCell) {
    const BsBubbleObj* bubble = element() ? board()->getBubble(element()->getBubble()) : nullptr;
    // The step runs from the landing cell through this bubble: a landing cell to its left gives
    // Grid_Right, 90 degrees. Repeated calls for the same cell change nothing, so the aimed look
    // is not restarted.
    if (bubble && _turnTo(bubble->getGrid() - landingCell)) showAimed();
}

void BsElmAimed_Anim::resetDirection() {
    _turnTo(_restingDirection);
    showResting();
}

float BsElmAimed_Anim::_getAngle(const Vec2& direction) {
    const auto* entry = std::ranges::find(kAngles, direction, &std::pair<Vec2, float>::first);
    return entry == std::end(kAngles) ? 0 : entry->second;
}

void BsElmAimed_Anim::bindPointer(Node* pointer) {
    _pointer = pointer;
    _direction = _restingDirection = BsUtils::stringToDirection(element()->getAttribute(BsAttr::kDirection).asString());
    _refreshUI();
}

void BsElmAimed_Anim::aimAlongShot(BsEventType type, const BsEventReturn& answer) {
    const BsValue& shotCell = optionalValue(answer.customAnimation.params, "grid");
    if (type == BsEventType::Collision && !shotCell.isNull()) handleAim(BsGrid::indexToGrid(shotCell.asInt()));
}

bool BsElmAimed_Anim::_turnTo(const Vec2& direction) {
    // Stores the new step and compares the old one with it in one go.
    if (std::exchange(_direction, direction) == direction) return false;
    _refreshUI();
    return true;
}

void BsElmAimed_Anim::_refreshUI() const {
    // The direction is kept even without a pointer, as direction() still serves the firing effect.
    if (!_pointer) return;
    const auto swing = [angle = _getAngle(_direction)](double part) {
        return RotateTo::create(kSwingSeconds, static_cast<float>(angle * part));
    };
    // Ends a swing still under way, which would otherwise set the rotation alongside the new one.
    _pointer->stopAllActions();
    // Three parts of a third of a second each: for 90 degrees the pointer goes to 99, back to 83.7
    // and settles at 90.
    _pointer->runAction(Sequence::create(EaseInOut::create(swing(kOvershoot), kEaseRate), swing(kSwingBack), swing(1)));
}
