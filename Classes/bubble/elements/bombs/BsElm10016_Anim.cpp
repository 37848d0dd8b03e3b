/*
 * Shows the star bomb, its burst and its flying stars. The logic's answer carries one map per star
 * with the target cell, the delay and the flight time. For each of them a carrier node on the
 * foreground layer waits, flies along a curve and removes itself. The view only draws the flight;
 * the explosions at the targets are scheduled by the logic.
 */
#include "bubble/elements/bombs/BsElm10016_Anim.h"

#include <cstdlib>

#include "bubble/elements/Trail_Anim.h"
#include "bubble/elements/bombs/BsElm10016.h"
#include "bubble/elements/collectables/BsElmCollectable_Anim.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

/// How far the star's curve may swing aside and below.
constexpr float kSwing = 200;
constexpr float kTrailSeconds = 0.4f;

}  // namespace

void BsElm10016_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10016");
    playRandomIdle(BsElmCollectable_Anim::kIdlePrefix);
}

void BsElm10016_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // Set off by another blast it shows nothing of its own; its targets still burst.
    if (type != BsEventType::Collision || !answer.destroy) return;
    playGameEffect("ef_elm_10016", "爆炸");
    const auto stars = answer.customAnimation.params.find(BsElm10016::kStars);
    // The logic adds the list only when it has found targets.
    if (stars == answer.customAnimation.params.end()) return;
    for (const BsValue& star : stars->second.asValueArray()) {
        _playStarAnimation(star.at(BsElm10016::kTargetKey).asInt(), star.at(BsElm10016::kDelayKey).asFloat(),
                           star.at(BsElm10016::kFlightKey).asFloat());
    }
}

void BsElm10016_Anim::_playStarAnimation(int grid, float delay, float duration) const {
    Node* carrier = Node::create();
    // The carrier must have its parent before the conversions below, which go through
    // `getParent()`.
    boardLayer()->getFixedForegroundLayer()->addChild(carrier);
    if (QCoreLayer* star = QCoreLayer::Layer("ef_elm_10016_1")) {
        star->playAnim("飞");
        carrier->addChild(star);
    }
    // Both ends are taken once, before the delay, so the star flies to where the cell was at that
    // moment.
    const Vec2 start = carrier->getParent()->convertToNodeSpace(BsUtils::getWorldPosition(this));
    carrier->setPosition(start);
    const Vec2 end = carrier->getParent()->convertToNodeSpace(boardLayer()->gridToWorld(BsGrid::indexToGrid(grid)));
    const float u1 = CoreFunc::randomUnit(), u2 = CoreFunc::randomUnit();
    // The bend lies to the right of the start and below it: from (300, 500) with draws of 0.5 and
    // 0.25 it is (400, 450). It serves as both control points of the curve.
    const Vec2 bend{start.x + kSwing * u1, start.y - kSwing * u2};
    elements::addTrail(carrier, kTrailSeconds);
    // The wait and the flight add up to the time at which the logic explodes the target, 0.6 + 1.0
    // = 1.6 seconds after going off.
    carrier->runAction(Sequence::create(DelayTime::create(delay), BezierTo::create(duration, {bend, bend, end}),
                                        RemoveSelf::create()));
}
